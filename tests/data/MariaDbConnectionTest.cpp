// A server that stops answering, a statement a user cancels: the MariaDB connection ends
// the wait with a clear error instead of hanging the client.
#include "data/EDatabaseError.h"
#include "data/Process.h"
#include "data/RowReader.h"
#include "data/TMemDataSet.h"
#include "data/TvdQuery.h"
#include "data/mariadb/MariaDbConnection.h"
#include "support/TestEnv.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#include <QElapsedTimer>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <thread>

using namespace vd::data;

namespace {

// The user's settings of a test in a folder of its own.
class UserSettingsIn {
 public:
  // Points the user-scope native settings at a temporary folder, so each test reads and writes
  // values of its own; the destructor points them back at the standard config location. The path
  // is process-wide, so only one instance should be alive at a time, as in the loop below.
  UserSettingsIn() { QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir_.path()); }
  ~UserSettingsIn() {
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                       QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation));
  }
  // Writes under organization and application "Vendimar" and syncs at once, so a read made
  // elsewhere right after sees the value.
  void set(const QString& key, const QVariant& value) {
    QSettings settings(QStringLiteral("Vendimar"), QStringLiteral("Vendimar"));
    settings.setValue(key, value);
    settings.sync();
  }

 private:
  QTemporaryDir dir_;
};

// Returns the message of the EDatabaseError the action throws, or the marker "(sin error)" when it
// returns normally, so a failure that never came shows plainly in the assertion output.
QString messageOf(const std::function<void()>& run) {
  try {
    run();
  } catch (const EDatabaseError& e) {
    return e.message();
  }
  return QStringLiteral("(sin error)");
}

}  // namespace

// A default-constructed QVariant leaves its key unwritten, giving 10, 300 and 300 s. The text
// "600" is taken as a number, 0 is kept as no limit, and the unreadable "nada" and the negative -5
// fall back to the default.
TEST(MariaDbConnection, TimeOutsComeFromTheSettings) {
  const struct {
    QVariant conexion, lectura, escritura;
    int expected[3];
  } cases[] = {
      {{}, {}, {}, {10, 300, 300}},
      {3, 1, 2, {3, 1, 2}},
      {0, "600", -5, {0, 600, 300}},  // 0 is no limit; a negative value keeps the default
      {"nada", {}, {}, {10, 300, 300}},
  };
  // Each case gets a fresh settings folder, so values written by an earlier case cannot leak into
  // the next.
  for (const auto& c : cases) {
    UserSettingsIn settings;
    if (c.conexion.isValid()) settings.set(QStringLiteral("MariaDB/TiempoConexion"), c.conexion);
    if (c.lectura.isValid()) settings.set(QStringLiteral("MariaDB/TiempoLectura"), c.lectura);
    if (c.escritura.isValid()) settings.set(QStringLiteral("MariaDB/TiempoEscritura"), c.escritura);
    const MariaDbConnection::Tiempos t = MariaDbConnection::tiemposConfigurados();
    EXPECT_EQ(t.conexion, c.expected[0]);
    EXPECT_EQ(t.lectura, c.expected[1]);
    EXPECT_EQ(t.escritura, c.expected[2]);
  }
}

// A statement that outlasts the read time-out ends with an error that says so; a query
// that asks for no time-out waits for its result.
TEST(MariaDbConnection, AStatementThatOutlastsTheReadTimeOutFails) {
  VD_REQUIRE_MARIADB();
  UserSettingsIn settings;
  // With a 1 s read limit, sleep(20) outlasts it by far, and the message must name the setting to
  // change.
  settings.set(QStringLiteral("MariaDB/TiempoLectura"), 1);
  Process process;
  TvdQuery q(process);
  q.SetParametrosConexion(
      QStringLiteral(
          "<Parametros_conexion><Tipo_conexion>UNIDAC</Tipo_conexion><Tipo_base_datos>MYSQL</Tipo_base_datos>"
          "<Cadena_conexion>%1</Cadena_conexion></Parametros_conexion>")
          .arg(vd::test::mariaDbConnectString(vd::test::mariaDb().database).toHtmlEscaped()));
  q.SetSQL(QStringLiteral("select sleep(20) as s"));
  QElapsedTimer waited;
  waited.start();
  const QString message = messageOf([&] { q.Open(); });
  EXPECT_TRUE(message.startsWith(QStringLiteral("El servidor no respondió en 1 s"))) << message.toStdString();
  EXPECT_TRUE(message.contains(QLatin1String("MariaDB/TiempoLectura"))) << message.toStdString();
  // Under 15 s shows the wait ended near the 1 s limit and not after the server's 20 s sleep.
  EXPECT_LT(waited.elapsed(), 15000) << "the statement was waited for to its end";

  q.Close();
  // With no time-out asked for, sleep(2) runs past the 1 s limit and returns its result, 0.
  q.SetSinTiempoLimite(true);
  q.SetSQL(QStringLiteral("select sleep(2) as s"));
  q.Open();
  EXPECT_EQ(q.FieldByName(QStringLiteral("s")).AsInteger(), 0);
  // the pooled connection is shared: its time-out is back for the next query
  TvdQuery other(process);
  // Same parameters, so the query takes the pooled connection; failing again at 1 s shows the
  // lifted limit lasted only for q's statement.
  other.SetParametrosConexion(q.ParametrosConexion());
  other.SetSQL(QStringLiteral("select sleep(20) as s"));
  EXPECT_TRUE(messageOf([&] { other.Open(); }).startsWith(QStringLiteral("El servidor no respondió en 1 s")));
}

// A server that accepts the connection and then says nothing.
TEST(MariaDbConnection, ASilentServerTimesOutOnConnecting) {
  // Binding to port 0 on loopback lets the kernel pick a free port, read back by getsockname.
  // Nothing calls accept, yet the kernel completes the handshake into the backlog, so the client
  // connects and then hears no greeting.
  const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
  ASSERT_GE(listener, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), length), 0);
  ASSERT_EQ(::listen(listener, 4), 0);
  ASSERT_EQ(::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length), 0);
  const int port = ntohs(address.sin_port);

  // A 1 s connection limit; the read and write limits are left at their defaults.
  MariaDbConnection silent(
      QStringLiteral("Provider Name=mySQL;Data Source=127.0.0.1;Port=%1;User ID=u;Password=p").arg(port),
      MariaDbConnection::Tiempos{1, 300, 300});
  QElapsedTimer waited;
  waited.start();
  TMemDataSet rows;
  const QString message = messageOf([&] { silent.select(QStringLiteral("select 1"), rows); });
  ::close(listener);
  EXPECT_EQ(message,
            QStringLiteral("El servidor 127.0.0.1 no respondió en 1 s al conectar (ajuste MariaDB/TiempoConexion)"));
  EXPECT_LT(waited.elapsed(), 15000);
}

// cancelarSentencia, from another thread, ends a statement the server is running, whichever
// way the statement was started; the connection serves the next statement.
TEST(MariaDbConnection, CancelarSentenciaEndsTheRunningStatement) {
  VD_REQUIRE_MARIADB();
  MariaDbConnection c(vd::test::mariaDbConnectString(vd::test::mariaDb().database));
  // A second connection polls the server's process list, since c is busy with the statement being
  // cancelled.
  MariaDbConnection watcher(vd::test::mariaDbConnectString(vd::test::mariaDb().database));
  EXPECT_FALSE(c.cancelarSentencia()) << "nothing runs yet";

  // The three ways of starting a statement; each must be cancellable and leave c usable.
  const struct {
    const char* way;
    std::function<void(MariaDbConnection&, const QString&)> run;
  } ways[] = {
      {"select",
       [](MariaDbConnection& m, const QString& sql) {
         TMemDataSet rows;
         m.select(sql, rows);
       }},
      {"execute", [](MariaDbConnection& m, const QString& sql) { m.execute(sql); }},
      {"read",
       [](MariaDbConnection& m, const QString& sql) {
         auto rows = m.read(sql);
         while (rows->next()) {
         }
       }},
  };
  for (const auto& w : ways) {
    SCOPED_TRACE(w.way);
    // A tag per way makes the process-list query match only this way's statement.
    const QString tag = QStringLiteral("cancelar_%1").arg(QLatin1String(w.way));
    QString message;
    std::thread runner(
        [&] { message = messageOf([&] { w.run(c, QStringLiteral("select sleep(30) as %1").arg(tag)); }); });
    // The server runs it once it lists it among its processes.
    bool listed = false;
    // Up to 500 polls 20 ms apart, about 10 s, before giving up on seeing the statement run.
    for (int i = 0; i < 500 && !listed; ++i) {
      TMemDataSet p;
      watcher.select(QStringLiteral("select count(*) as n from information_schema.processlist where info like "
                                    "'select sleep(30) as %1'")
                         .arg(tag),
                     p);
      listed = p.FieldByName(QStringLiteral("n")).AsInteger() > 0;
      if (!listed) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_TRUE(listed);
    EXPECT_TRUE(c.sentenciaEnCurso());
    QElapsedTimer waited;
    waited.start();
    // True because a statement is running; before anything ran it gave false.
    EXPECT_TRUE(c.cancelarSentencia());
    runner.join();
    EXPECT_EQ(message, QStringLiteral("La sentencia fue cancelada"));
    EXPECT_LT(waited.elapsed(), 10000);
    EXPECT_FALSE(c.sentenciaEnCurso());

    // The connection that was cancelled serves the next statement.
    TMemDataSet next;
    c.select(QStringLiteral("select 7 as n"), next);
    EXPECT_EQ(next.FieldByName(QStringLiteral("n")).AsInteger(), 7);
  }
}
