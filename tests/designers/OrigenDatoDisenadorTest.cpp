// The data source designer without its window: the four settings of a record, the record
// written back with what the designer does not show, and connection strings built for each
// back-end that the data layer then opens (SQLite files, the MariaDB sandbox directly and
// through its ODBC driver).
#include "app/DemoFixture.h"
#include "data/EDatabaseError.h"
#include "data/ParametrosConexion.h"
#include "data/TvdQuery.h"
#include "designers/CadenaConexion.h"
#include "designers/OrigenDatoDisenador.h"
#include "support/QueryValue.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

using vd::designers::CadenaConexion;
using vd::designers::OrigenDatoDisenador;

namespace {

class OrigenDatoDisenadorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    demo_ = vd::test::DemoFixture::sqlite();
    demo_->login(process_, 1);
  }
  // Runs on data source 1, where this workspace keeps mn_origen_dato, not on the session's record.
  void ejecutar(const QString& sql) {
    vd::data::TvdQuery q(process_);
    q.EstablecerConexion(1);
    q.SetSQL(sql);
    q.ExecSQL();
  }
  QString leer(const QString& sql) { return vd::test::valorEn(process_, 1, sql); }
  // Wraps a built string in the stored parameters record, with an empty table prefix, the form
  // probar reads.
  QString registro(const CadenaConexion& c) {
    return vd::data::ParametrosConexion{c.tipoConexion, c.tipoBaseDatos, c.construir(), QString()}.toXml();
  }
  std::unique_ptr<vd::test::DemoFixture> demo_;
  vd::data::Process process_;
};

}  // namespace

TEST_F(OrigenDatoDisenadorTest, LoadsTheFourSettingsAndKeepsTheRestOfTheRecordWhenSaving) {
  OrigenDatoDisenador d(process_);
  d.SetActualId(5);
  // Demo record 5 is a UNIDAC SQLite source on a file with no table prefix.
  EXPECT_EQ(d.tipoConexion, QStringLiteral("UNIDAC"));
  EXPECT_EQ(d.tipoBaseDatos, QStringLiteral("SQLITE"));
  EXPECT_TRUE(d.cadenaConexion.contains(QLatin1String("negocio.db")));
  EXPECT_TRUE(d.prefijoTablas.isEmpty());

  // A record with proxy settings and an element of a newer client.
  ejecutar(QStringLiteral(
      "insert into mn_origen_dato (Id, vd_Estado, Nombre, Parametros) values (41, 0, 'Remoto', "
      "'<Parametros_conexion><Tipo_base_datos>MYSQL</Tipo_base_datos><Cadena_conexion>URL=https://t/x;</"
      "Cadena_conexion>"
      "<Proxy_servidor>proxy.local</Proxy_servidor><Proxy_clave>s3creta</Proxy_clave><Extra a=\"1\">y</Extra>"
      "</Parametros_conexion>')"));
  d.SetActualId(41);
  // This record has no connection type, so it loads as ADO.
  EXPECT_EQ(d.tipoConexion, QStringLiteral("ADO")) << "a record without a connection type opens as ADO";
  d.tipoConexion = QStringLiteral("HTTP");
  d.prefijoTablas = QStringLiteral("mn_");
  ASSERT_TRUE(d.Grabar());
  const QString guardado = leer(QStringLiteral("select Parametros from mn_origen_dato where Id = 41"));
  // Saving writes an XML declaration with the ISO-8859-1 encoding.
  EXPECT_TRUE(guardado.startsWith(QLatin1String("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>")));
  // The four settings come first in a fixed order, then the elements the designer does not show,
  // in their stored order with attributes intact.
  const QStringList orden = {QStringLiteral("<Tipo_conexion>HTTP"),
                             QStringLiteral("<Tipo_base_datos>MYSQL"),
                             QStringLiteral("<Cadena_conexion>URL=https://t/x;"),
                             QStringLiteral("<Prefijo_tablas>mn_"),
                             QStringLiteral("<Proxy_servidor>proxy.local"),
                             QStringLiteral("<Proxy_clave>s3creta"),
                             QStringLiteral("<Extra a=\"1\">y")};
  qsizetype desde = 0;
  for (const QString& parte : orden) {
    const qsizetype en = guardado.indexOf(parte, desde);
    // indexOf returns -1 for a missing part, which fails here. Each part must start at or after
    // where the previous one started.
    EXPECT_GT(en, desde - 1) << parte.toStdString() << "\n" << guardado.toStdString();
    desde = en;
  }
  // Saving also sets vd_Estado to 1 and the modifying user to 1. The || concatenation is SQLite
  // syntax.
  EXPECT_EQ(
      leer(QStringLiteral("select vd_Estado || '/' || vd_Usuario_modificacion from mn_origen_dato where Id = 41")),
      QStringLiteral("1/1"));

  // A row that is gone is not written; a record that is not XML says so.
  d.SetActualId(0);
  EXPECT_TRUE(d.cadenaConexion.isEmpty());
  // After id 0 nothing is loaded, so there is no row to write and Grabar returns false.
  EXPECT_FALSE(d.Grabar());
  ejecutar(QStringLiteral("update mn_origen_dato set Parametros = '<Parametros_conexion><Tipo' where Id = 41"));
  // Parameters that are not well-formed XML make loading throw.
  EXPECT_THROW(d.SetActualId(41), vd::data::EDatabaseError);
}

TEST(CadenaConexion, EachBackEndsStringReadsBackWholeWithAwkwardValues) {
  auto c = [](const char* tipo, const char* base) {
    CadenaConexion x;
    x.tipoConexion = QLatin1String(tipo);
    x.tipoBaseDatos = QLatin1String(base);
    return x;
  };
  CadenaConexion mysql = c("UNIDAC", "MYSQL");
  mysql.servidor = QStringLiteral("db.local");
  mysql.puerto = QStringLiteral("3307");
  mysql.baseDatos = QStringLiteral("ventas");
  mysql.usuario = QStringLiteral("app");
  // Values containing ';', '}' or '=' must come back whole after construir and leer, which forces
  // quoting in the built string.
  mysql.clave = QStringLiteral("a;b}c=d");
  mysql.otras = {{QStringLiteral("Login Prompt"), QStringLiteral("False")}};
  CadenaConexion sqlite = c("UNIDAC", "SQLITE");
  sqlite.archivo = QStringLiteral("/datos/mis datos;1.db");
  sqlite.llave = QStringLiteral("k{1}");
  CadenaConexion odbc = c("ADO", "MYSQL");
  odbc.controlador = QStringLiteral("MariaDB Unicode");
  odbc.servidor = QStringLiteral("db.local");
  odbc.usuario = QStringLiteral("app");
  odbc.clave = QStringLiteral("x;y");
  CadenaConexion access = c("ADO", "ACCESS");
  access.controlador = QStringLiteral("MDBTools");
  access.archivo = QStringLiteral("/datos/viejo.mdb");
  CadenaConexion http = c("HTTP", "MYSQL");
  http.url = QStringLiteral("https://tunel.local/vd");
  http.servidor = QStringLiteral("10.0.0.5");
  http.baseDatos = QStringLiteral("ventas");
  http.clave = QStringLiteral("p;q");
  http.token = QStringLiteral("tok");

  struct Caso {
    CadenaConexion cadena;
    const char* empieza;
  } casos[] = {{mysql, "Provider Name=MySQL;Data Source=db.local;Port=3307"},
               {sqlite, "Provider Name=SQLite;Database={/datos/mis datos;1.db}"},
               {odbc, "Driver={MariaDB Unicode};Server=db.local"},
               {access, "Driver={MDBTools};DBQ=/datos/viejo.mdb"},
               {http, "URL=https://tunel.local/vd;Servidor=10.0.0.5"}};
  for (const Caso& caso : casos) {
    const QString texto = caso.cadena.construir();
    EXPECT_TRUE(texto.startsWith(QLatin1String(caso.empieza))) << texto.toStdString();
    const CadenaConexion leida = CadenaConexion::leer(caso.cadena.tipoConexion, caso.cadena.tipoBaseDatos, texto);
    // leer followed by construir must reproduce the text exactly, besides recovering each secret
    // and extra field.
    EXPECT_EQ(leida.construir(), texto);
    EXPECT_EQ(leida.clave, caso.cadena.clave) << texto.toStdString();
    EXPECT_EQ(leida.archivo, caso.cadena.archivo) << texto.toStdString();
    EXPECT_EQ(leida.llave, caso.cadena.llave) << texto.toStdString();
    EXPECT_EQ(leida.otras, caso.cadena.otras) << texto.toStdString();
  }

  // On screen the secrets are stars; what is edited around them keeps them.
  const QString real = mysql.construir();
  // Masking replaces the password value with stars, so the secret is not in what is shown.
  const QString visto = CadenaConexion::enmascarar(real);
  EXPECT_FALSE(visto.contains(QLatin1String("a;b")));
  EXPECT_TRUE(visto.contains(QLatin1String("Password=****")));
  const QString editado = QString(visto).replace(QLatin1String("db.local"), QLatin1String("db2.local"));
  const CadenaConexion vuelta =
      CadenaConexion::leer(QStringLiteral("UNIDAC"), QStringLiteral("MYSQL"), CadenaConexion::restaurar(editado, real));
  EXPECT_EQ(vuelta.servidor, QStringLiteral("db2.local"));
  EXPECT_EQ(vuelta.clave, QStringLiteral("a;b}c=d"));
}

TEST_F(OrigenDatoDisenadorTest, BuiltStringsOpenThroughTheDataLayerAndAFailureSaysTheDatabasesWords) {
  QTemporaryDir dir;
  CadenaConexion sqlite;
  sqlite.tipoConexion = QStringLiteral("UNIDAC");
  sqlite.tipoBaseDatos = QStringLiteral("SQLITE");
  sqlite.archivo = dir.filePath(QStringLiteral("con espacio;y punto y coma.db"));
  // probar returns an empty string on success and the database's own message otherwise. A missing
  // SQLite file is reported, not created.
  EXPECT_TRUE(OrigenDatoDisenador::probar(process_, registro(sqlite)).contains(QLatin1String("No existe la base")));
  // An empty file is enough for the same settings to open.
  QFile(sqlite.archivo).open(QIODevice::WriteOnly);
  EXPECT_EQ(OrigenDatoDisenador::probar(process_, registro(sqlite)), QString());

  VD_REQUIRE_MARIADB();
  const auto& server = vd::test::mariaDb();
  CadenaConexion mysql;
  mysql.tipoConexion = QStringLiteral("UNIDAC");
  mysql.tipoBaseDatos = QStringLiteral("MYSQL");
  mysql.servidor = server.host;
  mysql.puerto = QString::number(server.port);
  mysql.baseDatos = server.database;
  mysql.usuario = server.user;
  mysql.clave = server.password;
  EXPECT_EQ(OrigenDatoDisenador::probar(process_, registro(mysql)), QString());
  // The same MariaDB settings opened through the ODBC driver instead of directly.
  CadenaConexion odbc = mysql;
  odbc.tipoConexion = QStringLiteral("ADO");
  odbc.controlador = QStringLiteral("MariaDB Unicode");
  EXPECT_EQ(OrigenDatoDisenador::probar(process_, registro(odbc)), QString());
  mysql.clave = QStringLiteral("otra;clave");
  // A wrong password yields the server's own refusal text.
  EXPECT_TRUE(OrigenDatoDisenador::probar(process_, registro(mysql)).contains(QLatin1String("Access denied")));
}
