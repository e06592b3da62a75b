// The tunnel served over HTTP on loopback, on a SQLite file made by each test, read back the
// way the client reads it.
#include "TunnelTestServer.h"
#include "data/ConnectionPool.h"
#include "data/EDatabaseError.h"
#include "data/TMemDataSet.h"
#include "data/tunnel/TunnelReply.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <QDate>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <chrono>
#include <thread>

using namespace vd::tunnel::test;
using vd::data::ConnectionPool;
using vd::data::TMemDataSet;
using vd::data::TunnelReply;

namespace {

// 26 characters, above the 16-character minimum the configuration enforces.
const std::string kToken = "token-de-prueba-0123456789";
// Counts for as long as it is let run.
const QString kSentenciaSinFin = QStringLiteral(
    "with recursive n(i) as (select 1 union all select i + 1 from n where i < 1000000000000) select count(*) from n");

// Only the statement is set; every other field keeps its Campos default.
Campos sentencia(const QString& sql) {
  Campos c;
  c.sentencia = sql;
  return c;
}

TunnelReply::Estado cargar(const std::string& respuesta, TMemDataSet& ds) {
  TunnelReply::Estado estado;
  // EXPECT, not ASSERT, so the caller still gets the Estado and goes on checking.
  EXPECT_TRUE(TunnelReply::cargar(respuesta, ds, estado));
  return estado;
}

// 16 + MAX_WBITS makes zlib expect a gzip wrapper. The output buffer is a fixed 1 MiB. A single
// Z_FINISH call must reach Z_STREAM_END, so the whole reply has to fit. The buffer is then cut to
// total_out.
std::string descomprimir(const std::string& gz) {
  z_stream z{};
  EXPECT_EQ(inflateInit2(&z, 16 + MAX_WBITS), Z_OK);
  std::string salida(1 << 20, '\0');
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(gz.data()));
  z.avail_in = static_cast<uInt>(gz.size());
  z.next_out = reinterpret_cast<Bytef*>(salida.data());
  z.avail_out = static_cast<uInt>(salida.size());
  EXPECT_EQ(inflate(&z, Z_FINISH), Z_STREAM_END);
  salida.resize(z.total_out);
  inflateEnd(&z);
  return salida;
}

class TunnelServer : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    base_ = dir_.filePath(QStringLiteral("negocio.db"));
    registro_ = dir_.filePath(QStringLiteral("acceso.log"));
    // Only this first connection creates the file; later connections from cadena() open the
    // existing one.
    const auto c = ConnectionPool::create(cadena() + QStringLiteral(";Force Create Database=True"));
    c->execute(
        QStringLiteral("create table cliente (id integer primary key, nombre varchar(40), saldo real, alta date)"));
    // Three rows with ids 1 to 3. Luis has a null alta, and the third name holds a quote and a
    // semicolon.
    c->execute(
        QStringLiteral("insert into cliente (nombre, saldo, alta) values ('Ana', 10.5, '2024-03-05'), "
                       "('Luis', -2, null), ('O''Higgins; y cía', 0, '2023-12-31')"));
  }

  QString cadena() const { return QStringLiteral("Provider Name=sqlite;Database=") + base_; }

  // The server on a free loopback port and the target "negocio" on the test's file, each with
  // the lines given.
  QString configuracion(const QStringList& servidor = {}, const QStringList& destino = {}) const {
    // puerto = 0 picks a free port. The extra server lines go after these four and the target
    // lines after the target's four, so each lands in its own section.
    QStringList l = {QStringLiteral("[servidor]"), QStringLiteral("puerto = 0"), QStringLiteral("ruta = /tunel"),
                     QStringLiteral("registro = ") + registro_};
    l << servidor;
    l << QStringLiteral("[destino negocio]") << QStringLiteral("servidor = demo")
      << QStringLiteral("nombre_base = negocio") << QStringLiteral("cadena_conexion = ") + cadena();
    l << destino;
    return l.join(QLatin1Char('\n'));
  }

  // The count is read through a connection of its own, outside the tunnel, to see what requests
  // really changed.
  qint64 contar(const QString& condicion = QStringLiteral("1 = 1")) const {
    TMemDataSet ds;
    ConnectionPool::create(cadena())->select(QStringLiteral("select count(*) from cliente where ") + condicion, ds);
    return ds.ValueAt(0, 0).toLongLong();
  }

  QTemporaryDir dir_;
  QString base_, registro_;
};

}  // namespace

TEST_F(TunnelServer, ASelectReadsBackIntoTheDataSet) {
  TunnelTestServer s(configuracion());
  httplib::Client cliente("127.0.0.1", s.puerto());
  const auto r = enviar(cliente, sentencia(QStringLiteral("select id, nombre, saldo, alta from cliente order by id")));
  ASSERT_TRUE(r);
  EXPECT_EQ(r->status, 200);
  // Replies carry the tunnel's own content type.
  EXPECT_EQ(r->get_header_value("Content-Type"), "application/x-vendimar-tunel; charset=utf-8");
  TMemDataSet ds;
  const auto estado = cargar(r->body, ds);
  EXPECT_EQ(estado.numeroRegistros, 3);
  EXPECT_EQ(ds.FieldNames(), QStringList({"id", "nombre", "saldo", "alta"}));
  ASSERT_EQ(ds.RecordCount(), 3);
  EXPECT_EQ(ds.ValueAt(0, 1).toString(), QStringLiteral("Ana"));
  EXPECT_EQ(ds.ValueAt(0, 2).toDouble(), 10.5);
  EXPECT_EQ(ds.ValueAt(0, 3).toDateTime().date(), QDate(2024, 3, 5));
  // Row 1 is Luis, whose alta is null.
  EXPECT_TRUE(ds.IsNullAt(1, 3));
  EXPECT_EQ(ds.ValueAt(2, 1).toString(), QStringLiteral("O'Higgins; y cía"));
}

TEST_F(TunnelServer, AStatementWithoutRowsAnswersItsKeyAndTheRowsTouched) {
  TunnelTestServer s(configuracion());
  httplib::Client cliente("127.0.0.1", s.puerto());
  // The insert takes key 4 after ids 1 to 3. The update touches Ana (10.5), O'Higgins (0) and the
  // new Eva (1), three rows, leaving Luis at -2. A llave of -1 means the key is not checked.
  const struct {
    const char* sql;
    qint64 filas, llave;
  } casos[] = {
      {"insert into cliente (nombre, saldo) values ('Eva', 1)", 1, 4},
      {"update cliente set saldo = saldo + 1 where saldo >= 0", 3, -1},
      {"delete from cliente where nombre = 'nadie'", 0, -1},
  };
  for (const auto& c : casos) {
    const auto r = enviar(cliente, sentencia(QString::fromUtf8(c.sql)));
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, 200) << c.sql;
    TMemDataSet ds;
    const auto estado = cargar(r->body, ds);
    EXPECT_EQ(estado.filasAfectadas, c.filas) << c.sql;
    if (c.llave >= 0) {
      EXPECT_EQ(estado.llaveInsertada, c.llave) << c.sql;
    }
  }
  // Eva went in at 1 and the update raised her to 2, so the update saw the committed insert.
  EXPECT_EQ(contar(QStringLiteral("saldo = 2 and nombre = 'Eva'")), 1);
}

TEST_F(TunnelServer, ADatabaseErrorIsAnErrorReplyWithItsMessage) {
  TunnelTestServer s(configuracion());
  httplib::Client cliente("127.0.0.1", s.puerto());
  const struct {
    const char* sql;
    const char* mensaje;
  } casos[] = {
      {"select * from nada", "no such table: nada"},
      {"select 1; delete from cliente", "La sentencia contiene más de una instrucción"},
      {"insert into cliente (id, nombre) values (1, 'repetido')", "UNIQUE constraint failed: cliente.id"},
  };
  for (const auto& c : casos) {
    const auto r = enviar(cliente, sentencia(QString::fromUtf8(c.sql)));
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, 200) << c.sql;
    EXPECT_TRUE(mensajeDeError(r->body).startsWith(QString::fromUtf8(c.mensaje)))
        << mensajeDeError(r->body).toStdString();
  }
  EXPECT_EQ(contar(), 3);
}

TEST_F(TunnelServer, ATargetWithATokenAsksForIt) {
  TunnelTestServer s(configuracion({QStringLiteral("token = ") + QString::fromStdString(kToken)}));
  httplib::Client cliente("127.0.0.1", s.puerto());
  // The token sits only in [servidor], yet the target asks for it. Only the "Bearer" scheme, in
  // any case, followed by the exact token passes. A truncated or extended token, another scheme or
  // a bare token gets 401.
  const struct {
    std::string autorizacion;
    int estado;
  } casos[] = {
      {"", 401},
      {"Bearer otro-token-cualquiera-0000", 401},
      {"Bearer " + kToken.substr(0, kToken.size() - 1), 401},
      {"Bearer " + kToken + "x", 401},
      {"Basic " + kToken, 401},
      {kToken, 401},
      {"Bearer " + kToken, 200},
      {"bearer " + kToken, 200},
  };
  for (const auto& c : casos) {
    httplib::Headers h;
    // An empty authorization string means no header is sent at all.
    if (!c.autorizacion.empty()) h.emplace("Authorization", c.autorizacion);
    // Posting directly, not through enviar, gives full control of the headers.
    const auto r = cliente.Post("/tunel", h, formulario(sentencia(QStringLiteral("select 1"))));
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, c.estado) << c.autorizacion;
    if (c.estado == 401) {
      EXPECT_EQ(mensajeDeError(r->body), QStringLiteral("Token del túnel no válido"));
    }
  }
}

TEST_F(TunnelServer, OnlyTheConfiguredTargetsAreServed) {
  TunnelTestServer s(configuracion());
  httplib::Client cliente("127.0.0.1", s.puerto());
  const struct {
    const char *servidor, *puerto, *nombreBase;
    int estado;
  } casos[] = {
      {"otro", "0", "negocio", 403},
      {"demo", "3306", "negocio", 403},
      {"demo", "0", "otra", 403},
      {"demo", "x", "negocio", 403},
      {"", "", "", 403},
      {"DEMO", "", "Negocio", 200},
      {" demo ", "00", "negocio", 200},
  };
  for (const auto& c : casos) {
    Campos campos = sentencia(QStringLiteral("select 1"));
    campos.servidor = QString::fromUtf8(c.servidor);
    campos.puerto = QString::fromUtf8(c.puerto);
    campos.nombreBase = QString::fromUtf8(c.nombreBase);
    const auto r = enviar(cliente, campos);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, c.estado) << c.servidor << "/" << c.puerto << "/" << c.nombreBase;
    if (c.estado == 403) {
      EXPECT_EQ(mensajeDeError(r->body), QStringLiteral("El túnel no sirve la base de datos pedida"));
    }
  }
}

TEST_F(TunnelServer, ARequestCarriesOneStatementInItsBody) {
  TunnelTestServer s(configuracion());
  httplib::Client cliente("127.0.0.1", s.puerto());
  const struct {
    const char *accion, *ci, *sql;
  } casos[] = {{"2", "1", "select 1"}, {"1", "2", "select 1"}, {"", "", "select 1"}, {"1", "1", "  "}};
  for (const auto& c : casos) {
    Campos campos = sentencia(QString::fromUtf8(c.sql));
    campos.accion = QString::fromUtf8(c.accion);
    campos.ci = QString::fromUtf8(c.ci);
    const auto r = enviar(cliente, campos);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, 400) << c.accion << "/" << c.ci << "/" << c.sql;
    EXPECT_FALSE(mensajeDeError(r->body).isEmpty());
  }
  // The fields as curl sends them by default, and nothing in the address.
  const httplib::Params campos = {{"servidor", "demo"}, {"puerto", "0"}, {"nombre_base", "negocio"},
                                  {"accion", "1"},      {"ci", "1"},     {"c1", "select count(*) from cliente"}};
  const auto formulario = cliente.Post("/tunel", campos);
  ASSERT_TRUE(formulario);
  EXPECT_EQ(formulario->status, 200);
  TMemDataSet ds;
  cargar(formulario->body, ds);
  EXPECT_EQ(ds.ValueAt(0, 0).toLongLong(), 3);
  // The same fields are refused with 400 once anything appears in the query string.
  const auto enLaDireccion = cliente.Post("/tunel?servidor=demo", campos);
  ASSERT_TRUE(enLaDireccion);
  EXPECT_EQ(enLaDireccion->status, 400);
  // enviar's fourth argument is the path, and an unknown path gets 404 with an error body.
  const auto otraRuta = enviar(cliente, sentencia(QStringLiteral("select 1")), {}, "/otra");
  ASSERT_TRUE(otraRuta);
  EXPECT_EQ(otraRuta->status, 404);
  EXPECT_FALSE(mensajeDeError(otraRuta->body).isEmpty());
}

TEST_F(TunnelServer, AReadOnlyTargetRunsReadsOnly) {
  TunnelTestServer s(configuracion({}, {QStringLiteral("solo_lectura = si")}));
  httplib::Client cliente("127.0.0.1", s.puerto());
  const struct {
    const char* sql;
    int estado;
  } casos[] = {
      {"update cliente set saldo = 0", 403},
      {"with x as (select 1) delete from cliente", 403},
      {"with x as (select 1) insert into cliente (nombre) select 'y' from x", 403},
      {"pragma query_only = 0", 403},
      {"attach database '/tmp/otra.db' as otra", 403},
      {"select count(*) from cliente where saldo <> 0", 200},
      {"with x as (select id from cliente) select count(*) from x", 200},
  };
  for (const auto& c : casos) {
    const auto r = enviar(cliente, sentencia(QString::fromUtf8(c.sql)));
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, c.estado) << c.sql;
    if (c.estado == 403) {
      EXPECT_EQ(mensajeDeError(r->body), QStringLiteral("El destino es de solo lectura"));
    }
  }
  // Ana (10.5) and Luis (-2) keep non-zero balances, so the update never ran.
  EXPECT_EQ(contar(QStringLiteral("saldo <> 0")), 2);
}

TEST_F(TunnelServer, AReadOnlyTargetsConnectionsRefuseWritesThemselves) {
  // The second guard, should a write ever pass for a read: the session is read-only.
  QList<vd::tunnel::ConfigError> errores;
  const auto config =
      vd::tunnel::TunnelConfig::leerTexto(configuracion({}, {QStringLiteral("solo_lectura = si")}), errores);
  ASSERT_TRUE(errores.isEmpty());
  vd::tunnel::TunnelTarget destino(config.destinos.front(), config);
  const auto prestamo = destino.conexiones().tomar(destino.cadenaPara({}, {}), std::chrono::seconds(1));
  ASSERT_TRUE(prestamo);
  try {
    prestamo->conexion().execute(QStringLiteral("delete from cliente"));
    ADD_FAILURE() << "the read-only connection deleted";
  } catch (const vd::data::EDatabaseError& e) {
    // SQLite's refusal message contains "readonly".
    EXPECT_TRUE(e.message().contains(QLatin1String("readonly"))) << e.message().toStdString();
  }
  EXPECT_EQ(contar(), 3);
}

TEST_F(TunnelServer, ARequestPastTheSizeLimitIs413) {
  TunnelTestServer s(configuracion({QStringLiteral("max_peticion = 2048")}));
  httplib::Client cliente("127.0.0.1", s.puerto());
  // The 4096-character literal alone exceeds the 2048-byte limit. The small request afterwards
  // shows the server still serves.
  const auto grande = enviar(cliente, sentencia(QStringLiteral("select '%1'").arg(QString(4096, QLatin1Char('x')))));
  ASSERT_TRUE(grande);
  EXPECT_EQ(grande->status, 413);
  EXPECT_EQ(mensajeDeError(grande->body), QStringLiteral("La petición supera el límite del túnel (2048 bytes)"));
  const auto pequena = enviar(cliente, sentencia(QStringLiteral("select 1")));
  ASSERT_TRUE(pequena);
  EXPECT_EQ(pequena->status, 200);
}

TEST_F(TunnelServer, AReplyPastTheSizeLimitIsAnErrorReply) {
  TunnelTestServer s(configuracion({QStringLiteral("max_respuesta = 200")}));
  httplib::Client cliente("127.0.0.1", s.puerto());
  const auto r =
      enviar(cliente,
             sentencia(QStringLiteral("with recursive n(i) as (select 1 union all select i + 1 from n where i < 1000) "
                                      "select i, 'fila ' || i from n")));
  ASSERT_TRUE(r);
  EXPECT_EQ(r->status, 200);
  // Unlike an oversized request (413), an oversized reply is a 200 carrying an error message.
  EXPECT_EQ(mensajeDeError(r->body), QStringLiteral("La respuesta supera el límite del túnel (200 bytes)"));
}

TEST_F(TunnelServer, AStatementPastTheTimeLimitIsCancelledAndTheConnectionServesOn) {
  TunnelTestServer s(
      configuracion({QStringLiteral("segundos_por_sentencia = 1"), QStringLiteral("conexiones_por_destino = 1")}));
  httplib::Client cliente("127.0.0.1", s.puerto());
  const auto inicio = std::chrono::steady_clock::now();
  const auto r = enviar(cliente, sentencia(kSentenciaSinFin));
  const auto segundos = std::chrono::duration<double>(std::chrono::steady_clock::now() - inicio).count();
  ASSERT_TRUE(r);
  EXPECT_EQ(r->status, 200);
  EXPECT_EQ(mensajeDeError(r->body), QStringLiteral("La sentencia superó el tiempo límite del túnel (1 s)"));
  // The statement is cut at about one second, well before five.
  EXPECT_LT(segundos, 5.0);
  // The one connection of the target, cancelled, serves the next requests.
  for (const char* sql : {"select count(*) from cliente", "insert into cliente (nombre) values ('Eva')"}) {
    const auto despues = enviar(cliente, sentencia(QString::fromUtf8(sql)));
    ASSERT_TRUE(despues);
    EXPECT_EQ(despues->status, 200) << sql;
    EXPECT_TRUE(mensajeDeError(despues->body).isEmpty()) << sql << ": " << mensajeDeError(despues->body).toStdString();
  }
  // Three rows plus the insert made after the cancellation.
  EXPECT_EQ(contar(), 4);
}

TEST_F(TunnelServer, ATargetWithEveryConnectionInUseAnswers503) {
  TunnelTestServer s(
      configuracion({QStringLiteral("segundos_por_sentencia = 3"), QStringLiteral("conexiones_por_destino = 1"),
                     QStringLiteral("espera_conexion = 1")}));
  std::thread larga([&] {
    httplib::Client cliente("127.0.0.1", s.puerto());
    // The read timeout of 10 s outlasts the 3 s limit, so this client gets the timeout reply
    // instead of giving up.
    cliente.set_read_timeout(10);
    const auto r = enviar(cliente, sentencia(kSentenciaSinFin));
    ASSERT_TRUE(r);
    EXPECT_EQ(mensajeDeError(r->body), QStringLiteral("La sentencia superó el tiempo límite del túnel (3 s)"));
  });
  // The 700 ms pause lets the long statement take the connection first. The short request then
  // waits its 1 s and gets 503.
  std::this_thread::sleep_for(std::chrono::milliseconds(700));
  httplib::Client cliente("127.0.0.1", s.puerto());
  const auto ocupado = enviar(cliente, sentencia(QStringLiteral("select 1")));
  ASSERT_TRUE(ocupado);
  EXPECT_EQ(ocupado->status, 503);
  EXPECT_EQ(mensajeDeError(ocupado->body), QStringLiteral("El túnel está ocupado; intente de nuevo"));
  larga.join();
  const auto libre = enviar(cliente, sentencia(QStringLiteral("select 1")));
  ASSERT_TRUE(libre);
  EXPECT_EQ(libre->status, 200);
}

TEST_F(TunnelServer, NothingOneRequestLeavesInTheSessionReachesTheNext) {
  // With one connection, the second statement of each pair runs on the session the first left
  // behind.
  TunnelTestServer s(configuracion({QStringLiteral("conexiones_por_destino = 1")}));
  httplib::Client cliente("127.0.0.1", s.puerto());
  const struct {
    const char *primera, *segunda, *error;
  } casos[] = {
      // An open transaction is rolled back: the next insert is committed on its own.
      {"begin", "insert into cliente (nombre) values ('Eva')", ""},
      {"create temp table temporal (a)", "select * from temporal", "no such table: temporal"},
      {"pragma query_only = 1", "update cliente set saldo = 1 where nombre = 'Eva'", ""},
  };
  for (const auto& c : casos) {
    const auto a = enviar(cliente, sentencia(QString::fromUtf8(c.primera)));
    ASSERT_TRUE(a);
    EXPECT_TRUE(mensajeDeError(a->body).isEmpty()) << c.primera;
    const auto b = enviar(cliente, sentencia(QString::fromUtf8(c.segunda)));
    ASSERT_TRUE(b);
    EXPECT_EQ(mensajeDeError(b->body), QString::fromUtf8(c.error)) << c.primera << " then " << c.segunda;
  }
  // Eva inserted after the open transaction stayed committed, and the update after query_only was
  // turned on still applied.
  EXPECT_EQ(contar(QStringLiteral("nombre = 'Eva' and saldo = 1")), 1);
}

TEST_F(TunnelServer, TheAccessLogHasALinePerRequestAndNoSecret) {
  {
    TunnelTestServer s(configuracion({QStringLiteral("token = ") + QString::fromStdString(kToken)}));
    httplib::Client cliente("127.0.0.1", s.puerto());
    ASSERT_TRUE(enviar(cliente, sentencia(QStringLiteral("select nombre from cliente where saldo > 1")), kToken));
    ASSERT_TRUE(enviar(cliente, sentencia(QStringLiteral("select nombre from cliente")), "otro-token-equivocado"));
    ASSERT_TRUE(enviar(cliente, sentencia(QStringLiteral("update cliente set saldo = 5 where saldo < 1")), kToken));
    Campos ajeno = sentencia(QStringLiteral("select 1"));
    ajeno.nombreBase = QStringLiteral("ajena");
    ASSERT_TRUE(enviar(cliente, ajeno, kToken));
  }  // stopped: every line is written
  QFile f(registro_);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QString texto = QString::fromUtf8(f.readAll());
  const QStringList lineas = texto.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  // Four requests give four log lines.
  ASSERT_EQ(lineas.size(), 4) << texto.toStdString();
  // Each line is written once its reply is sent, so lines of requests on other connections
  // may come in any order: target, statement word, status and rows of each, sorted.
  QStringList resumen;
  for (const QString& linea : lineas) {
    const QStringList campos = linea.split(QLatin1Char(' '));
    // Eight space-separated fields: a UTC timestamp with milliseconds, the client address, then
    // target, statement word, status and rows, then a positive number.
    ASSERT_EQ(campos.size(), 8) << linea.toStdString();
    EXPECT_TRUE(QDateTime::fromString(campos[0], Qt::ISODateWithMs).isValid()) << linea.toStdString();
    EXPECT_TRUE(campos[0].endsWith(QLatin1Char('Z'))) << linea.toStdString();
    EXPECT_EQ(campos[1], QStringLiteral("127.0.0.1"));
    EXPECT_GT(campos[6].toLongLong(), 0) << linea.toStdString();
    resumen << campos.mid(2, 4).join(QLatin1Char(' '));
  }
  resumen.sort();
  // The foreign database has no target ("-") and gets 403. The wrong token names the target but no
  // statement. The select finds only Ana above 1, and the update finds Luis and O'Higgins below 1.
  EXPECT_EQ(resumen, QStringList({"- - 403 -", "negocio - 401 -", "negocio select 200 1", "negocio update 200 2"}));
  // Neither token, no statement text and not even the requested database name reach the log.
  for (const char* secreto : {kToken.c_str(), "otro-token-equivocado", "cliente", "saldo", "ajena"})
    EXPECT_FALSE(texto.contains(QLatin1String(secreto))) << secreto;
}

TEST_F(TunnelServer, LargeRepliesAreGzippedForClientsThatAcceptIt) {
  // 500 rows make a reply large enough to compress.
  const QString filas = QStringLiteral(
      "with recursive n(i) as (select 1 union all select i + 1 from n where i < 500) select i, 'fila ' || i from n");
  const struct {
    const char* compresion;
    const char* acepta;
    // "gzip;q=0" refuses gzip, as "identity" does.
    bool gzip;
  } casos[] = {
      {"si", "gzip, deflate", true}, {"si", "identity", false},
      {"si", "gzip;q=0", false},     {"auto", "gzip", false},  // loopback: compressing costs more than it saves
      {"no", "gzip", false},
  };
  for (const auto& c : casos) {
    TunnelTestServer s(configuracion({QStringLiteral("compresion = ") + QLatin1String(c.compresion)}));
    httplib::Client cliente("127.0.0.1", s.puerto());
    // Automatic decompression is turned off, so the raw body and its Content-Encoding header come
    // back as sent.
    cliente.set_decompress(false);
    const auto r = cliente.Post("/tunel", {{"Accept-Encoding", c.acepta}}, formulario(sentencia(filas)));
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, 200);
    EXPECT_EQ(r->get_header_value("Content-Encoding") == "gzip", c.gzip) << c.compresion << " / " << c.acepta;
    const std::string cuerpo = c.gzip ? descomprimir(r->body) : r->body;
    if (c.gzip) {
      // A compressed reply must be under half its inflated size.
      EXPECT_LT(r->body.size(), cuerpo.size() / 2);
    }
    TMemDataSet ds;
    cargar(cuerpo, ds);
    EXPECT_EQ(ds.RecordCount(), 500) << c.compresion << " / " << c.acepta;
  }
  // A small reply goes as it is.
  TunnelTestServer s(configuracion({QStringLiteral("compresion = si")}));
  httplib::Client cliente("127.0.0.1", s.puerto());
  cliente.set_decompress(false);
  const auto r =
      cliente.Post("/tunel", {{"Accept-Encoding", "gzip"}}, formulario(sentencia(QStringLiteral("select 1"))));
  ASSERT_TRUE(r);
  // Even with compresion = si and gzip accepted, a one-row reply carries no Content-Encoding.
  EXPECT_FALSE(r->has_header("Content-Encoding"));
}
