/*
 * Reads and writes the login choices as strings in one settings group, either in the user's
 * settings or in a given INI file. The proxy password goes to the secret store instead. read()
 * checks each numeric code against its range and falls back to the Values default. write() stores
 * numbers as decimal text and syncs before the password is written. proxyFor() reads the stored
 * values again on each call and applies them to the current proxy according to the proxy type.
 */
#include "StoredAccessSettings.h"

#include "SecretStore.h"
#include "data/RegistrySettings.h"

#include <QSettings>
#include <memory>

namespace vd::session {

const QString StoredAccessSettings::kKey = QStringLiteral("Software\\Vendimar\\Acceso");
const QString StoredAccessSettings::kProxyClaveKey = QStringLiteral("Acceso/Proxy Clave");

namespace {

const QString kTipoDeSeguridad = QStringLiteral("Tipo de Seguridad");
const QString kEspacioDeTrabajo = QStringLiteral("Espacio de trabajo");
const QString kUsuario = QStringLiteral("Usuario");
const QString kProxyTipo = QStringLiteral("Proxy Tipo");
const QString kProxyServidor = QStringLiteral("Proxy Servidor");
const QString kProxyPuerto = QStringLiteral("Proxy Puerto");
const QString kProxyUsuario = QStringLiteral("Proxy Usuario");
const QString kIdioma = QStringLiteral("Idioma");

// One settings object for all nine values: a single read or write of the file.
std::unique_ptr<QSettings> openGroup(const QString& file) {
  auto settings = file.isEmpty() ? std::make_unique<QSettings>(QStringLiteral("Vendimar"), QStringLiteral("Vendimar"))
                                 : std::make_unique<QSettings>(file, QSettings::IniFormat);
  // Every name below lives in the group RegistrySettings derives from kKey, so read and write
  // address the same entries.
  settings->beginGroup(vd::data::RegistrySettings::groupFor(StoredAccessSettings::kKey));
  return settings;
}

// Stored values are strings; anything else reads as the empty text.
QString text(const QSettings& settings, const QString& name) {
  const QVariant value = settings.value(name);
  // A missing key gives an invalid variant and so reads as "", like any non-string value.
  return value.typeId() == QMetaType::QString ? value.toString() : QString();
}

int numberOr(const QString& text, int fallback, int lowest, int highest) {
  bool ok = false;
  const int value = text.trimmed().toInt(&ok);
  // With the range 1..2: " 2 " gives 2, "3" gives the fallback, and "abc" gives the fallback.
  return ok && value >= lowest && value <= highest ? value : fallback;
}

}  // namespace

StoredAccessSettings::StoredAccessSettings(SecretStore& secrets, const QString& settingsFile)
    : FSecrets(secrets), FSettingsFile(settingsFile) {}

StoredAccessSettings::Values StoredAccessSettings::read() const {
  const auto settings = openGroup(FSettingsFile);
  Values v;
  v.tipoDeSeguridad = numberOr(text(*settings, kTipoDeSeguridad), 1, 1, 2);
  v.espacioDeTrabajo = text(*settings, kEspacioDeTrabajo);
  v.usuario = text(*settings, kUsuario);
  v.proxyTipo = numberOr(text(*settings, kProxyTipo), 2, 1, 3);
  v.proxyServidor = text(*settings, kProxyServidor);
  v.proxyPuerto = numberOr(text(*settings, kProxyPuerto), 0, 0, 65535);
  v.proxyUsuario = text(*settings, kProxyUsuario);
  // A store that cannot answer (nullopt) leaves the password empty.
  v.proxyClave = FSecrets.read(kProxyClaveKey).value_or(QString());
  const QString idioma = text(*settings, kIdioma).trimmed();
  // A blank language keeps the default from Values.
  if (!idioma.isEmpty()) v.idioma = idioma;
  return v;
}

void StoredAccessSettings::write(const Values& v) const {
  const auto settings = openGroup(FSettingsFile);
  settings->setValue(kTipoDeSeguridad, QString::number(v.tipoDeSeguridad));
  settings->setValue(kEspacioDeTrabajo, v.espacioDeTrabajo.trimmed());
  settings->setValue(kUsuario, v.usuario.trimmed());
  settings->setValue(kProxyTipo, QString::number(v.proxyTipo));
  settings->setValue(kProxyServidor, v.proxyServidor.trimmed());
  settings->setValue(kProxyPuerto, QString::number(v.proxyPuerto));
  settings->setValue(kProxyUsuario, v.proxyUsuario);
  settings->setValue(kIdioma, v.idioma);
  // Flushes the settings file before the secret store is written.
  settings->sync();
  FSecrets.write(kProxyClaveKey, v.proxyClave);
}

ProxyValues StoredAccessSettings::proxyFor(const ProxyValues& current, const SystemProxy& system) const {
  ProxyValues proxy = current;
  const Values stored = read();
  // read only yields 1, 2 or 3, so these cases cover every stored code.
  switch (stored.proxyTipo) {
    case 1: proxy.enUso = false; break;
    case 2: {
      proxy.enUso = system.enabled;
      // "host:port" gives both; a bare host leaves host and port as they were.
      QString server = system.server;
      qsizetype colon = server.indexOf(QLatin1Char(':'));
      // A bracketed address keeps its inner colons. For "[::1]:8080", colon becomes 5, giving host
      // "[::1]" and port 8080.
      if (server.startsWith(QLatin1Char('[')) && server.contains(QLatin1String("]:")))
        colon = server.indexOf(QLatin1String("]:")) + 1;
      // A bare host such as "proxy" has no colon, so the current host and port stay as they were.
      if (colon >= 0) {
        proxy.servidor = server.left(colon);
        bool ok = false;
        const int port = server.mid(colon + 1).toInt(&ok);
        // A port that is not a number, as in "host:", becomes 0.
        proxy.puerto = ok ? port : 0;
      }
      break;
    }
    case 3:
      // Only this case replaces the user and password; cases 1 and 2 keep the current ones.
      proxy.enUso = true;
      proxy.servidor = stored.proxyServidor;
      proxy.puerto = stored.proxyPuerto;
      proxy.usuario = stored.proxyUsuario;
      proxy.clave = stored.proxyClave;
      break;
  }
  return proxy;
}

}  // namespace vd::session
