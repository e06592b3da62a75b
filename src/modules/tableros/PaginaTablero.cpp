/*
 * Accumulates the page as lines in lineas_: cabecera, then cuerpo, then the caller's content, then
 * fin; texto joins them with CRLF and escribirTemporal writes the page to a new temporary ".html".
 * Template paths get raiz_ in front and are HTML-escaped by plantilla. modal is a static builder
 * whose lines the caller adds where it wants them.
 */
#include "modules/tableros/PaginaTablero.h"

#include "data/EFileError.h"
#include "data/TempFiles.h"
#include "modules/tableros/TextoPagina.h"

#include <QFile>

namespace vd::modules::tableros {

void PaginaTablero::cabecera(const QStringList& hojas, const QString& titulo) {
  lineas_ << QStringLiteral("<!DOCTYPE html>") << QStringLiteral("<html lang=\"es\">") << QStringLiteral("<head>")
          << QStringLiteral("\t<meta charset=\"UTF-8\">")
          << QStringLiteral("\t<meta http-equiv=\"X-UA-Compatible\" content=\"IE=edge\">")
          << QStringLiteral("\t<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">");
  // The title is escaped; with an empty title the page has no title element.
  if (!titulo.isEmpty()) lineas_ << QStringLiteral("\t<title>%1</title>").arg(TextoPagina::html(titulo));
  const auto hoja = [this](const QString& ruta) {
    return QStringLiteral("\t<link rel=\"stylesheet\" href=\"%1\">").arg(plantilla(ruta));
  };
  // Bootstrap comes first, so the sheets in hojas are linked after it.
  lineas_ << hoja(QStringLiteral("/plantilla/css/bootstrap.css"));
  for (const QString& ruta : hojas) lineas_ << hoja(ruta);
  // Loaded in this order: jQuery before bootstrap, the chart library before its theme.
  for (const char* script : {"/plantilla/js/jquery.min.js", "/plantilla/js/bootstrap.min.js",
                             "/plantilla/js/fusioncharts.js", "/plantilla/js/themes/fusioncharts.theme.fint.js"})
    lineas_ << QStringLiteral("\t<script type=\"text/javascript\" src=\"%1\"></script>")
                   .arg(plantilla(QLatin1String(script)));
  lineas_ << QStringLiteral("\t<style type=\"text/css\" media=\"screen\">")
          << QStringLiteral("\t\ttd { color: #a0c734; }")
          << QStringLiteral("\t\tthead, td { font-family: Tahoma, sans-serif; font-weight: bold; }")
          << QStringLiteral("\t\t.tituloDetalle2 { color: #009987; }")
          << QStringLiteral("\t\t.tituloDetalle1 { color: #a0c734; }") << QStringLiteral("\t</style>");
}

void PaginaTablero::cuerpo() { lineas_ << QStringLiteral("</head>") << QStringLiteral("<body>"); }

void PaginaTablero::fin() { lineas_ << QStringLiteral("</body>") << QStringLiteral("</html>"); }

// Plain concatenation: a raiz_ of "C:/t" gives "C:/t/plantilla/css/bootstrap.css", escaped for an
// attribute.
QString PaginaTablero::plantilla(const QString& ruta) const { return TextoPagina::html(raiz_ + ruta); }

// The id is escaped while tituloHtml goes in as given; each content line is indented four tabs
// into the modal body.
QStringList PaginaTablero::modal(const QString& id, const QString& tituloHtml, bool grande,
                                 const QStringList& contenido) {
  QStringList lineas{
      QStringLiteral("<div id=\"%1\" class=\"modal fade\" role=\"dialog\">").arg(TextoPagina::html(id)),
      grande ? QStringLiteral("\t<div class=\"modal-dialog modal-lg\">")
             : QStringLiteral("\t<div class=\"modal-dialog\">"),
      QStringLiteral("\t\t<div class=\"modal-content\">"),
      QStringLiteral("\t\t\t<div class=\"modal-header\">"),
      QStringLiteral("\t\t\t\t<button type=\"button\" class=\"close\" data-dismiss=\"modal\">&times;</button>"),
      QStringLiteral("\t\t\t\t<h4 class=\"modal-title\">%1</h4>").arg(tituloHtml),
      QStringLiteral("\t\t\t</div>"),
      QStringLiteral("\t\t\t<div class=\"modal-body\">")};
  for (const QString& linea : contenido) lineas << QStringLiteral("\t\t\t\t") + linea;
  lineas << QStringLiteral("\t\t\t</div>") << QStringLiteral("\t\t\t<div class=\"modal-footer\">")
         << QStringLiteral(
                "\t\t\t\t<button type=\"button\" class=\"btn btn-default\" data-dismiss=\"modal\">Cerrar</button>")
         << QStringLiteral("\t\t\t</div>") << QStringLiteral("\t\t</div>") << QStringLiteral("\t</div>")
         << QStringLiteral("</div>");
  return lineas;
}

QString PaginaTablero::texto() const {
  QString salida;
  // Every line, the last included, ends with CRLF.
  for (const QString& linea : lineas_) salida += linea + QStringLiteral("\r\n");
  return salida;
}

QString PaginaTablero::escribirTemporal() const {
  const QString ruta = vd::data::temporaryFileName(QStringLiteral(".html"));
  QFile archivo(ruta);
  // NewOnly makes the open fail rather than overwrite a file already at that path; any failure
  // throws EFileError with the path and Qt's error text.
  if (!archivo.open(QIODevice::WriteOnly | QIODevice::NewOnly) || archivo.write(bytes()) < 0 || !archivo.flush())
    throw vd::data::EFileError(
        QStringLiteral("No se pudo escribir el tablero en %1: %2").arg(ruta, archivo.errorString()));
  return ruta;
}

}  // namespace vd::modules::tableros
