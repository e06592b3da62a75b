// The tunnel on a MariaDB target (the sandbox server): a select, the server's own read-only
// session behind a read-only target, and the request's credentials for a target that takes them.
#include "TunnelTestServer.h"
#include "data/EDatabaseError.h"
#include "data/TMemDataSet.h"
#include "data/mariadb/MariaDbConnection.h"
#include "data/tunnel/TunnelReply.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

#include <QDate>

using namespace vd::tunnel::test;
using vd::data::TMemDataSet;

namespace {

class TunnelMariaDb : public ::testing::Test {
 protected:
  // The database named from "tunel" is created fresh for each test, and its name is kept in base_
  // for TearDown.
  void SetUp() override {
    VD_REQUIRE_MARIADB();
    base_ = vd::test::createMariaDbDatabase(QStringLiteral("tunel"));
    vd::data::MariaDbConnection c(vd::test::mariaDbConnectString(base_));
    c.execute(
        QStringLiteral("create table cliente (id int auto_increment primary key, nombre varchar(40), "
                       "alta date, saldo decimal(10,2))"));
    // The second row has a doubled quote and a semicolon in its name, a null date and a negative
    // balance. Escaping and nulls must survive the round trip through the tunnel.
    c.execute(
        QStringLiteral("insert into cliente (nombre, alta, saldo) values ('Ana', '2024-03-05', 10.5), "
                       "('O''Higgins; y cía', null, -2)"));
  }
  void TearDown() override {
    // The database is dropped only if SetUp got far enough to create it and set base_.
    if (!base_.isEmpty()) vd::test::dropMariaDbDatabase(base_);
  }

  // All three targets reach the same real database through one connect string. Their servidor,
  // puerto and nombre_base are only the names a request must give. "puerto = 0" for the server
  // asks for a free port.
  QString configuracion() const {
    const QString cadena = vd::test::mariaDbConnectString(base_);
    return QStringList{"[servidor]",
                       "puerto = 0",
                       "ruta = /tunel",
                       "[destino ventas]",
                       "servidor = db.interna",
                       "puerto = 3306",
                       "nombre_base = ventas",
                       "cadena_conexion = " + cadena,
                       "[destino lectura]",
                       "servidor = db.interna",
                       "puerto = 3306",
                       "nombre_base = lectura",
                       "cadena_conexion = " + cadena,
                       "solo_lectura = si",
                       "[destino propio]",
                       "servidor = db.interna",
                       "puerto = 3306",
                       "nombre_base = propio",
                       "cadena_conexion = " + cadena,
                       "credenciales_del_cliente = si"}
        .join(QLatin1Char('\n'));
  }

  // These fields name a target by the three values configuracion gives it, together with the
  // statement to run.
  static Campos en(const char* nombreBase, const QString& sql) {
    Campos c;
    c.servidor = QStringLiteral("db.interna");
    c.puerto = QStringLiteral("3306");
    c.nombreBase = QLatin1String(nombreBase);
    c.sentencia = sql;
    return c;
  }

  QString base_;
};

}  // namespace

TEST_F(TunnelMariaDb, ASelectReadsBackIntoTheDataSet) {
  TunnelTestServer s(configuracion());
  httplib::Client cliente("127.0.0.1", s.puerto());
  const auto r =
      enviar(cliente, en("ventas", QStringLiteral("select id, nombre, alta, saldo from cliente order by id")));
  ASSERT_TRUE(r);
  EXPECT_EQ(r->status, 200);
  TMemDataSet ds;
  vd::data::TunnelReply::Estado estado;
  ASSERT_TRUE(vd::data::TunnelReply::cargar(r->body, ds, estado));
  // Both rows inserted in SetUp come back.
  ASSERT_EQ(ds.RecordCount(), 2);
  EXPECT_EQ(ds.ValueAt(0, 1).toString(), QStringLiteral("Ana"));
  // A date column arrives as a date-time, so only its date part is compared.
  EXPECT_EQ(ds.ValueAt(0, 2).toDateTime().date(), QDate(2024, 3, 5));
  EXPECT_EQ(ds.ValueAt(0, 3).toDouble(), 10.5);
  EXPECT_EQ(ds.ValueAt(1, 1).toString(), QStringLiteral("O'Higgins; y cía"));
  EXPECT_TRUE(ds.IsNullAt(1, 2));

  const auto insert = enviar(cliente, en("ventas", QStringLiteral("insert into cliente (nombre) values ('Eva')")));
  ASSERT_TRUE(insert);
  TMemDataSet vacio;
  ASSERT_TRUE(vd::data::TunnelReply::cargar(insert->body, vacio, estado));
  // The auto_increment key after the two SetUp rows is 3.
  EXPECT_EQ(estado.filasAfectadas, 1);
  EXPECT_EQ(estado.llaveInsertada, 3);
}

TEST_F(TunnelMariaDb, AReadOnlyTargetsSessionRefusesWritesItself) {
  TunnelTestServer s(configuracion());
  httplib::Client cliente("127.0.0.1", s.puerto());
  // The tunnel refuses the write with 403 before the database sees it.
  const auto update = enviar(cliente, en("lectura", QStringLiteral("update cliente set saldo = 0")));
  ASSERT_TRUE(update);
  EXPECT_EQ(update->status, 403);
  const auto select = enviar(cliente, en("lectura", QStringLiteral("select count(*) from cliente")));
  ASSERT_TRUE(select);
  EXPECT_EQ(select->status, 200);

  // Should a write ever pass for a read, the server's read-only session stops it.
  const auto& config = s.config();
  // A TunnelTarget is built directly, with no server. destinos[1] is "lectura", the second target
  // in configuracion.
  vd::tunnel::TunnelTarget lectura(config.destinos[1], config);
  // A connection is borrowed with no client user or password, waiting up to one second. An empty
  // result would fail the assertion below.
  const auto prestamo = lectura.conexiones().tomar(lectura.cadenaPara({}, {}), std::chrono::seconds(1));
  ASSERT_TRUE(prestamo);
  // The write is issued straight on the borrowed connection, so only the session's own read-only
  // mode can refuse it.
  EXPECT_THROW(prestamo->conexion().execute(QStringLiteral("update cliente set saldo = 0")), vd::data::EDatabaseError);
}

TEST_F(TunnelMariaDb, ATargetOfClientCredentialsLogsInWithTheRequests) {
  TunnelTestServer s(configuracion());
  httplib::Client cliente("127.0.0.1", s.puerto());
  const auto& servidor = vd::test::mariaDb();
  // Three cases. Correct credentials select. A wrong password still gets 200, with the database's
  // refusal in the body. With no credentials the tunnel answers 401 itself.
  const struct {
    QString usuario, clave;
    int estado;
    bool error;
  } casos[] = {
      {servidor.user, servidor.password, 200, false},
      {servidor.user, servidor.password + QStringLiteral("x"), 200, true},  // the server refuses it
      {QString(), QString(), 401, true},
  };
  for (const auto& c : casos) {
    Campos campos = en("propio", QStringLiteral("select current_user()"));
    campos.usuario = c.usuario;
    campos.clave = c.clave;
    const auto r = enviar(cliente, campos);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, c.estado) << c.usuario.toStdString();
    // A non-empty error message is expected exactly in the cases marked as errors.
    EXPECT_EQ(!mensajeDeError(r->body).isEmpty(), c.error) << mensajeDeError(r->body).toStdString();
  }
}
