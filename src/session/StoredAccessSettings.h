#pragma once

#include "ProxyValues.h"
#include "SystemProxy.h"

#include <QString>

namespace vd::session {

class SecretStore;

// The login choices kept per user between runs under "Software\Vendimar\Acceso" (the
// settings group "Acceso"), every value a string. The proxy password is not kept there:
// it goes to the secret store. The user's own password is never kept.
class StoredAccessSettings {
 public:
  struct Values {
    int tipoDeSeguridad = 1;
    QString espacioDeTrabajo;
    QString usuario;
    int proxyTipo = 2;  // 1 no proxy, 2 the system's proxy, 3 the settings below
    QString proxyServidor;
    int proxyPuerto = 0;
    QString proxyUsuario;
    QString proxyClave;
    QString idioma = QStringLiteral("Español");
  };

  static const QString kKey;            // "Software\Vendimar\Acceso"
  static const QString kProxyClaveKey;  // the proxy password's name in the secret store

  // An empty file name uses the user's settings; tests give an INI file of their own.
  explicit StoredAccessSettings(SecretStore& secrets, const QString& settingsFile = QString());

  // Missing values, numbers that are not numbers and codes out of range read as the
  // defaults of Values.
  Values read() const;
  // Writes the nine values; workspace, user and proxy host trimmed.
  void write(const Values& values) const;

  // The proxy every request uses, from what is stored now:
  //   1: off, the rest left as it was;
  //   2: on when the system names a proxy; its host and port when it says "host:port";
  //   3: on, with the stored host, port, user and password.
  ProxyValues proxyFor(const ProxyValues& current, const SystemProxy& system) const;

  const QString& settingsFile() const { return FSettingsFile; }

 private:
  SecretStore& FSecrets;
  QString FSettingsFile;
};

}  // namespace vd::session
