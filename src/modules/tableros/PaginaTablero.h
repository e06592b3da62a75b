#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace vd::modules::tableros {

// The text of a dashboard page, line by line: the head both dashboards share (metas, the
// template's style sheets and scripts, the inline style of the detail tables), the chart
// scripts, and the body with its Bootstrap modals. Lines end with CR LF; the file is UTF-8,
// as its charset meta says.
class PaginaTablero {
 public:
  // raiz: the template server or folder, without a trailing "/" (ServidorPlantillas::raiz).
  explicit PaginaTablero(QString raiz) : raiz_(std::move(raiz)) {}

  // The head up to the inline style; hojas are the page's own style sheets below the root
  // ("/plantilla/css/custom.css"), written after bootstrap.css; an empty title writes none.
  void cabecera(const QStringList& hojas, const QString& titulo);
  // Closes the head and opens the body.
  void cuerpo();
  // Closes the body and the document.
  void fin();
  void agregar(const QStringList& lineas) { lineas_ << lineas; }
  void agregar(const QString& linea) { lineas_ << linea; }

  // An address below the template root, escaped for an attribute value.
  QString plantilla(const QString& ruta) const;

  // A Bootstrap modal ("modal fade") with its header (the close button "&times;" and the
  // title, already HTML), its body lines and the footer button "Cerrar".
  static QStringList modal(const QString& id, const QString& tituloHtml, bool grande, const QStringList& contenido);

  const QStringList& lineas() const { return lineas_; }
  QString texto() const;
  QByteArray bytes() const { return texto().toUtf8(); }
  // Writes the page into a new temporary ".html" file and answers its path; a file that
  // cannot be written raises EFileError.
  QString escribirTemporal() const;

 private:
  QString raiz_;
  QStringList lineas_;
};

}  // namespace vd::modules::tableros
