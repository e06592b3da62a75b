#pragma once

#include <QString>
#include <QUrl>

namespace vd::data {
class Process;
}

namespace vd::viewers {

// The web page viewer without its window: the page object (Nombre and URL of its pagina_web
// row) with the session's variables put into the address, percent-encoded so that a value
// cannot change where the address leads; or an address given by a command message as it is.
class PaginaWeb {
 public:
  explicit PaginaWeb(vd::data::Process& process) : process_(process) {}

  // The functionalities of object type 12.
  static QString Funcionalidades();

  // Reads the row and makes its address; database errors reach the caller. A row that is
  // gone leaves an empty address.
  void SetActualId(int id);
  int ActualId() const { return id_; }
  void SetURL(const QString& direccion) { url_ = direccion; }
  const QString& URL() const { return url_; }
  const QString& Nombre() const { return nombre_; }
  // The address to open: as written when it names its scheme, a local file for a path, and
  // otherwise a web address ("intranet.local/x" opens http://intranet.local/x).
  static QUrl direccion(const QString& texto);

 private:
  vd::data::Process& process_;
  int id_ = 0;
  QString url_;
  QString nombre_;
};

}  // namespace vd::viewers
