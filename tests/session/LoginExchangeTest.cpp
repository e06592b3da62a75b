/*
 * Drives LoginExchange against workspaces from a workspace table. Each attempt gets a fresh
 * Process whose session starts empty, runs the exchange and checks four things: the outcome, the
 * session's user id and workspace name, and the messages sent through CallBackPrincipal. The same
 * attempts run on a SQLite demo workspace and, when a MariaDB server is configured, on a copy
 * loaded there under a throwaway prefix. Failed attempts must leave the session record empty.
 */
#include "data/Process.h"
#include "data/TvdQuery.h"
#include "session/DemoWorkspace.h"
#include "session/LoginExchange.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>
#include <QTemporaryDir>

using namespace vd::session;
using vd::data::Process;

namespace {

const QString kSeed = QStringLiteral(VD_SOURCE_DIR "/demo");

// DEMO/DEMO_QA and ALDEBRA-CHILE/ALDEBRA_CHILE_QA share the given connection record, while ROTO
// points at a database file that does not exist, which is what gives the Exception outcome.
QString tableXml(const QString& record) {
  return QStringLiteral(
             "<Espacios_de_trabajo>"
             "<Espacio><Nombres>DEMO;DEMO_QA</Nombres><Demo>sqlite</Demo>%1</Espacio>"
             "<Espacio><Nombres>ALDEBRA-CHILE;ALDEBRA_CHILE_QA</Nombres>%1</Espacio>"
             "<Espacio><Nombres>ROTO</Nombres><Parametros_conexion><Tipo_conexion>UNIDAC</Tipo_conexion>"
             "<Cadena_conexion>Provider Name=sqlite;Database=${DEMO_DIR}/no-existe.db</Cadena_conexion>"
             "</Parametros_conexion></Espacio>"
             "</Espacios_de_trabajo>")
      .arg(record);
}

// Expected results of one attempt; failures expect user id 0 and an empty workspace.
struct Attempt {
  const char* name;
  LoginRequest request;
  LoginExchange::Outcome outcome;
  int userId;
  QString workspace;
};

LoginRequest password(const QString& ws, const QString& user, const QString& pass) {
  LoginRequest r;
  r.workspace = ws;
  r.user = user;
  r.password = pass;
  r.language = QStringLiteral("Español");
  return r;
}

// Security type 2; the password set here must not matter, as the domain account attempt shows.
LoginRequest domain(const QString& ws, const QString& domainUser) {
  LoginRequest r;
  r.securityType = 2;
  r.workspace = ws;
  r.domainUser = domainUser;
  r.password = QStringLiteral("ignored");
  return r;
}

void runAttempts(const WorkspaceTable& table, const QString& demoDir) {
  using O = LoginExchange::Outcome;
  // Workspace names match without case and the session keeps the name as the table spells it; '
  // ventas ' still logs in ventas, so the password is trimmed, while 'Admin' fails, so case
  // counts. A user name holding quotes must get UserError rather than a login.
  const Attempt attempts[] = {
      {"lower-case workspace", password(QStringLiteral("demo"), QStringLiteral("admin"), QStringLiteral("admin")),
       O::Accepted, 1, QStringLiteral("DEMO")},
      {"second name of the entry",
       password(QStringLiteral("Demo_Qa"), QStringLiteral("ventas"), QStringLiteral(" ventas ")), O::Accepted, 2,
       QStringLiteral("DEMO_QA")},
      {"inactive user still logs in",
       password(QStringLiteral("DEMO"), QStringLiteral("inactivo"), QStringLiteral("inactivo")), O::Accepted, 4,
       QStringLiteral("DEMO")},
      {"domain account ignores the password", domain(QStringLiteral("DEMO"), QStringLiteral("consulta")), O::Accepted,
       3, QStringLiteral("DEMO")},
      {"wrong password", password(QStringLiteral("DEMO"), QStringLiteral("admin"), QStringLiteral("Admin")),
       O::UserError, 0, QString()},
      {"unknown workspace", password(QStringLiteral("NADA"), QStringLiteral("admin"), QStringLiteral("admin")),
       O::UserError, 0, QString()},
      {"quote in the user name",
       password(QStringLiteral("DEMO"), QStringLiteral("x' or '1'='1"), QStringLiteral("x' or '1'='1")), O::UserError,
       0, QString()},
      {"database error", password(QStringLiteral("ROTO"), QStringLiteral("admin"), QStringLiteral("admin")),
       O::Exception, 0, QString()},
  };
  for (const Attempt& a : attempts) {
    Process process;
    // Starts at 0 so a failed attempt can be seen to leave it untouched.
    process.session.userId = 0;
    QStringList messages;
    LoginExchange exchange(process, table, kSeed, demoDir);
    exchange.CallBackPrincipal = [&messages](const QString& m) { messages << m; };
    const auto result = exchange.run(a.request);
    EXPECT_EQ(result.outcome, a.outcome) << a.name << ": " << result.message.toStdString();
    EXPECT_EQ(process.session.userId, a.userId) << a.name;
    EXPECT_EQ(process.session.workspace, a.workspace) << a.name;
    if (a.outcome == O::Accepted) {
      // An accepted login sends exactly one message, asking for permissions to be loaded.
      EXPECT_EQ(messages, QStringList{QStringLiteral("accion=CargarPermisos;")}) << a.name;
      EXPECT_FALSE(process.session.userName.isEmpty()) << a.name;
    } else {
      EXPECT_TRUE(messages.isEmpty()) << a.name;
      EXPECT_TRUE(process.session.record.isEmpty()) << a.name << ": a failed attempt leaves the session as it was";
    }
    if (a.outcome == O::UserError) {
      EXPECT_EQ(result.message, QStringLiteral("Error de usuario")) << a.name;
    }
    if (a.outcome == O::Exception) {
      EXPECT_TRUE(result.message.startsWith(QLatin1String("Excepcion: "))) << a.name;
    }
  }
}

}  // namespace

// There is no ensureSqlite call here, yet the attempts expect acceptance, so the exchange must
// build the demo database from kSeed in demoDir on its own.
TEST(LoginExchange, DemoWorkspaceOnSqlite) {
  QTemporaryDir dir;
  const auto table = WorkspaceTable::fromText(
      tableXml(QStringLiteral(
          "<Parametros_conexion><Tipo_conexion>UNIDAC</Tipo_conexion><Tipo_base_datos>SQLITE</Tipo_base_datos>"
          "<Cadena_conexion>Provider Name=sqlite;Database=${DEMO_DIR}/metadatos.db</Cadena_conexion>"
          "<Prefijo_tablas>mn_</Prefijo_tablas></Parametros_conexion>")),
      dir.path());
  runAttempts(table, dir.path());
}

// ALDEBRA-CHILE entries also fill the session's position and CRM employee id.
TEST(LoginExchange, AldebraWorkspacesReadPositionAndCrmEmployee) {
  QTemporaryDir dir;
  DemoWorkspace(kSeed).ensureSqlite(dir.path());
  const auto table = WorkspaceTable::fromText(
      tableXml(QStringLiteral(
          "<Parametros_conexion><Tipo_conexion>UNIDAC</Tipo_conexion><Tipo_base_datos>SQLITE</Tipo_base_datos>"
          "<Cadena_conexion>Provider Name=sqlite;Database=${DEMO_DIR}/metadatos.db</Cadena_conexion>"
          "<Prefijo_tablas>mn_</Prefijo_tablas></Parametros_conexion>")),
      dir.path());
  Process process;
  LoginExchange exchange(process, table, kSeed, dir.path());
  ASSERT_EQ(exchange.run(password(QStringLiteral("aldebra-chile"), QStringLiteral("ventas"), QStringLiteral("ventas")))
                .outcome,
            LoginExchange::Outcome::Accepted);
  EXPECT_EQ(process.session.workspace, QStringLiteral("ALDEBRA-CHILE"));
  EXPECT_FALSE(process.session.position.isEmpty());
  EXPECT_NE(process.session.crmEmployeeId, 0);
}

// Skipped when no MariaDB server is set up. The time-based prefix keeps the databases of separate
// runs apart.
TEST(LoginExchange, DemoWorkspaceOnMariaDb) {
  VD_REQUIRE_MARIADB();
  const auto& s = vd::test::mariaDb();
  const QString server = QStringLiteral("Provider Name=mySQL;Data Source=%1;Port=%2;User ID=%3;Password=%4")
                             .arg(s.host)
                             .arg(s.port)
                             .arg(s.user, s.password);
  // The modulus keeps the number at most eight digits, so prefixed database names stay short.
  const QString prefix = QStringLiteral("t%1_").arg(QDateTime::currentMSecsSinceEpoch() % 100000000);
  DemoWorkspace(kSeed).loadMariaDb(server, prefix);
  const QString record =
      DemoWorkspace::mariaDbRecord(server, prefix + QStringLiteral("metadatos"), QStringLiteral("mn_"));
  QString xml = tableXml(record);
  xml.replace(QLatin1String("<Demo>sqlite</Demo>"), QString());
  QTemporaryDir dir;
  runAttempts(WorkspaceTable::fromText(xml, dir.path()), dir.path());
  // EXPECT failures do not leave the test early, so the three prefixed databases are dropped even
  // when attempts fail.
  for (const char* db : {"metadatos", "usuarios", "negocio"}) vd::test::dropMariaDbDatabase(prefix + QLatin1String(db));
}

// ODBC is not a known connection type, and deleting row 2 of mn_origen_dato takes away the users
// source. Each case must end as Exception with a message naming its cause.
TEST(LoginExchange, AnUnknownConnectionTypeOrAMissingUsersSourceIsSaidAsSuch) {
  QTemporaryDir dir;
  DemoWorkspace(kSeed).ensureSqlite(dir.path());
  const auto table = WorkspaceTable::fromText(
      QStringLiteral("<Espacios_de_trabajo>"
                     "<Espacio><Nombres>RARO</Nombres><Parametros_conexion><Tipo_conexion>ODBC</Tipo_conexion>"
                     "</Parametros_conexion></Espacio>"
                     "<Espacio><Nombres>SINUSUARIOS</Nombres><Parametros_conexion><Tipo_conexion>UNIDAC</Tipo_conexion>"
                     "<Tipo_base_datos>SQLITE</Tipo_base_datos><Cadena_conexion>Provider Name=sqlite;Database="
                     "${DEMO_DIR}/metadatos.db</Cadena_conexion><Prefijo_tablas>mn_</Prefijo_tablas>"
                     "</Parametros_conexion></Espacio></Espacios_de_trabajo>"),
      dir.path());
  {
    // Runs in its own block, so the admin Process and query are gone before the attempts start.
    Process admin;
    vd::data::TvdQuery drop(admin);
    drop.SetParametrosConexion(table.find(QStringLiteral("SINUSUARIOS"))->record);
    drop.SetSQL(QStringLiteral("delete from mn_origen_dato where Id = 2"));
    drop.ExecSQL();
  }
  const struct {
    const char* workspace;
    const char* says;
  } cases[] = {{"raro", "tipo de conexión desconocido: 'ODBC'"}, {"sinusuarios", "origen de datos 2"}};
  for (const auto& c : cases) {
    Process process;
    LoginExchange exchange(process, table, kSeed, dir.path());
    const auto result =
        exchange.run(password(QString::fromLatin1(c.workspace), QStringLiteral("admin"), QStringLiteral("admin")));
    EXPECT_EQ(result.outcome, LoginExchange::Outcome::Exception) << c.workspace;
    EXPECT_TRUE(result.message.contains(QString::fromUtf8(c.says))) << result.message.toStdString();
    EXPECT_TRUE(process.session.record.isEmpty()) << "a failed attempt leaves the session as it was";
  }
}
