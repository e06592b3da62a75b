// The tunnel back-end's own rules, without a tunnel: the statement on one line, the request's
// fields, and what a request that cannot reach its tunnel does to the caller.
#include "data/EDatabaseError.h"
#include "data/Process.h"
#include "data/TvdQuery.h"
#include "data/tunnel/TunnelConnection.h"

#include <gtest/gtest.h>

using vd::data::TunnelConnection;

TEST(TunnelConnection, TheStatementTravelsOnOneLineWithItsTextsWhole) {
  const struct {
    const char* sql;
    const char* linea;
  } casos[] = {
      {"select *\r\nfrom cliente\r\nwhere Id = 1", "select * from cliente where Id = 1"},
      {"select *\nfrom t\rwhere 1=1", "select * from t where 1=1"},
      // A memo's line breaks are data.
      {"update t set Nota = 'uno\r\ndos' where\r\nId = 2", "update t set Nota = 'uno\r\ndos' where Id = 2"},
      {"select 'it''s\n', \"a\nb\" from t", "select 'it''s\n', \"a\nb\" from t"},
      // Joined lines must not comment out the rest.
      {"select a -- the key */\nfrom t", "select a /* the key * / */ from t"},
      {"select /* one\r\ntwo */ 1", "select /* one  two */ 1"},
  };
  for (const auto& c : casos)
    EXPECT_EQ(TunnelConnection::enUnaLinea(QString::fromUtf8(c.sql)), QString::fromUtf8(c.linea)) << c.sql;
}

TEST(TunnelConnection, TheRequestCarriesTheRecordsValuesInOrder) {
  vd::data::Process process;
  const TunnelConnection c(
      QStringLiteral("URL=https://t.example/tunel;Servidor=db1;Puerto=3306;Usuario=ana;Clave=s\\;e;Nombre_base=ventas;"
                     "Token=abc"),
      process);
  const auto campos = c.campos(QStringLiteral("select 1\r\nfrom dual"));
  QStringList nombres, valores;
  for (const auto& [n, v] : campos) {
    nombres << QString::fromUtf8(n);
    valores << QString::fromUtf8(v);
  }
  EXPECT_EQ(nombres.join(QLatin1Char(',')), QStringLiteral("servidor,puerto,usuario,clave,nombre_base,accion,ci,c1"));
  EXPECT_EQ(valores.join(QLatin1Char('|')), QStringLiteral("db1|3306|ana|s;e|ventas|1|1|select 1 from dual"));
  EXPECT_EQ(c.url(), QStringLiteral("https://t.example/tunel"));
}

// Nobody listens: a select tells the user and leaves the dataset as it was; a change raises.
TEST(TunnelConnection, ATunnelThatCannotBeReachedIsSaidNotSwallowed) {
  vd::data::Process process;
  QStringList avisos;
  process.avisar = [&avisos](const QString& m) { avisos << m; };
  vd::data::TvdQuery query(process);
  query.SetParametrosConexion(QStringLiteral(
      "<Parametros_conexion><Tipo_conexion>HTTP</Tipo_conexion><Tipo_base_datos>SQLITE</Tipo_base_datos>"
      "<Cadena_conexion>URL=http://127.0.0.1:1/tunel;Servidor=demo;Puerto=0;Nombre_base=negocio</Cadena_conexion>"
      "</Parametros_conexion>"));
  query.SetSQL(QStringLiteral("select 1 as Uno"));
  ASSERT_NO_THROW(query.Open());
  ASSERT_EQ(avisos.size(), 1);
  EXPECT_TRUE(avisos[0].startsWith(QStringLiteral("Excepcion: "))) << avisos[0].toStdString();
  EXPECT_TRUE(avisos[0].endsWith(QStringLiteral(" en http://127.0.0.1:1/tunel"))) << avisos[0].toStdString();
  EXPECT_EQ(query.MensajeError(), avisos[0]);
  EXPECT_EQ(query.RecordCount(), 0);

  query.SetSQL(QStringLiteral("update cliente set Nombre = 'x' where Id = 1"));
  try {
    query.ExecSQL();
    ADD_FAILURE() << "a change that never reached the database passed for done";
  } catch (const vd::data::EDatabaseError& e) {
    EXPECT_EQ(e.message(), query.MensajeError());
  }
  EXPECT_EQ(avisos.size(), 1);
}
