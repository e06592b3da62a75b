/*
 * Checks StoredAccessSettings, which keeps login and proxy choices as strings under [Acceso] in an
 * INI file while the proxy password goes to a SecretStore. Also checks SystemProxy reading the
 * proxy variables, and SessionSecretStore keeping a secret in memory once its keyring fails.
 * MemorySecretStore stands where a working store is needed; AbsentKeyring counts calls to show
 * that a failed keyring is not asked again.
 */
#include "session/MemorySecretStore.h"
#include "session/SessionSecretStore.h"
#include "session/StoredAccessSettings.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QProcessEnvironment>
#include <QSettings>
#include <QTemporaryDir>

using namespace vd::session;

namespace {

// A keyring that is not there: every call fails, and the calls are counted.
class AbsentKeyring : public SecretStore {
 public:
  // Every read and write adds one, so a test can tell whether the keyring was asked at all.
  int calls = 0;
  std::optional<QString> read(const QString&) override {
    ++calls;
    return std::nullopt;
  }
  bool write(const QString&, const QString&) override {
    ++calls;
    return false;
  }
};

// Gives an empty string when the file cannot be opened.
QString fileText(const QString& name) {
  QFile f(name);
  return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

}  // namespace

// With no file yet: security type 1, proxy mode 2, port 0, empty workspace and user, and language
// Español.
TEST(StoredAccessSettings, FirstStartGivesTheDefaults) {
  QTemporaryDir dir;
  MemorySecretStore secrets;
  const auto v = StoredAccessSettings(secrets, dir.filePath(QStringLiteral("s.ini"))).read();
  EXPECT_EQ(v.tipoDeSeguridad, 1);
  EXPECT_EQ(v.proxyTipo, 2);
  EXPECT_EQ(v.proxyPuerto, 0);
  EXPECT_TRUE(v.espacioDeTrabajo.isEmpty());
  EXPECT_TRUE(v.usuario.isEmpty());
  EXPECT_EQ(v.idioma, QStringLiteral("Español"));
}

// Text values come back trimmed and the proxy password comes back through the store. The file
// holds neither its value nor its key, which QSettings would write as Proxy%20Clave.
TEST(StoredAccessSettings, RoundTripKeepsTheProxyPasswordOutOfTheSettingsFile) {
  QTemporaryDir dir;
  const QString file = dir.filePath(QStringLiteral("s.ini"));
  MemorySecretStore secrets;
  StoredAccessSettings settings(secrets, file);
  StoredAccessSettings::Values v;
  v.tipoDeSeguridad = 2;
  v.espacioDeTrabajo = QStringLiteral("  DEMO ");
  v.usuario = QStringLiteral(" ventas ");
  v.proxyTipo = 3;
  v.proxyServidor = QStringLiteral(" proxy.local ");
  v.proxyPuerto = 3128;
  v.proxyUsuario = QStringLiteral("pu");
  v.proxyClave = QStringLiteral("s3cr3t-proxy");
  v.idioma = QStringLiteral("Português");
  settings.write(v);

  const auto back = settings.read();
  EXPECT_EQ(back.tipoDeSeguridad, 2);
  EXPECT_EQ(back.espacioDeTrabajo, QStringLiteral("DEMO"));
  EXPECT_EQ(back.usuario, QStringLiteral("ventas"));
  EXPECT_EQ(back.proxyTipo, 3);
  EXPECT_EQ(back.proxyServidor, QStringLiteral("proxy.local"));
  EXPECT_EQ(back.proxyPuerto, 3128);
  EXPECT_EQ(back.proxyUsuario, QStringLiteral("pu"));
  EXPECT_EQ(back.proxyClave, QStringLiteral("s3cr3t-proxy"));
  EXPECT_EQ(back.idioma, QStringLiteral("Português"));

  const QString text = fileText(file);
  EXPECT_TRUE(text.contains(QLatin1String("[Acceso]"))) << text.toStdString();
  EXPECT_FALSE(text.contains(QLatin1String("s3cr3t-proxy"))) << text.toStdString();
  EXPECT_FALSE(text.contains(QLatin1String("Proxy%20Clave"))) << text.toStdString();
  // Every value is a string, as the other tools that read these settings expect.
  QSettings raw(file, QSettings::IniFormat);
  // The port is written as text, not as a number.
  EXPECT_EQ(raw.value(QStringLiteral("Acceso/Proxy Puerto")).typeId(), QMetaType::QString);
}

// ' 2 ' trims to 2; text that is not a number gives the default. Proxy mode 9 is not one of modes
// 1 to 3 and falls back to 2, and a negative port falls back to 0.
TEST(StoredAccessSettings, ValuesThatAreNotNumbersReadAsDefaults) {
  const struct {
    const char* tipo;
    const char* proxyTipo;
    const char* puerto;
    int expectTipo, expectProxyTipo, expectPuerto;
  } cases[] = {
      {"2", "1", "8080", 2, 1, 8080},
      {"dos", "x", "80a", 1, 2, 0},
      {"", "", "", 1, 2, 0},
      {" 2 ", "9", "-1", 2, 2, 0},
  };
  for (const auto& c : cases) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("s.ini"));
    {
      QSettings raw(file, QSettings::IniFormat);
      raw.setValue(QStringLiteral("Acceso/Tipo de Seguridad"), QString::fromUtf8(c.tipo));
      raw.setValue(QStringLiteral("Acceso/Proxy Tipo"), QString::fromUtf8(c.proxyTipo));
      raw.setValue(QStringLiteral("Acceso/Proxy Puerto"), QString::fromUtf8(c.puerto));
      // A language of only blanks reads as Español.
      raw.setValue(QStringLiteral("Acceso/Idioma"), QStringLiteral("   "));
    }
    MemorySecretStore secrets;
    const auto v = StoredAccessSettings(secrets, file).read();
    EXPECT_EQ(v.tipoDeSeguridad, c.expectTipo) << c.tipo;
    EXPECT_EQ(v.proxyTipo, c.expectProxyTipo) << c.proxyTipo;
    EXPECT_EQ(v.proxyPuerto, c.expectPuerto) << c.puerto;
    EXPECT_EQ(v.idioma, QStringLiteral("Español"));
  }
}

// Mode 1 turns the proxy off and keeps the earlier values. Mode 2 takes host and port from the
// system proxy, also when it is off: brackets keep '[::1]' whole, a port that is not a number
// becomes 0, and without a colon nothing changes. Mode 3 uses the stored values; the user and
// password change only there.
TEST(StoredAccessSettings, ProxyValuesFollowTheStoredMode) {
  ProxyValues before;
  before.enUso = true;
  before.servidor = QStringLiteral("antes");
  before.puerto = 1;
  before.usuario = QStringLiteral("u0");
  before.clave = QStringLiteral("c0");
  const struct {
    const char* name;
    int mode;
    SystemProxy system;
    bool enUso;
    const char* servidor;
    int puerto;
    const char* usuario;
  } cases[] = {
      {"no proxy leaves the rest", 1, {true, QStringLiteral("h:1")}, false, "antes", 1, "u0"},
      {"system host and port", 2, {true, QStringLiteral("proxy.example:8080")}, true, "proxy.example", 8080, "u0"},
      {"system port not a number", 2, {true, QStringLiteral("proxy.example:http")}, true, "proxy.example", 0, "u0"},
      {"system without colon keeps host and port", 2, {true, QStringLiteral("proxy.example")}, true, "antes", 1, "u0"},
      {"system proxy off", 2, {false, QStringLiteral("proxy.example:8080")}, false, "proxy.example", 8080, "u0"},
      {"bracketed address", 2, {true, QStringLiteral("[::1]:3128")}, true, "[::1]", 3128, "u0"},
      {"stored values", 3, {true, QStringLiteral("h:1")}, true, "guardado", 3128, "pu"},
  };
  for (const auto& c : cases) {
    QTemporaryDir dir;
    MemorySecretStore secrets;
    StoredAccessSettings settings(secrets, dir.filePath(QStringLiteral("s.ini")));
    StoredAccessSettings::Values v;
    v.proxyTipo = c.mode;
    v.proxyServidor = QStringLiteral("guardado");
    v.proxyPuerto = 3128;
    v.proxyUsuario = QStringLiteral("pu");
    v.proxyClave = QStringLiteral("pc");
    settings.write(v);
    const ProxyValues p = settings.proxyFor(before, c.system);
    EXPECT_EQ(p.enUso, c.enUso) << c.name;
    EXPECT_EQ(p.servidor, QString::fromUtf8(c.servidor)) << c.name;
    EXPECT_EQ(p.puerto, c.puerto) << c.name;
    EXPECT_EQ(p.usuario, QString::fromUtf8(c.usuario)) << c.name;
    EXPECT_EQ(p.clave, QString::fromUtf8(c.mode == 3 ? "pc" : "c0")) << c.name;
  }
}

// Scheme, credentials and trailing slash are cut to host:port, and the upper-case name is read
// too. A blank value or no_proxy alone gives no proxy, and with both set https_proxy wins.
TEST(SystemProxy, ReadsTheProxyVariables) {
  const struct {
    const char* variable;
    const char* value;
    bool enabled;
    const char* server;
  } cases[] = {
      {"https_proxy", "http://proxy.local:3128/", true, "proxy.local:3128"},
      {"HTTP_PROXY", "http://user:pw@proxy.local:8080", true, "proxy.local:8080"},
      {"http_proxy", "proxy.local", true, "proxy.local"},
      {"http_proxy", "   ", false, ""},
      {"no_proxy", "localhost", false, ""},
  };
  for (const auto& c : cases) {
    QProcessEnvironment env;
    env.insert(QString::fromUtf8(c.variable), QString::fromUtf8(c.value));
    const SystemProxy s = SystemProxy::fromEnvironment(env);
    EXPECT_EQ(s.enabled, c.enabled) << c.variable << "=" << c.value;
    EXPECT_EQ(s.server, QString::fromUtf8(c.server)) << c.variable << "=" << c.value;
  }
  QProcessEnvironment both;
  both.insert(QStringLiteral("http_proxy"), QStringLiteral("http://plain:80"));
  both.insert(QStringLiteral("https_proxy"), QStringLiteral("http://secure:443"));
  EXPECT_EQ(SystemProxy::fromEnvironment(both).server, QStringLiteral("secure:443"));
}

// Once the keyring fails, the store keeps the secret in memory for its own lifetime and stops
// calling the keyring. A new store finds nothing, and the file never holds the secret.
TEST(SessionSecretStore, WithoutKeyringTheSecretLastsOnlyForTheSession) {
  QTemporaryDir dir;
  const QString file = dir.filePath(QStringLiteral("s.ini"));
  AbsentKeyring keyring;
  {
    SessionSecretStore secrets(&keyring);
    StoredAccessSettings settings(secrets, file);
    StoredAccessSettings::Values v;
    v.proxyClave = QStringLiteral("solo-esta-vez");
    settings.write(v);
    EXPECT_FALSE(secrets.keyringAnswers());
    EXPECT_EQ(settings.read().proxyClave, QStringLiteral("solo-esta-vez"));
    // Calls counted after the first failure; the later read and write must not add any.
    const int callsAfterFailure = keyring.calls;
    settings.read();
    settings.write(v);
    EXPECT_EQ(keyring.calls, callsAfterFailure) << "a keyring that failed once is not waited for again";
  }
  SessionSecretStore nextRun(&keyring);
  EXPECT_TRUE(StoredAccessSettings(nextRun, file).read().proxyClave.isEmpty());
  EXPECT_FALSE(fileText(file).contains(QLatin1String("solo-esta-vez")));
}

// With a keyring that answers, the secret survives into a new SessionSecretStore. Writing default
// Values, whose password is empty, clears the keyring entry.
TEST(SessionSecretStore, WithKeyringTheSecretOutlivesTheRun) {
  QTemporaryDir dir;
  const QString file = dir.filePath(QStringLiteral("s.ini"));
  MemorySecretStore keyring;  // stands for a keyring that answers
  {
    SessionSecretStore secrets(&keyring);
    StoredAccessSettings::Values v;
    v.proxyClave = QStringLiteral("guardada");
    StoredAccessSettings(secrets, file).write(v);
    EXPECT_TRUE(secrets.keyringAnswers());
  }
  SessionSecretStore nextRun(&keyring);
  EXPECT_EQ(StoredAccessSettings(nextRun, file).read().proxyClave, QStringLiteral("guardada"));
  // Clearing the password removes it from the keyring as well.
  StoredAccessSettings(nextRun, file).write(StoredAccessSettings::Values{});
  EXPECT_EQ(keyring.read(StoredAccessSettings::kProxyClaveKey), QString());
}
