// The client's HTTP back-end against a real vdtunnel process on loopback: what a query through
// the tunnel gives, on SQLite and MariaDB, and what it says when the tunnel refuses, breaks
// or is reached through TLS or a proxy.
#include "data/CargaPorPartes.h"
#include "data/EDatabaseError.h"
#include "data/Process.h"
#include "data/TvdQuery.h"
#include "data/sqlite/SqliteConnection.h"
#include "support/LoopbackPort.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <atomic>
#include <thread>

using vd::data::EDatabaseError;
using vd::data::Process;
using vd::data::TvdQuery;

namespace {

// A vdtunnel process serving a SQLite file made for the test (target "ventas", read-write,
// and "consulta", read-only, on the same file) and whatever targets a test adds.
class Tunel {
 public:
  // Ana's row has text with CRLF, a semicolon and a trailing backslash, plus a four-byte blob;
  // Luis's row leaves every other column null. Escaping and nulls both have to cross the tunnel.
  explicit Tunel(const QString& servidorExtra = {}, const QString& destinosExtra = {}) {
    archivo_ = dir_.filePath(QStringLiteral("ventas.db"));
    vd::data::SqliteConnection c(
        QStringLiteral("Provider Name=sqlite;Database=%1;Force Create Database=True").arg(archivo_));
    c.execute(
        QStringLiteral("create table cliente (Id integer primary key autoincrement, Nombre varchar(60), "
                       "Nota text, Saldo double, Alta date, Visita datetime, Foto blob)"));
    c.execute(
        QStringLiteral("insert into cliente (Nombre, Nota, Saldo, Alta, Visita, Foto) values "
                       "('Ana', 'línea 1\r\nlínea 2; fin\\', 1500.25, '2024-03-05', '2024-03-05 09:30:00', "
                       "x'00ff3b5c'), ('Luis', null, null, null, null, null)"));
    // The port was free a moment ago, and vdtunnel binds it once started.
    puerto_ = vd::test::freeLoopbackPort();
    config_ = dir_.filePath(QStringLiteral("vdtunnel.conf"));
    QFile f(config_);
    f.open(QIODevice::WriteOnly);
    // arg(puerto_) fills %1 and the four-argument call fills %2 to %5; servidorExtra lands in the
    // [servidor] section, destinosExtra after the last target, and both targets use the same file
    // through %4.
    f.write(QStringLiteral("[servidor]\npuerto = %1\nruta = /tunel\ntoken = secreto-del-tunel-1\nregistro = %2\n%3\n"
                           "[destino ventas]\nservidor = local\npuerto = 0\nnombre_base = ventas\n"
                           "cadena_conexion = Provider Name=sqlite;Database=%4\n\n"
                           "[destino consulta]\nservidor = local\npuerto = 0\nnombre_base = consulta\n"
                           "cadena_conexion = Provider Name=sqlite;Database=%4\nsolo_lectura = si\n%5\n")
                .arg(puerto_)
                .arg(dir_.filePath(QStringLiteral("acceso.log")), servidorExtra, archivo_, destinosExtra)
                .toUtf8());
    f.close();
    // The tunnel's output goes to the test's own console.
    proceso_.setProcessChannelMode(QProcess::ForwardedChannels);
    proceso_.start(QStringLiteral(VD_BINARY_DIR "/bin/vdtunnel"), {QStringLiteral("--config"), config_});
    // Waits up to 100 × 50 ms = 5 s for the port to answer; the constructor never fails by itself,
    // so each test asserts listo().
    for (int i = 0; i < 100 && !vd::test::loopbackListens(puerto_); ++i) QThread::msleep(50);
  }
  // The body kills the process before the members go, and dir_ is destroyed last.
  ~Tunel() {
    proceso_.kill();
    proceso_.waitForFinished(5000);
  }

  bool listo() const { return vd::test::loopbackListens(puerto_); }
  // Ends the tunnel in the middle of a test to see how a client takes a lost server.
  void matar() {
    proceso_.kill();
    proceso_.waitForFinished(5000);
  }
  QString url(const char* esquema = "http") const {
    return QStringLiteral("%1://127.0.0.1:%2/tunel").arg(QLatin1String(esquema)).arg(puerto_);
  }
  // A connection record of the tunnel's database, with the given extra keys.
  QString registro(const QString& base, const QString& extra = QStringLiteral("Token=secreto-del-tunel-1")) const {
    // The default extra carries the right token; a test passes another token, or an empty text to
    // send none. Servidor=local and Nombre_base match a target's servidor and nombre_base keys in
    // the config.
    return QStringLiteral(
               "<Parametros_conexion><Tipo_conexion>HTTP</Tipo_conexion><Tipo_base_datos>SQLITE</Tipo_base_datos>"
               "<Cadena_conexion>URL=%1;Servidor=local;Puerto=0;Nombre_base=%2;%3</Cadena_conexion>"
               "</Parametros_conexion>")
        .arg(url(), base, extra);
  }
  // Rereads the whole log on every call; if the file cannot be opened, the answer is empty.
  QString acceso() const {
    QFile f(dir_.filePath(QStringLiteral("acceso.log")));
    f.open(QIODevice::ReadOnly);
    return QString::fromUtf8(f.readAll());
  }
  QString ruta(const char* nombre) const { return dir_.filePath(QLatin1String(nombre)); }
  const QString& archivo() const { return archivo_; }
  int puerto() const { return puerto_; }

 private:
  QTemporaryDir dir_;
  QString archivo_, config_;
  int puerto_ = 0;
  QProcess proceso_;
};

// Answers a fixed text when nothing was raised, so a failing check shows that no error came.
QString mensajeDe(const std::function<void()>& accion) {
  try {
    accion();
  } catch (const EDatabaseError& e) {
    return e.message();
  }
  return QStringLiteral("(sin error)");
}

}  // namespace

TEST(TunnelClient, SelectsInsertsAndUpdatesGoThroughTheTunnel) {
  Tunel tunel;
  ASSERT_TRUE(tunel.listo());
  Process process;
  TvdQuery q(process);
  q.SetParametrosConexion(tunel.registro(QStringLiteral("ventas")));
  // CRLF line ends inside the statement also go through.
  q.SetSQL(QStringLiteral("select Id, Nombre, Nota, Saldo, Alta, Visita, Foto\r\nfrom cliente\r\norder by Id"));
  q.Open();
  ASSERT_EQ(q.RecordCount(), 2);
  EXPECT_EQ(q.FieldByName(QStringLiteral("Nombre")).AsString(), QStringLiteral("Ana"));
  EXPECT_EQ(q.FieldByName(QStringLiteral("Nota")).AsString(), QStringLiteral("línea 1\r\nlínea 2; fin\\"));
  EXPECT_EQ(q.FieldByName(QStringLiteral("Saldo")).AsFloat(), 1500.25);
  // A date column comes back as midnight of that day.
  EXPECT_EQ(q.FieldByName(QStringLiteral("Alta")).AsDateTime(), QDateTime(QDate(2024, 3, 5), QTime()));
  EXPECT_EQ(q.FieldByName(QStringLiteral("Visita")).AsDateTime(), QDateTime(QDate(2024, 3, 5), QTime(9, 30)));
  // x'00ff3b5c' comes back as the same four bytes, including the zero byte, the semicolon and the
  // backslash.
  EXPECT_EQ(q.FieldByName(QStringLiteral("Foto")).Value().toByteArray(), QByteArray("\x00\xff;\\", 4));
  // The second row is Luis's, whose nullable columns are all null.
  q.Next();
  for (const char* campo : {"Nota", "Saldo", "Alta", "Visita", "Foto"})
    EXPECT_TRUE(q.FieldByName(QLatin1String(campo)).IsNull()) << campo;
  EXPECT_TRUE(q.MensajeError().isEmpty());

  // The facade's insert answers the tunnel's inserted key; its update goes by the filter.
  q.Close();
  // After Close, a table name and fields describe a write instead of a statement.
  q.SetTableName(QStringLiteral("cliente"));
  q.AddField(QStringLiteral("Nombre"), QStringLiteral("O'Higgins"));
  q.AddField(QStringLiteral("Alta"), QDateTime(QDate(2025, 1, 31), QTime()));
  q.Insert();
  // Two rows existed, so the third row's autoincrement key is 3.
  EXPECT_EQ(q.LlaveInsertada(), 3);
  q.Close();
  q.SetTableName(QStringLiteral("cliente"));
  q.AddField(QStringLiteral("Nota"), QStringLiteral("uno\r\ndos"));
  q.AddFilter(QStringLiteral("Id"), qint32(3));
  q.Update();
  q.Close();
  q.SetSQL(QStringLiteral("select Nombre, Nota from cliente where Id = 3"));
  q.Open();
  EXPECT_EQ(q.FieldByName(QStringLiteral("Nombre")).AsString(), QStringLiteral("O'Higgins"));
  EXPECT_EQ(q.FieldByName(QStringLiteral("Nota")).AsString(), QStringLiteral("uno\r\ndos"));

  // Process counts the bytes both ways for every query of the session.
  EXPECT_GT(process.trafico.enviados.load(), 0);
  EXPECT_GT(process.trafico.recibidos.load(), 0);
  // The access log has a line per request, without the statement or the token.
  // A line is written once its reply has gone out: the last one may come a moment later.
  QString acceso = tunel.acceso();
  // Waits up to 100 × 20 ms = 2 s for the four requests above (select, insert, update, select) to
  // be logged.
  for (int i = 0; i < 100 && acceso.count(QLatin1Char('\n')) < 4; ++i) {
    QThread::msleep(20);
    acceso = tunel.acceso();
  }
  EXPECT_GE(acceso.count(QLatin1Char('\n')), 4) << acceso.toStdString();
  // Neither the token nor a value from a statement may appear in the log.
  EXPECT_FALSE(acceso.contains(QLatin1String("secreto-del-tunel-1")));
  EXPECT_FALSE(acceso.contains(QLatin1String("O'Higgins")));
}

// A large reply is read as it arrives: its first rows reach the reader in a part of their
// own while the rest is still on the way, and the parts together are the whole reply.
TEST(TunnelClient, ALargeReplyReachesTheReaderInPartsAsItArrives) {
  Tunel tunel;
  ASSERT_TRUE(tunel.listo());
  {
    vd::data::SqliteConnection c(QStringLiteral("Provider Name=sqlite;Database=%1").arg(tunel.archivo()));
    // Adds 40000 rows to the two already there, which gives 40002; this connection is direct,
    // outside the tunnel.
    c.execute(
        QStringLiteral("with recursive n(i) as (select 1 union all select i + 1 from n where i < 40000) "
                       "insert into cliente (Nombre, Saldo) select 'Cliente ' || (i % 300), i * 0.5 from n"));
  }
  Process process;
  TvdQuery q(process);
  // The read-only target on the same file, which is enough for reads.
  q.SetParametrosConexion(tunel.registro(QStringLiteral("consulta")));
  q.SetSQL(QStringLiteral("select Id, Nombre, Saldo from cliente order by Id"));
  // An ordinary Open first loads the whole result, for comparing the parts against.
  q.Open();
  const qsizetype total = q.RecordCount();
  ASSERT_EQ(total, 40002);

  vd::data::CargaPorPartes carga;
  std::atomic<qsizetype> primeras{-1};
  std::atomic<int> avisos{0};
  // Blocking the worker at its first notice keeps later rows out of the first part until the main
  // loop has counted it.
  carga.avisar = [&] {  // the first notice waits until its part was taken
    if (++avisos == 1)
      while (primeras < 0) std::this_thread::yield();
  };
  vd::data::TMemDataSet recibido;
  std::atomic<bool> listo{false};
  std::thread trabajo([&] {
    // Runs on its own thread while the main loop takes parts as they arrive.
    q.AbrirPorPartes(carga);
    listo = true;
  });
  while (!listo) {
    // primeras keeps only the size after the first non-empty take.
    if (carga.recibir(recibido) > 0 && primeras < 0) primeras = recibido.RecordCount();
    std::this_thread::yield();
  }
  trabajo.join();
  // Takes whatever arrived after the loop last looked.
  carga.recibir(recibido);
  EXPECT_EQ(primeras.load(), 64) << "the first rows came on their own";
  ASSERT_EQ(recibido.RecordCount(), total);
  // Samples every 997th row and the last row, comparing all three columns with the ordinary Open.
  for (qsizetype r = 0; r < total; r += 997)
    for (int c = 0; c < 3; ++c) ASSERT_EQ(recibido.ValueAt(r, c), q.DataSet().ValueAt(r, c)) << r << " " << c;
  EXPECT_EQ(recibido.ValueAt(total - 1, 0), q.DataSet().ValueAt(total - 1, 0));
}

TEST(TunnelClient, RefusalsAndErrorsReachTheCallerWithTheirReason) {
  // max_respuesta goes into the [servidor] section; the 1000-row case below is built to go over
  // it.
  Tunel tunel(QStringLiteral("max_respuesta = 2000"));
  ASSERT_TRUE(tunel.listo());
  Process process;
  QStringList avisos;
  process.avisar = [&avisos](const QString& m) { avisos << m; };
  // Each call uses a new query on the same process and answers the message it raised.
  auto abrir = [&](const QString& registro, const QString& sql) {
    return mensajeDe([&] {
      TvdQuery q(process);
      q.SetParametrosConexion(registro);
      q.SetSQL(sql);
      q.Open();
    });
  };
  const struct {
    const char* caso;
    QString registro;
    const char* sql;
    const char* mensaje;
  } casos[] = {
      {"an error of the database", tunel.registro(QStringLiteral("ventas")), "select * from no_existe",
       "Error de base de datos [no such table: no_existe"},
      {"a wrong token", tunel.registro(QStringLiteral("ventas"), QStringLiteral("Token=otro")), "select 1",
       "Error de base de datos [Token del túnel no válido"},
      {"no token", tunel.registro(QStringLiteral("ventas"), QString()), "select 1",
       "Error de base de datos [Token del túnel no válido"},
      {"a database the tunnel does not serve", tunel.registro(QStringLiteral("nominas")), "select 1",
       "Error de base de datos [El túnel no sirve la base de datos pedida"},
      {"a change on a read-only target", tunel.registro(QStringLiteral("consulta")), "delete from cliente",
       "Error de base de datos [El destino es de solo lectura"},
      {"a reply over the limit", tunel.registro(QStringLiteral("ventas")),
       "with recursive n(i) as (select 1 union all select i + 1 from n where i < 1000) select i from n",
       "Error de base de datos [La respuesta supera el límite del túnel"},
  };
  // Only each message's start is checked; the streamed message after << runs abrir a second time,
  // and only when the check fails.
  for (const auto& c : casos)
    EXPECT_TRUE(abrir(c.registro, QLatin1String(c.sql)).startsWith(QString::fromUtf8(c.mensaje)))
        << c.caso << ": " << abrir(c.registro, QLatin1String(c.sql)).toStdString();
  // These refusals raise, and none of them becomes a notice.
  EXPECT_TRUE(avisos.isEmpty()) << avisos.join(QLatin1Char('\n')).toStdString();
}

// The tunnel dies while a statement runs: a select tells the user and goes on with what
// arrived; a change raises.
TEST(TunnelClient, AKilledTunnelIsSaidToTheUser) {
  Tunel tunel;
  ASSERT_TRUE(tunel.listo());
  Process process;
  QStringList avisos;
  process.avisar = [&avisos](const QString& m) { avisos << m; };
  TvdQuery q(process);
  q.SetParametrosConexion(tunel.registro(QStringLiteral("ventas")));
  // Counting to 2×10^9 keeps the statement running when the tunnel dies.
  q.SetSQL(QStringLiteral(
      "with recursive n(i) as (select 1 union all select i + 1 from n where i < 2000000000) select count(*) from n"));
  // Kills the tunnel 400 ms in, while Open is still waiting for the reply.
  std::thread verdugo([&tunel] {
    QThread::msleep(400);
    tunel.matar();
  });
  // A select on a dead tunnel does not throw: it notifies once and keeps what arrived.
  EXPECT_NO_THROW(q.Open());
  verdugo.join();
  ASSERT_EQ(avisos.size(), 1);
  EXPECT_TRUE(avisos[0].startsWith(QStringLiteral("Excepcion: "))) << avisos[0].toStdString();
  // The notice ends with the tunnel's URL.
  EXPECT_TRUE(avisos[0].endsWith(QStringLiteral(" en ") + tunel.url())) << avisos[0].toStdString();
  // The query's error message is the same text as the notice.
  EXPECT_EQ(q.MensajeError(), avisos[0]);
  q.SetSQL(QStringLiteral("delete from cliente"));
  // A change on the dead tunnel raises instead, with the same prefix.
  EXPECT_TRUE(mensajeDe([&] { q.ExecSQL(); }).startsWith(QStringLiteral("Excepcion: ")));
}

TEST(TunnelClient, MariaDbTargetsWorkAsSqliteOnes) {
  VD_REQUIRE_MARIADB();
  // Skips before any database is made when there is no sandbox; otherwise the test gets a database
  // of its own.
  const QString base = vd::test::createMariaDbDatabase(QStringLiteral("vd_tunel"));
  {
    vd::data::Process directo;
    TvdQuery crear(directo);
    // The table is made over a direct connection; the connect string is HTML-escaped because it
    // sits inside the XML record.
    crear.SetParametrosConexion(
        QStringLiteral(
            "<Parametros_conexion><Tipo_conexion>UNIDAC</Tipo_conexion><Tipo_base_datos>MYSQL</Tipo_base_datos>"
            "<Cadena_conexion>%1</Cadena_conexion></Parametros_conexion>")
            .arg(vd::test::mariaDbConnectString(base).toHtmlEscaped()));
    crear.SetSQL(
        QStringLiteral("create table producto (Id int auto_increment primary key, Nombre varchar(40), "
                       "Precio decimal(12,2), Alta datetime)"));
    crear.ExecSQL();
  }
  // Adds a target with servidor = maria and the new database, reached through the UniDAC-style
  // string.
  Tunel tunel({}, QStringLiteral("\n[destino maria]\nservidor = maria\npuerto = 0\nnombre_base = %1\n"
                                 "cadena_conexion = %2\n")
                      .arg(base, vd::test::mariaDbConnectString(base)));
  ASSERT_TRUE(tunel.listo());
  Process process;
  TvdQuery q(process);
  // Swaps Servidor=local for the added target's servidor value.
  q.SetParametrosConexion(
      QString(tunel.registro(base)).replace(QLatin1String("Servidor=local"), QLatin1String("Servidor=maria")));
  q.SetTipoBaseDatos(QStringLiteral("MYSQL"));
  q.SetTableName(QStringLiteral("producto"));
  // The backslash, semicolon and quotes test escaping on MySQL, where a backslash inside a string
  // literal is special.
  q.AddField(QStringLiteral("Nombre"), QStringLiteral("Té \\ verde; 'fino'"));
  q.AddField(QStringLiteral("Precio"), 1234.5);
  q.AddField(QStringLiteral("Alta"), QDateTime(QDate(2024, 12, 31), QTime(23, 59, 59)));
  q.Insert();
  // The first row of a fresh table gets key 1.
  EXPECT_EQ(q.LlaveInsertada(), 1);
  q.Close();
  q.SetSQL(QStringLiteral("select Id, Nombre, Precio, Alta from producto"));
  q.Open();
  ASSERT_EQ(q.RecordCount(), 1);
  EXPECT_EQ(q.FieldByName(QStringLiteral("Nombre")).AsString(), QStringLiteral("Té \\ verde; 'fino'"));
  EXPECT_EQ(q.FieldByName(QStringLiteral("Precio")).AsFloat(), 1234.5);
  EXPECT_EQ(q.FieldByName(QStringLiteral("Alta")).AsDateTime(), QDateTime(QDate(2024, 12, 31), QTime(23, 59, 59)));
  // Inserting Id 1 again must come back as the server's duplicate-entry error.
  EXPECT_TRUE(mensajeDe([&] {
                q.SetSQL(QStringLiteral("insert into producto (Id) values (1)"));
                q.ExecSQL();
              }).startsWith(QStringLiteral("Error de base de datos [Duplicate entry")));
  // Not reached when an ASSERT above fails; the database is then left to the sandbox.
  vd::test::dropMariaDbDatabase(base);
}

// TLS with a certificate made here: trusted through the record's Certificado_CA, refused
// without it.
TEST(TunnelClient, TlsIsVerifiedAgainstTheGivenCertificate) {
  QTemporaryDir dir;
  const QString cert = dir.filePath(QStringLiteral("cert.pem")), key = dir.filePath(QStringLiteral("key.pem"));
  QProcess openssl;
  // A self-signed certificate valid for two days; subjectAltName lists the IP because the URL
  // names 127.0.0.1.
  openssl.start(QStringLiteral("openssl"),
                {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), QStringLiteral("rsa:2048"),
                 QStringLiteral("-nodes"), QStringLiteral("-days"), QStringLiteral("2"), QStringLiteral("-subj"),
                 QStringLiteral("/CN=localhost"), QStringLiteral("-addext"),
                 QStringLiteral("subjectAltName=DNS:localhost,IP:127.0.0.1"), QStringLiteral("-keyout"), key,
                 QStringLiteral("-out"), cert});
  // Waits up to 60 s, since generating the key can be slow.
  ASSERT_TRUE(openssl.waitForFinished(60000));
  ASSERT_EQ(openssl.exitCode(), 0) << openssl.readAllStandardError().toStdString();
  // With certificado and clave_privada set, the tunnel serves TLS on its port.
  Tunel tunel(QStringLiteral("certificado = %1\nclave_privada = %2\n").arg(cert, key));
  ASSERT_TRUE(tunel.listo());
  Process process;
  QStringList avisos;
  process.avisar = [&avisos](const QString& m) { avisos << m; };
  auto registro = [&](const QString& extra) {
    // The same record with an https URL in place of http.
    return QString(tunel.registro(QStringLiteral("ventas"), extra)).replace(tunel.url(), tunel.url("https"));
  };
  TvdQuery q(process);
  // Certificado_CA names the certificate just made, the one the tunnel presents.
  q.SetParametrosConexion(registro(QStringLiteral("Token=secreto-del-tunel-1;Certificado_CA=") + cert));
  q.SetSQL(QStringLiteral("select count(*) as n from cliente"));
  q.Open();
  EXPECT_EQ(q.FieldByName(QStringLiteral("n")).AsInteger(), 2);
  EXPECT_TRUE(avisos.isEmpty());

  TvdQuery sinConfianza(process);
  sinConfianza.SetParametrosConexion(registro(QStringLiteral("Token=secreto-del-tunel-1")));
  sinConfianza.SetSQL(QStringLiteral("select count(*) as n from cliente"));
  // Open does not throw on a refused certificate; the failure arrives as the single notice.
  sinConfianza.Open();
  ASSERT_EQ(avisos.size(), 1);
  EXPECT_TRUE(avisos[0].contains(QLatin1String("certificate"))) << avisos[0].toStdString();
}

// A forward proxy on loopback that asks for Basic credentials, as an office proxy does.
TEST(TunnelClient, TheProcessProxyCarriesTheRequestsAndCompressionIsCounted) {
  // Compression is turned on so the size check at the end can see a difference.
  Tunel tunel(QStringLiteral("compresion = si"));
  ASSERT_TRUE(tunel.listo());
  httplib::Server proxy;
  std::atomic<int> autenticadas{0};
  // Handles a POST on any path; without the expected credentials it answers 407 with a Basic
  // challenge.
  proxy.Post(".*", [&](const httplib::Request& req, httplib::Response& res) {
    const std::string esperada = "Basic " + QByteArray("ana:s3creta").toBase64().toStdString();
    if (req.get_header_value("Proxy-Authorization") != esperada) {
      res.status = 407;
      res.set_header("Proxy-Authenticate", "Basic realm=\"oficina\"");
      return;
    }
    ++autenticadas;
    // Forwards to the tunnel; of the client's headers only Authorization and Accept-Encoding go
    // along, and the form fields are rebuilt from the parsed request.
    httplib::Client destino("127.0.0.1", tunel.puerto());
    httplib::Headers cabeceras;
    for (const auto& [k, v] : req.headers)
      if (k == "Authorization" || k == "Accept-Encoding") cabeceras.emplace(k, v);
    // Keeps the body as the tunnel compressed it, so the client receives and counts compressed
    // bytes; only Content-Encoding is passed back with it.
    destino.set_decompress(false);
    httplib::MultipartFormDataItems campos;
    for (const auto& [nombre, campo] : req.files) campos.push_back({nombre, campo.content, {}, {}});
    auto r = destino.Post("/tunel", cabeceras, campos);
    // No reply from the tunnel becomes a 502.
    if (!r) return void(res.status = 502);
    res.status = r->status;
    for (const auto& [k, v] : r->headers)
      if (k == "Content-Encoding") res.set_header(k, v);
    res.set_content(r->body, r->get_header_value("Content-Type"));
  });
  // Binds a free loopback port before listening starts, so the port is known here.
  const int puertoProxy = proxy.bind_to_any_port("127.0.0.1");
  std::jthread hilo([&] { proxy.listen_after_bind(); });
  // Declared after the thread, so it is destroyed first: the server stops before the jthread
  // joins, and the join does not wait on a listening server.
  const std::unique_ptr<httplib::Server, void (*)(httplib::Server*)> parar(&proxy,
                                                                           [](httplib::Server* p) { p->stop(); });

  // Whatever the machine says, this request goes through the proxy.
  qunsetenv("no_proxy");
  qunsetenv("NO_PROXY");
  Process process;
  // The proxy's address and the exact credentials its handler checks for.
  process.proxy = {true, QStringLiteral("127.0.0.1"), puertoProxy, QStringLiteral("ana"), QStringLiteral("s3creta")};
  TvdQuery q(process);
  q.SetParametrosConexion(tunel.registro(QStringLiteral("ventas")));
  q.SetSQL(QStringLiteral(
      "with recursive n(i) as (select 1 union all select i + 1 from n where i < 5000) select i, 'fila ' || i from n"));
  q.Open();
  // All 5000 rows arrived through the proxy.
  EXPECT_EQ(q.RecordCount(), 5000);
  EXPECT_GE(autenticadas.load(), 1);
  // The reply came compressed: fewer bytes over the wire than after decompression.
  EXPECT_GT(process.trafico.recibidos.load(), 0);
  // Compression must at least halve the reply: 100000 bytes after decompression need fewer than
  // 50000 received.
  EXPECT_LT(process.trafico.recibidos.load() * 2, process.trafico.descomprimidos.load());
}
