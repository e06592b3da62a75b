#include "data/EDatabaseError.h"
#include "data/ParametrosConexion.h"
#include "data/SecretMask.h"
#include "data/odbc/OleDbToOdbc.h"

#include <gtest/gtest.h>

using namespace vd::data;

TEST(OleDbToOdbc, TranslatesStoredProvidersToInstalledDrivers) {
  const QStringList installed = {QStringLiteral("FreeTDS"), QStringLiteral("MariaDB Unicode"),
                                 QStringLiteral("MDBTools")};
  struct Case {
    const char* name;
    QString oledb;
    QString odbc;
  };
  const Case cases[] = {
      {"sql server through FreeTDS",
       QStringLiteral("Provider=SQLOLEDB.1;Password=s3c;Persist Security Info=True;User ID=sa;Initial Catalog=crm;Data "
                      "Source=srv01"),
       QStringLiteral("Driver={FreeTDS};Server=srv01;Port=1433;TDS_Version=7.4;Database=crm;UID=sa;PWD=s3c;")},
      {"port in the data source", QStringLiteral("Provider=MSOLEDBSQL;Data Source=srv,1500;User ID=u;Password=p"),
       QStringLiteral("Driver={FreeTDS};Server=srv;Port=1500;TDS_Version=7.4;UID=u;PWD=p;")},
      {"password with a semicolon", QStringLiteral("Provider=SQLNCLI11;Data Source=s;User ID=u;Password=\"a;b\""),
       QStringLiteral("Driver={FreeTDS};Server=s;Port=1433;TDS_Version=7.4;UID=u;PWD={a;b};")},
      {"access", QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=/datos/ventas.mdb"),
       QStringLiteral("Driver={MDBTools};DBQ=/datos/ventas.mdb;")},
      {"odbc bridge", QStringLiteral("Provider=MSDASQL.1;Data Source=ventas;User ID=u;Password=p"),
       QStringLiteral("DSN=ventas;UID=u;PWD=p;")},
      {"already odbc", QStringLiteral("DRIVER={MariaDB Unicode};SERVER=h;UID=u"),
       QStringLiteral("DRIVER={MariaDB Unicode};SERVER=h;UID=u")},
  };
  for (const Case& c : cases) EXPECT_EQ(OleDbToOdbc::translate(c.oledb, installed), c.odbc) << c.name;

  EXPECT_THROW(OleDbToOdbc::translate(QStringLiteral("Provider=OraOLEDB.Oracle;Data Source=x"), installed),
               EDatabaseError);
  EXPECT_THROW(OleDbToOdbc::translate(QStringLiteral("Provider=Nada;Data Source=x"), installed), EDatabaseError);
  EXPECT_TRUE(OleDbToOdbc::installedDrivers().contains(QStringLiteral("MariaDB Unicode")));
}

TEST(ParametrosConexion, WritesTheDesignerLayoutAndReadsItBack) {
  ParametrosConexion p{QStringLiteral("ADO"), QStringLiteral("MSSQL"),
                       QStringLiteral("Provider=SQLOLEDB.1;Password=a<b&c"), QStringLiteral("mn_")};
  EXPECT_EQ(p.toXml(),
            QStringLiteral("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n"
                           "<Parametros_conexion>\n"
                           "   <Tipo_conexion>ADO</Tipo_conexion>\n"
                           "   <Tipo_base_datos>MSSQL</Tipo_base_datos>\n"
                           "   <Cadena_conexion>Provider=SQLOLEDB.1;Password=a&lt;b&amp;c</Cadena_conexion>\n"
                           "   <Prefijo_tablas>mn_</Prefijo_tablas>\n"
                           "</Parametros_conexion>\n"));
  ParametrosConexion back;
  ASSERT_TRUE(ParametrosConexion::fromXml(p.toXml(false), back));
  EXPECT_EQ(back.cadenaConexion, p.cadenaConexion);
  EXPECT_FALSE(ParametrosConexion::fromXml(QStringLiteral("<x/>"), back));
}

TEST(SecretMask, HidesPasswordsKeysAndComparedDigests) {
  struct Case {
    QString in, out;
  };
  const Case cases[] = {
      {QStringLiteral("Provider=SQLOLEDB.1;Password=s3c;User ID=sa"),
       QStringLiteral("Provider=SQLOLEDB.1;Password=****;User ID=sa")},
      {QStringLiteral("DRIVER={x};PWD={a;b};UID=u"), QStringLiteral("DRIVER={x};PWD=****;UID=u")},
      {QStringLiteral("Database=f.db;Encryption Key=abc"), QStringLiteral("Database=f.db;Encryption Key=****")},
      {QStringLiteral("where Usuario = 'A' and Clave = 'ab''c'"),
       QStringLiteral("where Usuario = 'A' and Clave = '****'")},
      {QStringLiteral("<Proxy_clave>x</Proxy_clave>"), QStringLiteral("<Proxy_clave>****</Proxy_clave>")},
      {QStringLiteral("select Nombre from usuario"), QStringLiteral("select Nombre from usuario")},
  };
  for (const Case& c : cases) EXPECT_EQ(enmascararSecretos(c.in), c.out);
}
