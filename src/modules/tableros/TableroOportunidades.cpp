/*
 * Builds the opportunities dashboard. Leer gets today's date from a fixed date, the server clock
 * or the local clock. It then reads the opportunities whose expected decision date falls in that
 * year, and the sum of the employees' monthly goals. Escribir folds these into per-situation
 * monthly sums and four charts. graf1 stacks the monthly amounts with a goal line, and a month
 * with open opportunities opens modal myModalM m. There, a pie of executives reveals the detail
 * tables detalleM m E e. graf2 and the myModal doughnut cover won amounts so far this year, graf3
 * is the current month's open funnel by stage, and graf4 is a gauge of this month's won share of
 * the goal.
 */
#include "modules/tableros/TableroOportunidades.h"

#include "data/SqlDialect.h"
#include "data/TvdQuery.h"
#include "modules/tableros/GraficoTablero.h"
#include "modules/tableros/TextoPagina.h"

#include <QMap>
#include <algorithm>
#include <cmath>
#include <functional>

namespace vd::modules::tableros {

// Index 0 is January; used for the funnel and gauge captions and for the month modal titles.
const std::array<QString, 12> TableroOportunidades::kMeses = {
    QStringLiteral("Enero"),      QStringLiteral("Febrero"), QStringLiteral("Marzo"),     QStringLiteral("Abril"),
    QStringLiteral("Mayo"),       QStringLiteral("Junio"),   QStringLiteral("Julio"),     QStringLiteral("Agosto"),
    QStringLiteral("Septiembre"), QStringLiteral("Octubre"), QStringLiteral("Noviembre"), QStringLiteral("Diciembre")};

namespace {

using Lineas = GraficoTablero::Lineas;
using Oportunidad = TableroOportunidades::Oportunidad;
using Situacion = TableroOportunidades::Situacion;

constexpr const char* kSinEjecutivo = "[Sin ejecutivo]";
// Colours are assigned by the stage's position after sorting; a fifth stage reuses the first
// colour.
const QStringList kColoresEtapa = {QStringLiteral("008ee4"), QStringLiteral("f8bd19"), QStringLiteral("6baa01"),
                                   QStringLiteral("e44a00")};

// Rounds to the nearest whole number before printing, so 1234.5 is written as "1235".
QString entero(double valor) { return QString::number(qRound64(valor)); }

// The opportunities of one executive (the Id as stored; 0 for none) and their sum.
struct Ejecutivo {
  int id = 0;
  QString nombre;  // as read, trimmed
  double total = 0;
  QList<const Oportunidad*> oportunidades;
};

// Groups by executive, sorted by name and then Id; each one's opportunities by company.
QList<Ejecutivo> porEjecutivo(const QList<const Oportunidad*>& lista) {
  // Grouping is by Id, not name; QMap yields the groups in ascending Id order, and the stable sort
  // by name keeps that order among equal names, which gives "by name and then Id".
  QMap<int, Ejecutivo> grupos;
  for (const Oportunidad* o : lista) {
    Ejecutivo& e = grupos[o->ejecutivo];
    e.id = o->ejecutivo;
    // The first non-empty trimmed name seen for an Id becomes the group's name.
    if (e.nombre.isEmpty()) e.nombre = o->nombreEjecutivo.trimmed();
    e.total += o->monto;
    e.oportunidades << o;
  }
  QList<Ejecutivo> ejecutivos = grupos.values();
  std::stable_sort(ejecutivos.begin(), ejecutivos.end(), [](const Ejecutivo& a, const Ejecutivo& b) {
    // The comparison ignores case; an executive without a name has an empty name and sorts first.
    return a.nombre.compare(b.nombre, Qt::CaseInsensitive) < 0;
  });
  for (Ejecutivo& e : ejecutivos)
    std::stable_sort(e.oportunidades.begin(), e.oportunidades.end(), [](const Oportunidad* a, const Oportunidad* b) {
      return a->compania.compare(b->compania, Qt::CaseInsensitive) < 0;
    });
  return ejecutivos;
}

// etiquetaEjecutivo feeds chart labels through TextoPagina::ejecutivo, while tituloEjecutivo below
// feeds the HTML heading through TextoPagina::ejecutivoHtml.
QString etiquetaEjecutivo(const Ejecutivo& e) {
  return e.nombre.isEmpty() ? QLatin1String(kSinEjecutivo) : TextoPagina::ejecutivo(e.nombre);
}
QString tituloEjecutivo(const Ejecutivo& e) {
  return e.nombre.isEmpty() ? QLatin1String(kSinEjecutivo) : TextoPagina::ejecutivoHtml(e.nombre);
}

// A pie of executives; with `detalle`, a click on slice e shows detalle(e) and hides the others.
Lineas porcionesDeEjecutivos(const QList<Ejecutivo>& ejecutivos, const std::function<QString(int)>& detalle) {
  QList<Lineas> items;
  for (int e = 1; e <= ejecutivos.size(); ++e) {
    const Ejecutivo& ejecutivo = ejecutivos[e - 1];
    // Without detalle the slices carry no link; the myModal doughnut uses this form.
    if (!detalle) {
      items << Lineas{
          GraficoTablero::item({{"label", etiquetaEjecutivo(ejecutivo)}, {"value", entero(ejecutivo.total)}})};
      continue;
    }
    // For month 4 with three executives, slice 2 shows detalleM4E2 and hides detalleM4E1 and
    // detalleM4E3.
    QString enlace = QStringLiteral("JavaScript:$('#%1').removeAttr('style');").arg(detalle(e));
    for (int k = 1; k <= ejecutivos.size(); ++k)
      if (k != e) enlace += QStringLiteral("$('#%1').attr('style', 'display:none;');").arg(detalle(k));
    items << Lineas{GraficoTablero::item(
        {{"label", etiquetaEjecutivo(ejecutivo)}, {"value", entero(ejecutivo.total)}, {"link", enlace}})};
  }
  return GraficoTablero::arreglo(QStringLiteral("data"), items);
}

// The colours of the closed and open amounts and of the goal, the same in both charts.
const QString kColorGanadas = QStringLiteral("6baa01");
const QString kColorPerdidas = QStringLiteral("e44a00");
const QString kColorNoSeguidas = QStringLiteral("f8bd19");
const QString kColorEnMarcha = QStringLiteral("008ee4");
const QString kColorMeta = QStringLiteral("583e78");

// A series of twelve monthly values; a month with a link opens something on a click.
Lineas serieMensual(const QString& nombre, const QString& color, const QStringList& valores,
                    const QStringList& enlaces = {}) {
  QList<Lineas> items;
  for (qsizetype m = 0; m < valores.size(); ++m) {
    // A missing or empty link at position m writes the item without a link key; enlaces.value
    // returns an empty string past the end, so the default empty list gives every month no link.
    if (enlaces.value(m).isEmpty())
      items << Lineas{GraficoTablero::item({{"value", valores[m]}})};
    else
      items << Lineas{GraficoTablero::item({{"value", valores[m]}, {"link", enlaces[m]}})};
  }
  return GraficoTablero::objeto(
      QString(), {Lineas{GraficoTablero::par("seriesname", nombre)}, Lineas{GraficoTablero::par("color", color)},
                  GraficoTablero::arreglo(QStringLiteral("data"), items)});
}

}  // namespace

// Compares the trimmed text case-insensitively: " ganada " maps to Ganada, while "Abierta", an
// empty status or any other text maps to EnMarcha.
TableroOportunidades::Situacion TableroOportunidades::situacion(const QString& estado) {
  const QString texto = estado.trimmed();
  if (texto.compare(QLatin1String("Ganada"), Qt::CaseInsensitive) == 0) return Situacion::Ganada;
  if (texto.compare(QLatin1String("Perdida"), Qt::CaseInsensitive) == 0) return Situacion::Perdida;
  if (texto.compare(QLatin1String("No seguida"), Qt::CaseInsensitive) == 0) return Situacion::NoSeguida;
  return Situacion::EnMarcha;
}

TableroOportunidades::Datos TableroOportunidades::Leer() {
  Datos datos;
  vd::data::TvdQuery q(process_);
  q.EstablecerConexion(kOrigenDatos);
  const QString dialecto = q.TipoBaseDatos();
  // A fixed date, when set, skips the server-time query entirely.
  if (fechaActual_) {
    datos.hoy = *fechaActual_;
  } else {
    q.SetSQL(vd::data::dialect::serverTimeQuery(dialecto));
    q.Open();
    if (!q.Eof()) datos.hoy = q.FieldByName(QStringLiteral("Fecha")).AsDateTime().date();
    // The local date is used when the server query returns no row or an invalid date.
    if (!datos.hoy.isValid()) datos.hoy = QDate::currentDate();
  }

  // The statement asks for the half-open window from January 1 of the current year up to January 1
  // of the next year.
  const QDate enero(datos.hoy.year(), 1, 1);
  q.SetSQL(QStringLiteral("select o.Estimated_Total, o.Expected_decision_date, o.Status, o.EjecutivoCta, "
                          "o.Pipeline_Stage, e.Rn_Descriptor, c.Company_Name from Opportunity o "
                          "left join Employee e on e.Employee_Id = o.EjecutivoCta "
                          "left join Company c on c.Company_Id = o.Company_Id "
                          "where o.Expected_decision_date >= %1 and o.Expected_decision_date < %2")
               .arg(vd::data::dialect::adoDateLiteral(dialecto, QDateTime(enero, QTime(0, 0))),
                    vd::data::dialect::adoDateLiteral(dialecto, QDateTime(enero.addYears(1), QTime(0, 0)))));
  q.Open();
  for (; !q.Eof(); q.Next()) {
    Oportunidad o;
    o.monto = q.FieldByName(QStringLiteral("Estimated_Total")).AsFloat();
    o.fecha = q.FieldByName(QStringLiteral("Expected_decision_date")).AsDateTime().date();
    o.situacion = situacion(q.FieldByName(QStringLiteral("Status")).AsString());
    o.ejecutivo = q.FieldByName(QStringLiteral("EjecutivoCta")).AsInteger();
    o.nombreEjecutivo = q.FieldByName(QStringLiteral("Rn_Descriptor")).AsString();
    o.etapa = q.FieldByName(QStringLiteral("Pipeline_Stage")).AsString().trimmed();
    o.compania = q.FieldByName(QStringLiteral("Company_Name")).AsString();
    // Keeps only rows whose date as read falls in the current year, so every month index in
    // Escribir lies within this year; an invalid date has year 0 and is dropped.
    if (o.fecha.year() == datos.hoy.year()) datos.oportunidades << o;
  }

  // coalesce yields 0 when there are no employees or every goal is null; if no row comes back at
  // all, metaMensual keeps its default.
  q.SetSQL(QStringLiteral("select coalesce(sum(Meta_mensual),0) as Meta from Employee"));
  q.Open();
  if (!q.Eof()) datos.metaMensual = q.FieldByName(QStringLiteral("Meta")).AsFloat();
  return datos;
}

PaginaTablero TableroOportunidades::Generar() { return Escribir(Leer()); }

PaginaTablero TableroOportunidades::Escribir(const Datos& datos) const {
  // mesActual runs from 1 to 12 and decides how many months the goal line, graf2 and the won list
  // cover.
  const int mesActual = datos.hoy.month();
  const QString anio = QString::number(datos.hoy.year());
  // Sums per situation and month (index 0 is January).
  double suma[4][12] = {};
  // These hold pointers into datos.oportunidades, so they are valid only while datos lives, which
  // is for the whole of this call.
  QList<const Oportunidad*> abiertasDelMes[12];
  QList<const Oportunidad*> ganadasDelAnio;
  for (const Oportunidad& o : datos.oportunidades) {
    const int m = o.fecha.month() - 1;
    suma[int(o.situacion)][m] += o.monto;
    if (o.situacion == Situacion::EnMarcha) abiertasDelMes[m] << &o;
    // Won opportunities from January through the current month, inclusive, are listed for the
    // myModal doughnut.
    if (o.situacion == Situacion::Ganada && o.fecha.month() <= mesActual) ganadasDelAnio << &o;
  }

  PaginaTablero pagina(raiz_);
  pagina.cabecera({QStringLiteral("/css/estructura.css")}, Nombre());

  // graf1: the months of the year.
  QList<Lineas> categorias;
  for (const char* mes : {"Ene", "Feb", "Mar", "Abr", "May", "Jun", "Jul", "Ago", "Sep", "Oct", "Nov", "Dic"})
    categorias << Lineas{GraficoTablero::item({{"label", QLatin1String(mes)}})};
  const auto cerradas = [&](Situacion s) {
    QStringList valores;
    for (int m = 0; m < 12; ++m) valores << entero(suma[int(s)][m]);
    return valores;
  };
  QStringList enMarcha, enlaces, meta;
  for (int m = 0; m < 12; ++m) {
    // A month with no open opportunities gets an empty value and no link, so clicking it opens no
    // modal.
    const bool conValor = !abiertasDelMes[m].isEmpty();
    enMarcha << (conValor ? entero(suma[int(Situacion::EnMarcha)][m]) : QString());
    enlaces << (conValor ? QStringLiteral("JavaScript:$('#myModalM%1').modal('show');").arg(m + 1) : QString());
    // With m 0-based, the goal is written from January through the current month; for April,
    // January to April carry it and May onward stays empty.
    meta << (m < mesActual ? entero(datos.metaMensual) : QString());
  }
  pagina.agregar(
      GraficoTablero(QStringLiteral("stackedcolumn2dline"), 800, 300, QStringLiteral("graf1"))
          .atributo("caption", QStringLiteral("Cumplimiento de Meta"))
          .atributo("subCaption", anio)
          .atributo("xAxisName", anio)
          .atributo("yAxisName", QStringLiteral("Monto"))
          .atributo("numberPrefix", QStringLiteral("US$"))
          .atributo("theme", QStringLiteral("fint"))
          .seccion(GraficoTablero::arreglo(
              QStringLiteral("categories"),
              {GraficoTablero::objeto(QString(), {GraficoTablero::arreglo(QStringLiteral("category"), categorias)})}))
          .seccion(GraficoTablero::arreglo(
              QStringLiteral("dataset"),
              {serieMensual(QStringLiteral("Ganadas"), kColorGanadas, cerradas(Situacion::Ganada)),
               serieMensual(QStringLiteral("Perdidas"), kColorPerdidas, cerradas(Situacion::Perdida)),
               serieMensual(QStringLiteral("No seguidas"), kColorNoSeguidas, cerradas(Situacion::NoSeguida)),
               serieMensual(QStringLiteral("En Marcha"), kColorEnMarcha, enMarcha, enlaces)}))
          .seccion(GraficoTablero::arreglo(QStringLiteral("lineset"),
                                           {serieMensual(QStringLiteral("Meta"), kColorMeta, meta)}))
          .script());

  // The month modals' charts, made when their modal has been shown.
  QList<Ejecutivo> ejecutivosDelMes[12];
  // Each month's executive list is built once here and reused for the modal HTML, so the positions
  // e in the pie links match the detalleM m E e divs.
  for (int m = 1; m <= 12; ++m) {
    ejecutivosDelMes[m - 1] = porEjecutivo(abiertasDelMes[m - 1]);
    pagina.agregar(
        GraficoTablero(QStringLiteral("pie2d"), 430, 430, QStringLiteral("modalChartM%1").arg(m))
            .atributo("caption", QStringLiteral("Oportunidades en Marcha por Ejecutivo"))
            .atributo("xAxisName", QStringLiteral("Estado"))
            .atributo("yAxisName", QStringLiteral("Ingresos Estimados (en US$)"))
            .atributo("numberPrefix", QStringLiteral("US$"))
            .atributo("theme", QStringLiteral("fint"))
            .seccion(porcionesDeEjecutivos(ejecutivosDelMes[m - 1],
                                           [m](int e) { return QStringLiteral("detalleM%1E%2").arg(m).arg(e); }))
            .script(QStringLiteral("myModalM%1").arg(m)));
  }

  // graf2: the closed ones up to the current month; "Ganadas" opens myModal.
  double alMes[3] = {};
  // Sums January through the current month; in March it adds January, February and March.
  for (int s = 0; s < 3; ++s)
    for (int m = 0; m < mesActual; ++m) alMes[s] += suma[s][m];
  pagina.agregar(
      GraficoTablero(QStringLiteral("pie3d"), 400, 300, QStringLiteral("graf2"))
          .atributo("caption", QStringLiteral("Ganadas, Perdidas y No Seguidas"))
          .atributo("subCaption", QStringLiteral("Year to Day"))
          .atributo("numberPrefix", QStringLiteral("US$"))
          .atributo("theme", QStringLiteral("fint"))
          .seccion(GraficoTablero::arreglo(
              QStringLiteral("data"),
              {Lineas{GraficoTablero::item({{"label", QStringLiteral("Ganadas")},
                                            {"value", entero(alMes[0])},
                                            {"color", kColorGanadas},
                                            {"link", QStringLiteral("JavaScript:$('#myModal').modal('show');")}})},
               Lineas{GraficoTablero::item(
                   {{"label", QStringLiteral("Perdidas")}, {"value", entero(alMes[1])}, {"color", kColorPerdidas}})},
               Lineas{GraficoTablero::item({{"label", QStringLiteral("No seguidas")},
                                            {"value", entero(alMes[2])},
                                            {"color", kColorNoSeguidas}})}}))
          .script());
  pagina.agregar(GraficoTablero(QStringLiteral("doughnut2d"), 550, 450, QStringLiteral("modalChart"))
                     .atributo("caption", QStringLiteral("Ganadas por Ejecutivo"))
                     .atributo("subCaption", QStringLiteral("Year to Day"))
                     .atributo("numberPrefix", QStringLiteral("US$"))
                     .atributo("theme", QStringLiteral("fint"))
                     .seccion(porcionesDeEjecutivos(porEjecutivo(ganadasDelAnio), nullptr))
                     .script(QStringLiteral("myModal")));

  // graf3: the current month's open ones by sales stage, largest first.
  struct Etapa {
    QString nombre;
    double total = 0;
  };
  QList<Etapa> etapas;
  double totalEtapas = 0;
  // Stages are collected in first-appearance order; the stable sort by descending total keeps that
  // order for ties.
  for (const Oportunidad* o : abiertasDelMes[mesActual - 1]) {
    auto it = std::find_if(etapas.begin(), etapas.end(), [o](const Etapa& e) { return e.nombre == o->etapa; });
    if (it == etapas.end()) it = etapas.insert(etapas.end(), Etapa{o->etapa, 0});
    it->total += o->monto;
    totalEtapas += o->monto;
  }
  std::stable_sort(etapas.begin(), etapas.end(), [](const Etapa& a, const Etapa& b) { return a.total > b.total; });
  // A "Total" slice heads the funnel with the sum of all stages.
  QList<Lineas> embudo{
      Lineas{GraficoTablero::item({{"label", QStringLiteral("Total")}, {"value", entero(totalEtapas)}})}};
  for (qsizetype i = 0; i < etapas.size(); ++i)
    embudo << Lineas{GraficoTablero::item({{"label", TextoPagina::etapa(etapas[i].nombre.mid(4).trimmed())},
                                           {"value", entero(etapas[i].total)},
                                           {"color", kColoresEtapa[i % kColoresEtapa.size()]}})};
  const QString& nombreMes = kMeses[size_t(mesActual - 1)];
  pagina.agregar(GraficoTablero(QStringLiteral("funnel"), 400, 400, QStringLiteral("graf3"))
                     .atributo("caption", QStringLiteral("Oportunidades en Marcha de %1").arg(nombreMes))
                     .atributo("subCaption", QStringLiteral("Segun etapa de venta"))
                     .atributo("numberPrefix", QStringLiteral("US$"))
                     .atributo("theme", QStringLiteral("fint"))
                     .seccion(GraficoTablero::arreglo(QStringLiteral("data"), embudo))
                     .script());

  // graf4: the month's won amount against the goal, 1 standing for a goal of 0.
  const double meta100 = datos.metaMensual > 0 ? datos.metaMensual : 1;
  // Truncates toward zero: 7250 won against a goal of 10000 gives 72.5, which becomes 72; the
  // value is not capped at the gauge's upper limit.
  const qint64 cumplimiento = qint64(std::trunc(suma[int(Situacion::Ganada)][mesActual - 1] * 100 / meta100));
  const auto banda = [](const char* desde, const char* hasta, const char* color) {
    return Lineas{GraficoTablero::item(
        {{"minValue", QLatin1String(desde)}, {"maxValue", QLatin1String(hasta)}, {"code", QLatin1String(color)}})};
  };
  pagina.agregar(
      GraficoTablero(QStringLiteral("angulargauge"), 480, 400, QStringLiteral("graf4"))
          .atributo("caption", QStringLiteral("Cumplimiento de Meta"))
          .atributo("subCaption", nombreMes)
          .atributo("lowerLimit", QStringLiteral("0"))
          .atributo("upperLimit", QStringLiteral("100"))
          .atributo("numberSuffix", QStringLiteral("%"))
          .atributo("theme", QStringLiteral("fint"))
          .seccion(GraficoTablero::objeto(
              QStringLiteral("colorRange"),
              {GraficoTablero::arreglo(
                  QStringLiteral("color"),
                  {banda("0", "70", "#e44a00"), banda("70", "90", "#f8bd19"), banda("90", "100", "#6baa01")})}))
          .seccion(GraficoTablero::objeto(
              QStringLiteral("dials"),
              {GraficoTablero::arreglo(QStringLiteral("dial"),
                                       {Lineas{GraficoTablero::item({{"value", QString::number(cumplimiento)}})}})}))
          .script());

  pagina.cuerpo();
  // Two rows of two quadrants hold the graf1 to graf4 divs that the head's scripts render into.
  pagina.agregar({QStringLiteral("<div class=\"container-fluid\">"), QStringLiteral("\t<div class=\"row\">"),
                  QStringLiteral("\t\t<div id=\"cuadrante2\" class=\"col-md-8\">"),
                  QStringLiteral("\t\t\t<div id=\"graf1\"></div>"), QStringLiteral("\t\t</div>"),
                  QStringLiteral("\t\t<div id=\"cuadrante1\" class=\"col-md-4\">"),
                  QStringLiteral("\t\t\t<div id=\"graf2\"></div>"), QStringLiteral("\t\t</div>"),
                  QStringLiteral("\t</div>"), QStringLiteral("\t<div class=\"row\">"),
                  QStringLiteral("\t\t<div id=\"cuadrante3\" class=\"col-md-6\">"),
                  QStringLiteral("\t\t\t<div id=\"graf3\"></div>"), QStringLiteral("\t\t</div>"),
                  QStringLiteral("\t\t<div id=\"cuadrante4\" class=\"col-md-6\">"),
                  QStringLiteral("\t\t\t<div id=\"graf4\"></div>"), QStringLiteral("\t\t</div>"),
                  QStringLiteral("\t</div>"), QStringLiteral("</div>")});
  // A small modal whose only content is the modalChart div, filled by the doughnut script tied to
  // myModal.
  pagina.agregar(PaginaTablero::modal(QStringLiteral("myModal"), QStringLiteral("Titulo"), false,
                                      {QStringLiteral("<div id=\"modalChart\"></div>")}));

  // A modal is written for each of the twelve months, including months without open opportunities,
  // which get only the chart div.
  for (int m = 1; m <= 12; ++m) {
    const QList<Ejecutivo>& ejecutivos = ejecutivosDelMes[m - 1];
    QStringList contenido{QStringLiteral("<div class=\"row\">"), QStringLiteral("\t<div class=\"col-sm-6\">"),
                          QStringLiteral("\t\t<div id=\"modalChartM%1\"></div>").arg(m), QStringLiteral("\t</div>")};
    for (int e = 1; e <= ejecutivos.size(); ++e) {
      const Ejecutivo& ejecutivo = ejecutivos[e - 1];
      contenido
          << QStringLiteral("\t<div id=\"detalleM%1E%2\" class=\"col-sm-6\" style=\"display:none;\">").arg(m).arg(e)
          << QStringLiteral("\t\t<h4 class=\"tituloDetalle2\">%1</h4>").arg(tituloEjecutivo(ejecutivo))
          << QStringLiteral("\t\t<table class=\"table table-hover\">") << QStringLiteral("\t\t\t<thead>")
          << QStringLiteral(
                 "\t\t\t\t<tr><th>Compa&ntilde;&iacute;a</th><th style=\"text-align: right;\">Monto</th></tr>")
          << QStringLiteral("\t\t\t</thead>") << QStringLiteral("\t\t\t<tbody>");
      for (const Oportunidad* o : ejecutivo.oportunidades)
        contenido << QStringLiteral("\t\t\t\t<tr><td>%1</td><td align=\"right\">%2</td></tr>")
                         .arg(TextoPagina::html(o->compania), locale_.toString(qRound64(o->monto)));
      contenido << QStringLiteral("\t\t\t\t<tr><td>Total</td><td align=\"right\">%1</td></tr>")
                       .arg(locale_.toString(qRound64(ejecutivo.total)))
                << QStringLiteral("\t\t\t</tbody>") << QStringLiteral("\t\t</table>") << QStringLiteral("\t</div>");
    }
    contenido << QStringLiteral("</div>");
    pagina.agregar(PaginaTablero::modal(QStringLiteral("myModalM%1").arg(m),
                                        QStringLiteral("Detalle %1").arg(kMeses[size_t(m - 1)]), true, contenido));
  }
  pagina.fin();
  return pagina;
}

}  // namespace vd::modules::tableros
