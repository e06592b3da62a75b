/*
 * Builds a chart's script as a list of lines. atributo and seccion collect pieces in call order;
 * script wraps the attributes in a "chart" object, appends the sections, nests them as
 * "dataSource" in the configuration object passed to new FusionCharts, then wraps the call in the
 * library's ready callback, inside a modal handler when one is named. arreglo and objeto both go
 * through encerrar, which does the indenting and the commas.
 */
#include "modules/tableros/GraficoTablero.h"

#include "modules/tableros/TextoPagina.h"

namespace vd::modules::tableros {

namespace {

// The elements between two brackets, one tab deeper, a comma after each but the last.
GraficoTablero::Lineas encerrar(const QString& apertura, const QList<GraficoTablero::Lineas>& elementos,
                                const QString& cierre) {
  // Empty elements are dropped first so commas are counted on the filled ones: with three elements
  // and the second empty, only the first gets a comma.
  QList<GraficoTablero::Lineas> llenos;
  for (const GraficoTablero::Lineas& elemento : elementos)
    if (!elemento.isEmpty()) llenos << elemento;
  GraficoTablero::Lineas lineas{apertura};
  for (qsizetype i = 0; i < llenos.size(); ++i) {
    // The comma goes on the last line of each element but the last: elements {a} and {b1, b2} give
    // "\ta,", "\tb1", "\tb2".
    if (i + 1 < llenos.size()) llenos[i].last() += QLatin1Char(',');
    for (const QString& linea : llenos[i]) lineas << QLatin1Char('\t') + linea;
  }
  lineas << cierre;
  return lineas;
}

QString encabezado(const QString& nombre, const char* apertura) {
  // An empty name writes only the bracket, used for the configuration object and for elements of
  // an array.
  if (nombre.isEmpty()) return QLatin1String(apertura);
  return QLatin1Char('"') + TextoPagina::json(nombre) + QStringLiteral("\": ") + QLatin1String(apertura);
}

}  // namespace

GraficoTablero::GraficoTablero(QString tipo, int ancho, int alto, QString contenedor)
    : tipo_(std::move(tipo)), ancho_(ancho), alto_(alto), contenedor_(std::move(contenedor)) {}

GraficoTablero& GraficoTablero::atributo(const char* nombre, const QString& valor) {
  // Each attribute is its own one-line group, so encerrar puts a comma between attributes.
  atributos_ << Lineas{par(nombre, valor)};
  return *this;
}

GraficoTablero& GraficoTablero::seccion(const Lineas& lineas) {
  secciones_ << lineas;
  return *this;
}

QString GraficoTablero::par(const char* nombre, const QString& valor) {
  return QStringLiteral("\"%1\": \"%2\"").arg(TextoPagina::json(QLatin1String(nombre)), TextoPagina::json(valor));
}

QString GraficoTablero::item(Campos campos) {
  QStringList pares;
  for (const auto& [nombre, valor] : campos) pares << par(nombre, valor);
  return QLatin1Char('{') + pares.join(QLatin1Char(',')) + QLatin1Char('}');
}

GraficoTablero::Lineas GraficoTablero::arreglo(const QString& nombre, const QList<Lineas>& elementos) {
  return encerrar(encabezado(nombre, "["), elementos, QStringLiteral("]"));
}

GraficoTablero::Lineas GraficoTablero::objeto(const QString& nombre, const QList<Lineas>& miembros) {
  return encerrar(encabezado(nombre, "{"), miembros, QStringLiteral("}"));
}

GraficoTablero::Lineas GraficoTablero::script(const QString& modal) const {
  // "chart" comes first, then the sections in the order they were added.
  QList<Lineas> fuente{objeto(QStringLiteral("chart"), atributos_)};
  fuente << secciones_;
  const Lineas configuracion = objeto(
      QString(), {Lineas{par("type", tipo_)}, Lineas{par("renderAt", contenedor_)},
                  Lineas{par("width", QString::number(ancho_))}, Lineas{par("height", QString::number(alto_))},
                  Lineas{par("dataFormat", QStringLiteral("json"))}, objeto(QStringLiteral("dataSource"), fuente)});
  Lineas crear = configuracion;
  // The configuration's opening brace line becomes the constructor call and its closing brace gets
  // ");", so the whole object literal is the argument.
  crear.first() = QStringLiteral("var grafico = new FusionCharts(") + crear.first();
  crear.last() += QStringLiteral(");");
  crear << QStringLiteral("grafico.render();");

  // Inside the modal handler the chart lines need one tab more.
  const QString sangria = modal.isEmpty() ? QStringLiteral("\t\t") : QStringLiteral("\t\t\t");
  Lineas lineas{QStringLiteral("<script type=\"text/javascript\">"),
                QStringLiteral("\tFusionCharts.ready(function () {")};
  if (!modal.isEmpty())
    lineas << QStringLiteral("\t\t$('#%1').on('shown.bs.modal', function () {").arg(TextoPagina::json(modal));
  for (const QString& linea : crear) lineas << sangria + linea;
  if (!modal.isEmpty()) lineas << QStringLiteral("\t\t});");
  lineas << QStringLiteral("\t});") << QStringLiteral("</script>");
  return lineas;
}

}  // namespace vd::modules::tableros
