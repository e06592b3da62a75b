#pragma once

#include <QString>

namespace vd::script {

// What the script host needs from the client's configuration: the document
// service behind vdCorvanMostrarDocumento and the proxy of the session. The
// client fills it from its settings and the stored access settings.
struct HostSettings {
  struct Proxy {
    bool enUso = false;
    QString servidor;
    int puerto = 0;
    QString usuario;
    QString clave;
  };

  // The customer's document service: a multipart POST answers the stored PDF.
  QString documentServiceUrl;
  Proxy proxy;

  // The stored configuration: the group "Scripts" of the client's settings
  // ("ServicioDocumentos"); an empty file name reads the user's settings.
  static HostSettings load(const QString& settingsFile = QString());
};

}  // namespace vd::script
