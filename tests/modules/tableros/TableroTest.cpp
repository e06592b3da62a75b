// The two dashboards written from fixed rows: the page laid out as the client's customers
// know it (compared with a golden file and read back by an HTML parser, its chart objects as
// JSON), the texts of the data escaped for every place they land in, and the edge cases.
#include "PaginaLeida.h"
#include "TablerosFixture.h"
#include "data/EDatabaseError.h"
#include "modules/tableros/Tablero.h"
#include "modules/tableros/TableroFacturacion.h"
#include "modules/tableros/TableroOportunidades.h"
#include "modules/tableros/TextoPagina.h"

#include <gtest/gtest.h>
#include <QJsonArray>

using namespace vd::modules::tableros;
using vd::test::PaginaLeida;
using vd::test::TablerosFixture;

namespace {

// The root prefix that every template link must start with. It comes from the fixture, so the
// expectations use the same value that is passed to the dashboards.
const QString kRaiz = QLatin1String(TablerosFixture::kRaiz);

// These helpers walk a chart configuration. dataSource holds the attributes under "chart" and a
// flat chart's slices under "data". A missing key gives an empty object or array, so a wrong path
// fails an expectation instead of crashing.
QJsonObject fuente(const QJsonObject& grafico) { return grafico.value(QLatin1String("dataSource")).toObject(); }
QJsonObject atributos(const QJsonObject& grafico) { return fuente(grafico).value(QLatin1String("chart")).toObject(); }
QJsonArray datos(const QJsonObject& grafico) { return fuente(grafico).value(QLatin1String("data")).toArray(); }
// The series of a stacked chart by name ("dataset" and "lineset").
QJsonArray serie(const QJsonObject& grafico, const QString& lista, const QString& nombre) {
  // Series are searched in list order and the first whose seriesname matches is returned. An empty
  // name also matches a series whose name is empty or absent, because a null QString compares
  // equal to an empty one.
  for (const QJsonValue& s : fuente(grafico).value(lista).toArray())
    if (s.toObject().value(QLatin1String("seriesname")).toString() == nombre)
      return s.toObject().value(QLatin1String("data")).toArray();
  // When no series has that name, the result is an empty list, which then fails any comparison
  // with expected values.
  return {};
}
QString mostrarYOcultar(const QString& prefijo, int mostrado, int cuantos) {
  // Builds the link a slice must carry: it shows element number mostrado and hides every other one
  // from 1 to cuantos. For prefix GrillaA3B with 1 of 2, this gives the removeAttr call for
  // GrillaA3B1 followed by the hide call for GrillaA3B2.
  QString enlace = QStringLiteral("JavaScript:$('#%1%2').removeAttr('style');").arg(prefijo).arg(mostrado);
  for (int k = 1; k <= cuantos; ++k)
    if (k != mostrado) enlace += QStringLiteral("$('#%1%2').attr('style', 'display:none;');").arg(prefijo).arg(k);
  return enlace;
}
QStringList doce(const QStringList& primeros) {
  // Pads a list with empty strings to twelve months, the value a month with no point reads back
  // as. For example, doce({"1000"}) gives "1000" followed by eleven empty entries.
  QStringList valores = primeros;
  while (valores.size() < 12) valores << QString();
  return valores;
}

QByteArray facturacion(TablerosFixture& f) {
  // Each call builds a new dashboard on the fixture's process and returns the page bytes.
  return TableroFacturacion(f.process, kRaiz, TablerosFixture::locale()).Generar().bytes();
}
QByteArray oportunidades(TablerosFixture& f) {
  TableroOportunidades tablero(f.process, kRaiz, TablerosFixture::locale());
  // The current date is pinned to the fixture's day, so the year and month in the expectations do
  // not depend on the clock.
  tablero.SetFechaActual(TablerosFixture::hoy());
  return tablero.Generar().bytes();
}

}  // namespace

TEST(TextoPagina, EveryPlaceHasItsEscapes) {
  struct Caso {
    QString entrada, html, json;
  };
  const Caso casos[] = {
      {"Activo", "Activo", "Activo"},
      {"<script>alert(1)</script>", "&lt;script&gt;alert(1)&lt;/script&gt;",
       "\\u003cscript\\u003ealert(1)\\u003c/script\\u003e"},
      {"O'Brien \"x\" \\ &", "O&#39;Brien &quot;x&quot; \\ &amp;", "O'Brien \\\"x\\\" \\\\ \\u0026"},
      {"línea\nnueva\ttab\x01", "línea\nnueva\ttab\x01", "línea\\nnueva\\ttab\\u0001"},
      {QStringLiteral("a\u2028b"), QStringLiteral("a\u2028b"), "a\\u2028b"},
  };
  for (const Caso& c : casos) {
    EXPECT_EQ(TextoPagina::html(c.entrada), c.html) << c.entrada.toStdString();
    EXPECT_EQ(TextoPagina::json(c.entrada), c.json) << c.entrada.toStdString();
  }
}

TEST(TextoPagina, TheAccentRulesOfEachDashboardApplyAfterEscaping) {
  struct Caso {
    QString (*regla)(const QString&);
    QString entrada, salida;
  };
  // The expected outputs show each rule's mapping. contratistaHtml writes an accented vowel or Ñ
  // of either case as the lowercase named entity. ejecutivo drops vowel accents, lowercases those
  // letters and turns Ñ into ñ, and ejecutivoHtml then writes ñ as an entity. In these cases etapa
  // turns ó into o and Á into a but keeps é.
  const Caso casos[] = {
      {TextoPagina::contratistaHtml, "Muñoz Ángel <b>", "Mu&ntilde;oz &aacute;ngel &lt;b&gt;"},
      {TextoPagina::contratistaHtml, "ÉÍÓÚÑ éíóúñ",
       "&eacute;&iacute;&oacute;&uacute;&ntilde; &eacute;&iacute;&oacute;&uacute;&ntilde;"},
      {TextoPagina::ejecutivo, "José Ñúñez Álvarez", "Jose ñuñez alvarez"},
      {TextoPagina::ejecutivoHtml, "José Ñúñez & <i>", "Jose &ntilde;u&ntilde;ez &amp; &lt;i&gt;"},
      {TextoPagina::etapa, "02 - Calificación Ágil", "02 - Calificacion agil"},
      {TextoPagina::etapa, "03 - Revisión técnica", "03 - Revision técnica"},
  };
  // regla points to a static member of TextoPagina, so one table can mix rules that share the
  // signature QString(const QString&).
  for (const Caso& c : casos) EXPECT_EQ(c.regla(c.entrada), c.salida) << c.entrada.toStdString();
}

TEST(TableroFacturacion, WritesTheBillingPageFromTheTables) {
  TablerosFixture f;
  const QByteArray html = facturacion(f);
  vd::test::compararConGolden(html, QStringLiteral("facturacion.html"));
  // With CR LF endings an empty line is \r\n\r\n, which contains no \n\n. Two bare line feeds in a
  // row would reveal a line written with LF alone.
  EXPECT_TRUE(html.contains("</html>\r\n"));
  EXPECT_FALSE(html.contains("\n\n")) << "every line ends with CR LF";

  PaginaLeida pagina(html);
  ASSERT_TRUE(pagina.valida());
  // errores holds each inline script whose chart object did not parse. Joining them into the
  // message shows which scripts failed.
  EXPECT_TRUE(pagina.errores().isEmpty()) << pagina.errores().join(QLatin1Char('\n')).toStdString();
  // An attribute path returns the attribute values, one entry per matching node, in document
  // order.
  EXPECT_EQ(pagina.textos(QStringLiteral("//meta/@charset")), QStringList{QStringLiteral("UTF-8")});
  EXPECT_EQ(pagina.textos(QStringLiteral("//link/@href")),
            (QStringList{kRaiz + "/plantilla/css/bootstrap.css", kRaiz + "/plantilla/css/custom.css"}));
  EXPECT_EQ(pagina.textos(QStringLiteral("//script/@src")),
            (QStringList{kRaiz + "/plantilla/js/jquery.min.js", kRaiz + "/plantilla/js/bootstrap.min.js",
                         kRaiz + "/plantilla/js/fusioncharts.js",
                         kRaiz + "/plantilla/js/themes/fusioncharts.theme.fint.js"}));
  EXPECT_EQ(pagina.textos(QStringLiteral("//img/@alt")), QStringList{QStringLiteral("Logo Aldebra")});
  EXPECT_EQ(pagina.textos(QStringLiteral("//img/@src")), QStringList{kRaiz + "/plantilla/images/logo_aldebra.png"});
  EXPECT_EQ(pagina.textos(QStringLiteral("//ul[contains(@class,'nav-tabs')]/li/a")),
            (QStringList{QStringLiteral("Informacion Consolidada"), QStringLiteral("Detalle por Agencia")}));
  // The first tab pane is the active one and holds chart zone 1; the second pane holds zone 2.
  EXPECT_EQ(pagina.cuenta(QStringLiteral("//div[@id='p1' and contains(@class,'active')]/div[@id='ZonaGrafico01']")), 1);
  EXPECT_EQ(pagina.cuenta(QStringLiteral("//div[@id='p2']/div[@id='ZonaGrafico02']")), 1);
  // Four states, so four modals, each with its chart; no markup of the data became an element.
  for (int i = 1; i <= 4; ++i) {
    // Each of the four states gets a modal with suffix i and a chart zone of the same number. The
    // count must be exactly 1, so a duplicated id would fail.
    EXPECT_EQ(
        pagina.cuenta(
            QStringLiteral("//div[@id='FormModalA%1' and @class='modal fade']//div[@id='ZonaGraficoModalA%1']").arg(i)),
        1);
    EXPECT_EQ(pagina.textos(QStringLiteral("//div[@id='FormModalA%1']//div[@class='modal-footer']/button").arg(i)),
              QStringList{QStringLiteral("Cerrar")});
  }
  // The modal titles follow slice order. A state stored empty appears as [No encontrado] inside
  // the brackets, and a label holding a closing script tag reads back as plain title text.
  EXPECT_EQ(pagina.textos(QStringLiteral("//h4[@class='modal-title']")),
            (QStringList{QStringLiteral("Detalle Estado IDS [[No encontrado]]"),
                         QStringLiteral("Detalle Estado IDS [Activo]"), QStringLiteral("Detalle Estado IDS [Activo]"),
                         QStringLiteral("Detalle Estado IDS [D'Angelo </script>]")}));
  // Four template scripts plus six inline ones. Since errores is empty, every inline script held
  // one parsed chart: chart 1, chart 2 and the four modal charts.
  EXPECT_EQ(pagina.cuenta(QStringLiteral("//script")), 4 + 6);
  // All scripts are expected in the head; none may appear inside the body.
  EXPECT_EQ(pagina.cuenta(QStringLiteral("//body//script")), 0);

  // Chart 1: a slice per stored state, the empty one "[No encontrado]", each opening its modal.
  const QJsonObject g1 = pagina.grafico(QStringLiteral("ZonaGrafico01"));
  EXPECT_EQ(g1.value(QLatin1String("type")).toString(), QStringLiteral("pie3D"));
  EXPECT_EQ(g1.value(QLatin1String("width")).toString(), QStringLiteral("900"));
  EXPECT_EQ(g1.value(QLatin1String("height")).toString(), QStringLiteral("400"));
  EXPECT_EQ(g1.value(QLatin1String("dataFormat")).toString(), QStringLiteral("json"));
  EXPECT_EQ(atributos(g1).value(QLatin1String("caption")).toString(), QStringLiteral("Informacion segun IDS"));
  EXPECT_EQ(atributos(g1).value(QLatin1String("subCaption")).toString(), QStringLiteral("Estado Actual"));
  EXPECT_EQ(atributos(g1).value(QLatin1String("numberPrefix")).toString(), QStringLiteral("$"));
  // Slices keep the stored order, duplicates included. The two Activo states stay separate with
  // counts 1 and 3, and the label with markup reads back as plain text once the JSON is parsed.
  EXPECT_EQ(PaginaLeida::campo(datos(g1), QStringLiteral("label")),
            (QStringList{"[No encontrado]", "Activo", "Activo", "D'Angelo </script>"}));
  EXPECT_EQ(PaginaLeida::campo(datos(g1), QStringLiteral("value")), (QStringList{"1", "1", "3", "1"}));
  // Slice k opens modal k, so modal numbering follows slice order.
  EXPECT_EQ(
      PaginaLeida::campo(datos(g1), QStringLiteral("link")),
      (QStringList{"JavaScript:$('#FormModalA1').modal('show');", "JavaScript:$('#FormModalA2').modal('show');",
                   "JavaScript:$('#FormModalA3').modal('show');", "JavaScript:$('#FormModalA4').modal('show');"}));

  // The modal of the padded state finds its machine by the state as stored.
  const QJsonObject m2 = pagina.grafico(QStringLiteral("ZonaGraficoModalA2"));
  EXPECT_EQ(PaginaLeida::campo(datos(m2), QStringLiteral("label")), QStringList{QStringLiteral("Pendiente")});
  // The state "Activo": a machine without web row, two billed; a click shows one grid only.
  const QJsonObject m3 = pagina.grafico(QStringLiteral("ZonaGraficoModalA3"));
  EXPECT_EQ(m3.value(QLatin1String("type")).toString(), QStringLiteral("pie3D"));
  EXPECT_EQ(m3.value(QLatin1String("width")).toString(), QStringLiteral("430"));
  EXPECT_EQ(atributos(m3).value(QLatin1String("caption")).toString(), QStringLiteral("Informacion segun Web"));
  EXPECT_EQ(PaginaLeida::campo(datos(m3), QStringLiteral("label")), (QStringList{"[No encontrado]", "Facturado"}));
  EXPECT_EQ(PaginaLeida::campo(datos(m3), QStringLiteral("value")), (QStringList{"1", "2"}));
  // Each web-state slice shows its own grid, GrillaA3B1 or GrillaA3B2, and hides the other one, as
  // built by mostrarYOcultar for two grids.
  EXPECT_EQ(PaginaLeida::campo(datos(m3), QStringLiteral("link")),
            (QStringList{mostrarYOcultar(QStringLiteral("GrillaA3B"), 1, 2),
                         mostrarYOcultar(QStringLiteral("GrillaA3B"), 2, 2)}));
  EXPECT_EQ(PaginaLeida::campo(datos(pagina.grafico(QStringLiteral("ZonaGraficoModalA4"))), QStringLiteral("label")),
            QStringList{QStringLiteral("Rechazado")});

  // The grids: hidden, contractor names as text (the script tag too), counts and their total.
  EXPECT_EQ(pagina.cuenta(QStringLiteral("//div[@id='GrillaA3B2' and @class='col-sm-6' and @style='display:none;']")),
            1);
  EXPECT_EQ(pagina.textos(QStringLiteral("//div[@id='GrillaA3B2']/h4[@class='tituloDetalle2']")),
            QStringList{QStringLiteral("Detalle Estado [Facturado]")});
  EXPECT_EQ(pagina.textos(QStringLiteral("//div[@id='GrillaA3B2']//th")), (QStringList{"Contratista", "Máquinas"}));
  // Cells come as name and count for each contractor, then the total label and the sum: 1 + 1 = 2.
  // The contractor constant that contains a script tag reads back as cell text, not as markup.
  EXPECT_EQ(pagina.textos(QStringLiteral("//div[@id='GrillaA3B2']//td")),
            (QStringList{TablerosFixture::kContratistaScript, "1", "Muñoz ángel", "1", "Total de Máquinas:", "2"}));
  EXPECT_EQ(pagina.textos(QStringLiteral("//div[@id='GrillaA2B1']//td[1]")).first(), TablerosFixture::kNombreHostil);
  // A web state that was not found gives an empty contractor cell, and its title puts [No
  // encontrado] inside the Estado brackets.
  EXPECT_EQ(pagina.textos(QStringLiteral("//div[@id='GrillaA3B1']//td")),
            (QStringList{"", "1", "Total de Máquinas:", "1"}));
  EXPECT_EQ(pagina.textos(QStringLiteral("//div[@id='GrillaA3B1']/h4")),
            QStringList{"Detalle Estado [[No encontrado]]"});
  EXPECT_EQ(pagina.textos(QStringLiteral("//div[@id='GrillaA4B1']//td[1]")),
            (QStringList{"Núñez", "Total de Máquinas:"}));

  // Chart 2: agencies as they come, a series per trimmed state, 0 for a pair without rows.
  const QJsonObject g2 = pagina.grafico(QStringLiteral("ZonaGrafico02"));
  EXPECT_EQ(g2.value(QLatin1String("type")).toString(), QStringLiteral("stackedcolumn2dline"));
  EXPECT_EQ(atributos(g2).value(QLatin1String("yAxisName")).toString(), QStringLiteral("Cantidad"));
  const QJsonArray categorias = fuente(g2)
                                    .value(QLatin1String("categories"))
                                    .toArray()
                                    .first()
                                    .toObject()
                                    .value(QLatin1String("category"))
                                    .toArray();
  // Categories are the agencies in the order they come, an empty one included as an empty label.
  // Each series has one value per category.
  EXPECT_EQ(PaginaLeida::campo(categorias, QStringLiteral("label")), (QStringList{"", "Santiago", "Temuco"}));
  // The two Activo states merge once trimmed: 1 + 2 + 1 = 4, the same total as their slices 1 + 3
  // in chart 1.
  EXPECT_EQ(PaginaLeida::campo(serie(g2, QStringLiteral("dataset"), QStringLiteral("Activo")), QStringLiteral("value")),
            (QStringList{"1", "2", "1"}));
  // QString() matches the series of the empty state. An agency with no rows in that state gets 0
  // rather than an empty point.
  EXPECT_EQ(PaginaLeida::campo(serie(g2, QStringLiteral("dataset"), QString()), QStringLiteral("value")),
            (QStringList{"0", "1", "0"}));
  EXPECT_EQ(PaginaLeida::campo(serie(g2, QStringLiteral("dataset"), QStringLiteral("D'Angelo </script>")),
                               QStringLiteral("value")),
            (QStringList{"0", "0", "1"}));
}

TEST(TableroOportunidades, WritesTheOpportunitiesPageForTheCurrentYear) {
  TablerosFixture f;
  const QByteArray html = oportunidades(f);
  vd::test::compararConGolden(html, QStringLiteral("oportunidades.html"));

  PaginaLeida pagina(html);
  ASSERT_TRUE(pagina.valida());
  EXPECT_TRUE(pagina.errores().isEmpty()) << pagina.errores().join(QLatin1Char('\n')).toStdString();
  EXPECT_EQ(pagina.textos(QStringLiteral("//title")), QStringList{QStringLiteral("Analisis de Oportunidades")});
  EXPECT_EQ(pagina.textos(QStringLiteral("//link/@href")),
            (QStringList{kRaiz + "/plantilla/css/bootstrap.css", kRaiz + "/css/estructura.css"}));
  // Each quadrant is a div with its id and column class, holding the chart div; the table pairs
  // the three.
  const char* const areas[][3] = {{"cuadrante2", "col-md-8", "graf1"},
                                  {"cuadrante1", "col-md-4", "graf2"},
                                  {"cuadrante3", "col-md-6", "graf3"},
                                  {"cuadrante4", "col-md-6", "graf4"}};
  for (const auto& area : areas)
    EXPECT_EQ(pagina.cuenta(QStringLiteral("//div[@id='%1' and @class='%2']/div[@id='%3']")
                                .arg(QLatin1String(area[0]), QLatin1String(area[1]), QLatin1String(area[2]))),
              1)
        << area[0];
  EXPECT_EQ(pagina.textos(QStringLiteral("//div[@id='myModal']//h4[@class='modal-title']")), QStringList{"Titulo"});
  EXPECT_EQ(pagina.cuenta(QStringLiteral("//div[@id='myModal']//div[@id='modalChart']")), 1);
  // Twelve month modals, titled in order with TableroOportunidades::kMeses, each with its own
  // chart zone.
  for (int m = 1; m <= 12; ++m) {
    EXPECT_EQ(pagina.textos(QStringLiteral(
                                "//div[@id='myModalM%1']/div[@class='modal-dialog modal-lg']//h4[@class='modal-title']")
                                .arg(m)),
              QStringList{QStringLiteral("Detalle ") + TableroOportunidades::kMeses[size_t(m - 1)]});
    EXPECT_EQ(pagina.cuenta(QStringLiteral("//div[@id='myModalM%1']//div[@id='modalChartM%1']").arg(m)), 1);
  }
  // No b element anywhere: the executive name that holds b tags in the fixture is written as text.
  EXPECT_EQ(pagina.cuenta(QStringLiteral("//b")), 0);
  EXPECT_EQ(pagina.cuenta(QStringLiteral("//body//script")), 0);

  // graf1: the year's months; the open bar links to its month only where there are open ones.
  const QJsonObject g1 = pagina.grafico(QStringLiteral("graf1"));
  EXPECT_EQ(g1.value(QLatin1String("type")).toString(), QStringLiteral("stackedcolumn2dline"));
  EXPECT_EQ(atributos(g1).value(QLatin1String("caption")).toString(), QStringLiteral("Cumplimiento de Meta"));
  EXPECT_EQ(atributos(g1).value(QLatin1String("subCaption")).toString(), QStringLiteral("2024"));
  EXPECT_EQ(atributos(g1).value(QLatin1String("xAxisName")).toString(), QStringLiteral("2024"));
  EXPECT_EQ(atributos(g1).value(QLatin1String("yAxisName")).toString(), QStringLiteral("Monto"));
  EXPECT_EQ(atributos(g1).value(QLatin1String("numberPrefix")).toString(), QStringLiteral("US$"));
  EXPECT_EQ(PaginaLeida::campo(fuente(g1)
                                   .value(QLatin1String("categories"))
                                   .toArray()
                                   .first()
                                   .toObject()
                                   .value(QLatin1String("category"))
                                   .toArray(),
                               QStringLiteral("label")),
            (QStringList{"Ene", "Feb", "Mar", "Abr", "May", "Jun", "Jul", "Ago", "Sep", "Oct", "Nov", "Dic"}));
  // Reads one key of a named series of graf1; the key defaults to the value.
  const auto valores = [&](const char* lista, const char* nombre, const char* clave = "value") {
    return PaginaLeida::campo(serie(g1, QLatin1String(lista), QLatin1String(nombre)), QLatin1String(clave));
  };
  // Won, lost and unfollowed amounts give a number for every month, and 0 for a month without any.
  // Won is 500 in January plus 251 in March.
  EXPECT_EQ(valores("dataset", "Ganadas"),
            (QStringList{"500", "0", "251", "0", "0", "0", "0", "0", "0", "0", "0", "0"}));
  EXPECT_EQ(valores("dataset", "Perdidas"),
            (QStringList{"0", "300", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0"}));
  EXPECT_EQ(valores("dataset", "No seguidas"),
            (QStringList{"0", "0", "0", "0", "100", "0", "0", "0", "0", "0", "0", "0"}));
  // The open bar has points only in March and June, with empty entries elsewhere. Only those two
  // months carry the link to their month modal.
  EXPECT_EQ(valores("dataset", "En Marcha"), doce({"", "", "1600", "", "", "700"}));
  EXPECT_EQ(valores("dataset", "En Marcha", "link"), doce({"", "", "JavaScript:$('#myModalM3').modal('show');", "", "",
                                                           "JavaScript:$('#myModalM6').modal('show');"}));
  // The goal line runs up to March, the current month, as three 1000 points followed by empty
  // entries.
  EXPECT_EQ(valores("lineset", "Meta"), doce({"1000", "1000", "1000"}));

  // March's modal: a slice per executive of its open ones; names as the rules write them.
  const QJsonObject m3 = pagina.grafico(QStringLiteral("modalChartM3"));
  EXPECT_EQ(m3.value(QLatin1String("type")).toString(), QStringLiteral("pie2d"));
  EXPECT_EQ(atributos(m3).value(QLatin1String("caption")).toString(),
            QStringLiteral("Oportunidades en Marcha por Ejecutivo"));
  EXPECT_EQ(atributos(m3).value(QLatin1String("xAxisName")).toString(), QStringLiteral("Estado"));
  EXPECT_EQ(atributos(m3).value(QLatin1String("yAxisName")).toString(), QStringLiteral("Ingresos Estimados (en US$)"));
  // Slices per executive of March's open amounts: 400 + 200 + 1000 = 1600, the same as March's
  // open bar. An opportunity without an executive shows as [Sin ejecutivo].
  EXPECT_EQ(PaginaLeida::campo(datos(m3), QStringLiteral("label")),
            (QStringList{"[Sin ejecutivo]", "Ana <b>Diaz</b>", "Jose ñuñez"}));
  EXPECT_EQ(PaginaLeida::campo(datos(m3), QStringLiteral("value")), (QStringList{"400", "200", "1000"}));
  // The last slice shows detalleM3E3 and hides E1 and E2.
  EXPECT_EQ(PaginaLeida::campo(datos(m3), QStringLiteral("link")).last(),
            mostrarYOcultar(QStringLiteral("detalleM3E"), 3, 3));
  // The raw page must bind a handler to the month modal's shown event.
  EXPECT_TRUE(html.contains("$('#myModalM3').on('shown.bs.modal', function () {"));
  EXPECT_EQ(pagina.textos(QStringLiteral("//div[@id='detalleM3E1' and @style='display:none;']/h4")),
            QStringList{"[Sin ejecutivo]"});
  // One data row with the hostile name and 400, then Total with the same 400.
  EXPECT_EQ(pagina.textos(QStringLiteral("//div[@id='detalleM3E1']//td")),
            (QStringList{TablerosFixture::kNombreHostil, "400", "Total", "400"}));
  EXPECT_EQ(pagina.textos(QStringLiteral("//div[@id='detalleM3E2']/h4")), QStringList{"Ana <b>Diaz</b>"});
  EXPECT_EQ(pagina.textos(QStringLiteral("//div[@id='detalleM3E3']/h4")), QStringList{"Jose ñuñez"});
  EXPECT_EQ(pagina.textos(QStringLiteral("//div[@id='detalleM3E3']//th")), (QStringList{"Compañía", "Monto"}));
  // Grid amounts use the locale's thousands separator, so 1000 prints as 1.000.
  EXPECT_EQ(pagina.textos(QStringLiteral("//div[@id='detalleM3E3']//td")),
            (QStringList{"Acme", "1.000", "Total", "1.000"}));
  // January has no open opportunities, so it gets no executive detail.
  EXPECT_EQ(pagina.cuenta(QStringLiteral("//div[starts-with(@id,'detalleM1E')]")), 0);

  // graf2 and its modal: up to the current month.
  const QJsonObject g2 = pagina.grafico(QStringLiteral("graf2"));
  EXPECT_EQ(g2.value(QLatin1String("type")).toString(), QStringLiteral("pie3d"));
  EXPECT_EQ(atributos(g2).value(QLatin1String("subCaption")).toString(), QStringLiteral("Year to Day"));
  // Year to date up to March: won 500 + 251 = 751 and lost 300. Unfollowed is 0 because its only
  // amount falls in May, after March. Only the won slice links to a modal.
  EXPECT_EQ(PaginaLeida::campo(datos(g2), QStringLiteral("label")),
            (QStringList{"Ganadas", "Perdidas", "No seguidas"}));
  EXPECT_EQ(PaginaLeida::campo(datos(g2), QStringLiteral("value")), (QStringList{"751", "300", "0"}));
  EXPECT_EQ(PaginaLeida::campo(datos(g2), QStringLiteral("link")),
            (QStringList{"JavaScript:$('#myModal').modal('show');", "", ""}));
  const QJsonObject ganadas = pagina.grafico(QStringLiteral("modalChart"));
  EXPECT_EQ(ganadas.value(QLatin1String("type")).toString(), QStringLiteral("doughnut2d"));
  EXPECT_EQ(ganadas.value(QLatin1String("width")).toString(), QStringLiteral("550"));
  // The won amounts by executive: the whole 751 belongs to one executive.
  EXPECT_EQ(PaginaLeida::campo(datos(ganadas), QStringLiteral("label")), QStringList{"Jose ñuñez"});
  EXPECT_EQ(PaginaLeida::campo(datos(ganadas), QStringLiteral("value")), QStringList{"751"});
  EXPECT_TRUE(html.contains("$('#myModal').on('shown.bs.modal', function () {"));

  // graf3: the month's open ones by stage, largest first, after the total.
  const QJsonObject g3 = pagina.grafico(QStringLiteral("graf3"));
  EXPECT_EQ(g3.value(QLatin1String("type")).toString(), QStringLiteral("funnel"));
  EXPECT_EQ(atributos(g3).value(QLatin1String("caption")).toString(),
            QStringLiteral("Oportunidades en Marcha de Marzo"));
  EXPECT_EQ(atributos(g3).value(QLatin1String("subCaption")).toString(), QStringLiteral("Segun etapa de venta"));
  // The funnel starts with March's open total and then lists the stages by amount, largest first:
  // 1200 + 400 = 1600. The total point has no color.
  EXPECT_EQ(PaginaLeida::campo(datos(g3), QStringLiteral("label")),
            (QStringList{"Total", "Calificacion", "Negociacion"}));
  EXPECT_EQ(PaginaLeida::campo(datos(g3), QStringLiteral("value")), (QStringList{"1600", "1200", "400"}));
  EXPECT_EQ(PaginaLeida::campo(datos(g3), QStringLiteral("color")), (QStringList{"", "008ee4", "f8bd19"}));

  // graf4: the gauge's scale and bands.
  const QJsonObject g4 = pagina.grafico(QStringLiteral("graf4"));
  EXPECT_EQ(g4.value(QLatin1String("type")).toString(), QStringLiteral("angulargauge"));
  EXPECT_EQ(atributos(g4).value(QLatin1String("subCaption")).toString(), QStringLiteral("Marzo"));
  EXPECT_EQ(atributos(g4).value(QLatin1String("lowerLimit")).toString(), QStringLiteral("0"));
  EXPECT_EQ(atributos(g4).value(QLatin1String("upperLimit")).toString(), QStringLiteral("100"));
  // Three bands on the 0 to 100 scale, ending at 70, 90 and 100.
  const QJsonArray bandas =
      fuente(g4).value(QLatin1String("colorRange")).toObject().value(QLatin1String("color")).toArray();
  EXPECT_EQ(PaginaLeida::campo(bandas, QStringLiteral("code")), (QStringList{"#e44a00", "#f8bd19", "#6baa01"}));
  EXPECT_EQ(PaginaLeida::campo(bandas, QStringLiteral("maxValue")), (QStringList{"70", "90", "100"}));
}

// The dial shows March's won 250.6 as a percentage of the goal, written as a whole number. With
// goal 1000 it is 25.06, written 25; with goal 3 it is 8353. With goal 0 or null the division is
// by 1, giving 25060.
TEST(TableroOportunidades, TheGaugeDividesByTheGoalOrByOne) {
  struct Caso {
    const char* meta;
    const char* valor;
  };
  // March's won amount is 250.6; the other executive has no goal.
  const Caso casos[] = {{"1000", "25"}, {"3", "8353"}, {"0", "25060"}, {"null", "25060"}};
  for (const Caso& c : casos) {
    // Each case starts from a new fixture, so one case's update does not carry into the next.
    TablerosFixture f;
    f.onCrm({QStringLiteral("update Employee set Meta_mensual = %1 where Employee_Id = 1").arg(QLatin1String(c.meta))});
    PaginaLeida pagina(oportunidades(f));
    const QJsonObject dial = fuente(pagina.grafico(QStringLiteral("graf4"))).value(QLatin1String("dials")).toObject();
    EXPECT_EQ(PaginaLeida::campo(dial.value(QLatin1String("dial")).toArray(), QStringLiteral("value")),
              QStringList{QLatin1String(c.valor)})
        << "goal " << c.meta;
  }
}

TEST(TableroOportunidades, TheCurrentDateIsTheDatabases) {
  TablerosFixture f;
  TableroOportunidades tablero(f.process, kRaiz, TablerosFixture::locale());
  // Without SetFechaActual, Leer takes today's date from the database. metaMensual is 1000, the
  // goal that the gauge cases above overwrite for employee 1.
  const TableroOportunidades::Datos datos = tablero.Leer();
  // SQLite's local time is this machine's.
  EXPECT_EQ(datos.hoy, QDate::currentDate());
  EXPECT_EQ(datos.metaMensual, 1000.0);
}

TEST(Tablero, ADatabaseErrorReachesTheCallerAndTheIdsPickTheDashboard) {
  TablerosFixture f;
  // Dropping a table that the page reads makes Generar throw EDatabaseError instead of writing a
  // page.
  f.onCrm({QStringLiteral("drop table Opportunity")});
  EXPECT_THROW(oportunidades(f), vd::data::EDatabaseError);
  f.onNegocio({QStringLiteral("drop table Dashboard_facturacion_web")});
  EXPECT_THROW(facturacion(f), vd::data::EDatabaseError);

  const QLocale locale = TablerosFixture::locale();
  // dePagina picks a dashboard by page id: 16 is billing, 15 is opportunities, and another id such
  // as 3 gives null.
  EXPECT_EQ(Tablero::dePagina(16, f.process, kRaiz, locale)->Nombre(), QStringLiteral("Analisis de Facturacion"));
  EXPECT_EQ(Tablero::dePagina(15, f.process, kRaiz, locale)->Nombre(), QStringLiteral("Analisis de Oportunidades"));
  EXPECT_EQ(Tablero::dePagina(3, f.process, kRaiz, locale), nullptr);
}
