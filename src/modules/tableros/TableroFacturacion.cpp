/*
 * Builds the billing dashboard in two phases. Leer runs grouped counts on data source 8 into a
 * Datos tree of states, their web states and those pairs' contractors, plus agency and state
 * piles. Escribir turns that tree into chart scripts and modals without touching the database. The
 * 1-based position i of a state and j of its web state tie together the slice links, the modal ids
 * FormModalA i, the chart zones ZonaGraficoModalA i and the grid divs GrillaA i B j. For that
 * reason, the chart loops and the modal loop must walk the lists in the same order.
 */
#include "modules/tableros/TableroFacturacion.h"

#include "data/SqlDialect.h"
#include "data/TvdQuery.h"
#include "modules/tableros/GraficoTablero.h"
#include "modules/tableros/TextoPagina.h"

namespace vd::modules::tableros {

namespace {

using Lineas = GraficoTablero::Lineas;

// The left join keeps every machine of the s21 table; for a serie with no web row every t2 column
// is null, which the coalesce in the statements below turns into the empty text.
const QString kDesde = QStringLiteral(
    "from Dashboard_facturacion_s21 as t1 left join Dashboard_facturacion_web as t2 on t2.Serie=t1.Serie");

QString etiqueta(const QString& valor) {
  // Only the label shown on the page is trimmed; a blank or whitespace-only value shows
  // kNoEncontrado, while the value as stored is kept for later where clauses.
  const QString texto = valor.trimmed();
  return texto.isEmpty() ? QLatin1String(TableroFacturacion::kNoEncontrado) : texto;
}

// A column compared with a state as stored; a missing value reads as the empty text, so
// the machines without a web row are found under the empty web state.
QString condicion(const QString& dialecto, const QString& columna, const QString& valor) {
  // The value is escaped for the dialect before being quoted; condicion(d, "t1.Estado", "Baja")
  // gives coalesce(t1.Estado,'')='Baja'.
  return QStringLiteral("coalesce(%1,'')='%2'").arg(columna, vd::data::dialect::escapeText(dialecto, valor));
}

// grilla(2, 3) gives "GrillaA2B3", the id shared by a slice link and the detail div it reveals.
QString grilla(int estado, int web) { return QStringLiteral("GrillaA%1B%2").arg(estado).arg(web); }

}  // namespace

// Issues one statement for the states, one per state for its web states, one per state and web
// state pair for the contractors, and one for the piles, all on a single query object; a database
// error leaves the function and no Datos is returned.
TableroFacturacion::Datos TableroFacturacion::Leer() {
  Datos datos;
  vd::data::TvdQuery q(process_);
  q.EstablecerConexion(kOrigenDatos);
  // The dialect is read after the connection is set and is then used for escaping the state values
  // in every where clause.
  const QString dialecto = q.TipoBaseDatos();

  // The states arrive in whatever order the database returns the groups, and that order fixes the
  // numbering i used throughout the page.
  q.SetSQL(QStringLiteral("select Estado as Nombre, count(*) as Valor from Dashboard_facturacion_s21 group by Estado"));
  q.Open();
  for (; !q.Eof(); q.Next()) {
    Estado estado;
    estado.valor = q.FieldByName(QStringLiteral("Nombre")).AsString();
    estado.etiqueta = etiqueta(estado.valor);
    estado.cantidad = q.FieldByName(QStringLiteral("Valor")).AsLargeInt();
    datos.estados << estado;
  }

  for (Estado& estado : datos.estados) {
    q.SetSQL(
        QStringLiteral("select coalesce(t2.Estado,'') as Estado, count(*) as Cantidad %1 where %2 group by t2.Estado")
            .arg(kDesde, condicion(dialecto, QStringLiteral("t1.Estado"), estado.valor)));
    q.Open();
    for (; !q.Eof(); q.Next()) {
      EstadoWeb web;
      web.valor = q.FieldByName(QStringLiteral("Estado")).AsString();
      web.etiqueta = etiqueta(web.valor);
      web.cantidad = q.FieldByName(QStringLiteral("Cantidad")).AsLargeInt();
      estado.web << web;
    }
    // Each web state's contractors are filtered by both states as stored, so the empty web state
    // finds the machines that have no web row.
    for (EstadoWeb& web : estado.web) {
      q.SetSQL(QStringLiteral("select t2.Contratista, count(*) as Cantidad %1 where %2 and %3 group by t2.Contratista")
                   .arg(kDesde, condicion(dialecto, QStringLiteral("t1.Estado"), estado.valor),
                        condicion(dialecto, QStringLiteral("t2.Estado"), web.valor)));
      q.Open();
      for (; !q.Eof(); q.Next())
        web.contratistas << Contratista{q.FieldByName(QStringLiteral("Contratista")).AsString(),
                                        q.FieldByName(QStringLiteral("Cantidad")).AsLargeInt()};
    }
  }

  // Ordered by agency and then state, so Escribir's first-appearance lists come out in that order;
  // the names are trimmed as they are read.
  q.SetSQL(QStringLiteral("select t2.Agencia as Pila, t1.Estado as Seccion_pila, count(*) as Cantidad %1 "
                          "group by t2.Agencia,t1.Estado order by t2.Agencia,t1.Estado")
               .arg(kDesde));
  q.Open();
  for (; !q.Eof(); q.Next())
    datos.pilas << Pila{q.FieldByName(QStringLiteral("Pila")).AsString().trimmed(),
                        q.FieldByName(QStringLiteral("Seccion_pila")).AsString().trimmed(),
                        q.FieldByName(QStringLiteral("Cantidad")).AsLargeInt()};
  return datos;
}

// Reads everything first and writes afterwards, so a failing query never yields a half-written
// page.
PaginaTablero TableroFacturacion::Generar() { return Escribir(Leer()); }

// Writes, in order, the head with every chart script, then the body with the tabs and finally one
// modal per state; the scripts must precede cuerpo() because they belong to the head.
PaginaTablero TableroFacturacion::Escribir(const Datos& datos) const {
  PaginaTablero pagina(raiz_);
  pagina.cabecera({QStringLiteral("/plantilla/css/custom.css")}, QString());

  // Chart 1: a slice per state, each opening its modal.
  QList<Lineas> porcion;
  // The 1-based i here must match the FormModalA i ids that the modal loop writes further down.
  for (int i = 1; i <= datos.estados.size(); ++i) {
    const Estado& estado = datos.estados[i - 1];
    porcion << Lineas{
        GraficoTablero::item({{"label", estado.etiqueta},
                              {"value", QString::number(estado.cantidad)},
                              {"link", QStringLiteral("JavaScript:$('#FormModalA%1').modal('show');").arg(i)}})};
  }
  // Renders into the ZonaGrafico01 div of the first tab.
  pagina.agregar(GraficoTablero(QStringLiteral("pie3D"), 900, 400, QStringLiteral("ZonaGrafico01"))
                     .atributo("caption", QStringLiteral("Informacion segun IDS"))
                     .atributo("subCaption", QStringLiteral("Estado Actual"))
                     .atributo("numberPrefix", QStringLiteral("$"))
                     .atributo("theme", QStringLiteral("fint"))
                     .seccion(GraficoTablero::arreglo(QStringLiteral("data"), porcion))
                     .script());

  // The modal charts: a slice per web state, showing its grid and hiding the others.
  for (int i = 1; i <= datos.estados.size(); ++i) {
    const Estado& estado = datos.estados[i - 1];
    QList<Lineas> items;
    for (int j = 1; j <= estado.web.size(); ++j) {
      // The slice for web state j shows its own grid and hides the other grids of the same state;
      // with three web states, slice 2 reveals GrillaA1B2 and hides GrillaA1B1 and GrillaA1B3.
      QString enlace = QStringLiteral("JavaScript:$('#%1').removeAttr('style');").arg(grilla(i, j));
      for (int k = 1; k <= estado.web.size(); ++k)
        if (k != j) enlace += QStringLiteral("$('#%1').attr('style', 'display:none;');").arg(grilla(i, k));
      items << Lineas{GraficoTablero::item({{"label", estado.web[j - 1].etiqueta},
                                            {"value", QString::number(estado.web[j - 1].cantidad)},
                                            {"link", enlace}})};
    }
    pagina.agregar(GraficoTablero(QStringLiteral("pie3D"), 430, 430, QStringLiteral("ZonaGraficoModalA%1").arg(i))
                       .atributo("caption", QStringLiteral("Informacion segun Web"))
                       .atributo("subCaption", QStringLiteral("Estado Actual"))
                       .atributo("theme", QStringLiteral("fint"))
                       .seccion(GraficoTablero::arreglo(QStringLiteral("data"), items))
                       .script());
  }

  // Chart 2: agencies as categories, a stacked series per state, 0 for a pair without rows.
  QStringList agencias, estados;
  // Keyed by agency and state joined with a NUL character, so "ab"+"c" and "a"+"bc" cannot
  // collide; += merges rows that became equal after trimming.
  QHash<QString, qint64> cantidades;
  for (const Pila& pila : datos.pilas) {
    // Categories and series keep first-appearance order, which follows the statement's order by.
    if (!agencias.contains(pila.agencia)) agencias << pila.agencia;
    if (!estados.contains(pila.estado)) estados << pila.estado;
    cantidades[pila.agencia + QChar(0) + pila.estado] += pila.cantidad;
  }
  QList<Lineas> categorias, series;
  for (const QString& agencia : agencias) categorias << Lineas{GraficoTablero::item({{"label", agencia}})};
  for (const QString& estado : estados) {
    QList<Lineas> valores;
    // Each series lists one value per agency in the categories' order, so the k-th value stacks on
    // the k-th agency; a pair with no rows reads 0 through QHash::value.
    for (const QString& agencia : agencias)
      valores << Lineas{
          GraficoTablero::item({{"value", QString::number(cantidades.value(agencia + QChar(0) + estado))}})};
    series << GraficoTablero::objeto(QString(), {Lineas{GraficoTablero::par("seriesname", estado)},
                                                 GraficoTablero::arreglo(QStringLiteral("data"), valores)});
  }
  pagina.agregar(
      GraficoTablero(QStringLiteral("stackedcolumn2dline"), 800, 350, QStringLiteral("ZonaGrafico02"))
          .atributo("caption", QStringLiteral("Detalle por Agencia"))
          .atributo("subCaption", QStringLiteral("Estado Actual"))
          .atributo("yAxisName", QStringLiteral("Cantidad"))
          .atributo("theme", QStringLiteral("fint"))
          .seccion(GraficoTablero::arreglo(
              QStringLiteral("categories"),
              {GraficoTablero::objeto(QString(), {GraficoTablero::arreglo(QStringLiteral("category"), categorias)})}))
          .seccion(GraficoTablero::arreglo(QStringLiteral("dataset"), series))
          .script());

  // Everything added from here on lands in the body.
  pagina.cuerpo();
  // The nav bar and two tabs hold the ZonaGrafico01 and ZonaGrafico02 divs that the head's chart
  // scripts render into.
  pagina.agregar(
      {QStringLiteral("<nav class=\"navbar navbar-default\">"),
       QStringLiteral("\t<div class=\"container-fluid\">"),
       QStringLiteral("\t\t<div class=\"navbar-header\">"),
       QStringLiteral("\t\t\t<a class=\"navbar-brand\" href=\"#\"><img src=\"%1\" alt=\"Logo Aldebra\"></a>")
           .arg(pagina.plantilla(QStringLiteral("/plantilla/images/logo_aldebra.png"))),
       QStringLiteral("\t\t</div>"),
       QStringLiteral("\t</div>"),
       QStringLiteral("</nav>"),
       QStringLiteral("<div class=\"container-fluid\">"),
       QStringLiteral("\t<ul class=\"nav nav-tabs\">"),
       QStringLiteral("\t\t<li class=\"active\"><a data-toggle=\"tab\" href=\"#p1\">Informacion Consolidada</a></li>"),
       QStringLiteral("\t\t<li><a data-toggle=\"tab\" href=\"#p2\">Detalle por Agencia</a></li>"),
       QStringLiteral("\t</ul>"),
       QStringLiteral("\t<div class=\"tab-content\">"),
       QStringLiteral("\t\t<div id=\"p1\" class=\"tab-pane fade in active\">"),
       QStringLiteral("\t\t\t<div id=\"ZonaGrafico01\"></div>"),
       QStringLiteral("\t\t</div>"),
       QStringLiteral("\t\t<div id=\"p2\" class=\"tab-pane fade\">"),
       QStringLiteral("\t\t\t<div id=\"ZonaGrafico02\"></div>"),
       QStringLiteral("\t\t</div>"),
       QStringLiteral("\t</div>"),
       QStringLiteral("</div>")});

  // Walks the states and web states in the same order as the chart loops, so the ids FormModalA i
  // and GrillaA i B j written here match the links.
  for (int i = 1; i <= datos.estados.size(); ++i) {
    const Estado& estado = datos.estados[i - 1];
    QStringList contenido{QStringLiteral("<div class=\"row\">"), QStringLiteral("\t<div class=\"col-sm-6\">"),
                          QStringLiteral("\t\t<div id=\"ZonaGraficoModalA%1\"></div>").arg(i),
                          QStringLiteral("\t</div>")};
    for (int j = 1; j <= estado.web.size(); ++j) {
      const EstadoWeb& web = estado.web[j - 1];
      // Every grid starts hidden; only a click on its slice in the modal chart removes the style.
      contenido << QStringLiteral("\t<div id=\"%1\" class=\"col-sm-6\" style=\"display:none;\">").arg(grilla(i, j))
                << QStringLiteral("\t\t<h4 class=\"tituloDetalle2\">Detalle Estado [%1]</h4>")
                       .arg(TextoPagina::html(web.etiqueta))
                << QStringLiteral("\t\t<table class=\"table table-hover\">") << QStringLiteral("\t\t\t<thead>")
                << QStringLiteral(
                       "\t\t\t\t<tr><th>Contratista</th><th style=\"text-align: right;\">M&aacute;quinas</th></tr>")
                << QStringLiteral("\t\t\t</thead>") << QStringLiteral("\t\t\t<tbody>");
      // The total is the sum of the contractor rows shown, formatted with the dashboard's locale,
      // like each row.
      qint64 total = 0;
      for (const Contratista& c : web.contratistas) {
        contenido << QStringLiteral("\t\t\t\t<tr><td>%1</td><td align=\"right\">%2</td></tr>")
                         .arg(TextoPagina::contratistaHtml(c.nombre), locale_.toString(c.cantidad));
        total += c.cantidad;
      }
      contenido << QStringLiteral("\t\t\t\t<tr><td>Total de M&aacute;quinas:</td><td align=\"right\">%1</td></tr>")
                       .arg(locale_.toString(total))
                << QStringLiteral("\t\t\t</tbody>") << QStringLiteral("\t\t</table>") << QStringLiteral("\t</div>");
    }
    contenido << QStringLiteral("</div>");
    // Passing true requests the large modal variant, which holds the chart and one grid side by
    // side.
    pagina.agregar(PaginaTablero::modal(
        QStringLiteral("FormModalA%1").arg(i),
        QStringLiteral("Detalle Estado IDS [%1]").arg(TextoPagina::html(estado.etiqueta)), true, contenido));
  }
  pagina.fin();
  return pagina;
}

}  // namespace vd::modules::tableros
