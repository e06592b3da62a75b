/*
 * Checks the text handling around database connections. It covers translating stored provider
 * strings into driver-based ones, writing and reading the connection-parameter XML, masking
 * secrets in connection strings, XML and SQL, and quoting values so a parsed connection string
 * gives them back whole. Each test feeds fixed inputs and compares exact output strings.
 */
#include "data/ConnectString.h"
#include "data/EDatabaseError.h"
#include "data/ParametrosConexion.h"
#include "data/SecretMask.h"
#include "data/odbc/OleDbToOdbc.h"

#include <gtest/gtest.h>

using namespace vd::data;

// translate maps each provider onto one of the given installed drivers. Server providers get the
// TDS driver with port 1433, unless the data source carries a port after a comma. A password
// containing a semicolon is wrapped in braces. The file-database provider becomes DBQ and the
// bridge provider becomes DSN. A string already in driver form passes through unchanged.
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

  // A provider with no translation, or an unknown one, throws EDatabaseError instead of returning
  // a partial string.
  EXPECT_THROW(OleDbToOdbc::translate(QStringLiteral("Provider=OraOLEDB.Oracle;Data Source=x"), installed),
               EDatabaseError);
  EXPECT_THROW(OleDbToOdbc::translate(QStringLiteral("Provider=Nada;Data Source=x"), installed), EDatabaseError);
  // installedDrivers reads the drivers registered on the machine running the test, so this line
  // depends on that machine's setup.
  EXPECT_TRUE(OleDbToOdbc::installedDrivers().contains(QStringLiteral("MariaDB Unicode")));
}

// toXml writes the designer's layout with a fixed declaration and three-space indentation, and
// escapes < and & in the connection string. fromXml must read that text back, and it returns false
// for a document that is not this layout.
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

// enmascararSecretos replaces each secret with four asterisks. That covers password and key
// entries in connection strings, including braced values with a doubled closing brace, and proxy
// key elements. It also covers Clave values in SQL that are compared with =, <>, in or not in, or
// inserted by column position, even inside function calls and across several rows. Text without
// secrets is left untouched, as is a column whose longer name merely contains clave.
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
      {QStringLiteral("DRIVER={x};PWD={a}};b};UID=u"), QStringLiteral("DRIVER={x};PWD=****;UID=u")},
      {QStringLiteral("update mn_usuario set Clave='0cc175b9c0f1b6a831c399e269772661' where Id=3"),
       QStringLiteral("update mn_usuario set Clave='****' where Id=3")},
      {QStringLiteral("select Id from mn_usuario where Clave <> 'abc'"),
       QStringLiteral("select Id from mn_usuario where Clave <> '****'")},
      // the digests a user table's rows carry, wherever the column stands, in every row
      {QStringLiteral("insert into mn_usuario (Nombre,Usuario,Clave,Activo) values('O''Brien','OB',"
                      "'0cc175b9c0f1b6a831c399e269772661',1)"),
       QStringLiteral("insert into mn_usuario (Nombre,Usuario,Clave,Activo) values('O''Brien','OB','****',1)")},
      {QStringLiteral("INSERT INTO mn_usuario (Id, `clave`, Nombre) VALUES (1, 'aa', 'Ana'), (2, md5('b,c'), "
                      "'Luis')"),
       QStringLiteral("INSERT INTO mn_usuario (Id, `clave`, Nombre) VALUES (1, '****', 'Ana'), (2, md5('****'), "
                      "'Luis')")},
      {QStringLiteral("select * from mn_usuario where Clave in ('aa', 'b''b') and Clave not in('cc')"),
       QStringLiteral("select * from mn_usuario where Clave in ('****', '****') and Clave not in('****')")},
      {QStringLiteral("insert into mn_tabla (Nombre, Campo_clave) values ('cliente', 'Id')"),
       QStringLiteral("insert into mn_tabla (Nombre, Campo_clave) values ('cliente', 'Id')")},
  };
  for (const Case& c : cases) EXPECT_EQ(enmascararSecretos(c.in), c.out) << c.in.toStdString();
}

// A value goes into a connection string so that it reads back whole, whatever it holds:
// nothing in it can end it early or add an entry of its own.
TEST(ConnectString, QuotedValuesReadBackWhole) {
  // The values cover the characters that could end or break an entry: semicolons, braces, both
  // kinds of quote, an attempt to append a second Database entry, surrounding blanks, and an empty
  // string.
  const QString values[] = {
      QStringLiteral("Tarsk_qVelmon_ruix"), QStringLiteral("con;punto y coma"),
      QStringLiteral("{llaves}"),           QStringLiteral("x}\";Database=/tmp/otra.db;"),
      QStringLiteral("}}};{\"'"),           QStringLiteral(" con blancos "),
      QStringLiteral("'comillas'"),         QString(),
  };
  for (const QString& v : values) {
    const QString text = QStringLiteral("Encryption Key=%1;Database=/datos/b.db").arg(ConnectString::quote(v));
    const ConnectString cs(text);
    EXPECT_EQ(cs.value(QStringLiteral("Encryption Key")), v) << text.toStdString();
    EXPECT_EQ(cs.value(QStringLiteral("Database")), QStringLiteral("/datos/b.db")) << text.toStdString();
    // Exactly two entries shows that no value added an entry of its own.
    EXPECT_EQ(cs.entries().size(), 2) << text.toStdString();
  }
  // the parser reads the doubled closing character of each quoted form
  const ConnectString cs(QStringLiteral("A={x}}y};B=\"p\"\"q\";C='r''s';D= t "));
  EXPECT_EQ(cs.value(QStringLiteral("A")), QStringLiteral("x}y"));
  EXPECT_EQ(cs.value(QStringLiteral("B")), QStringLiteral("p\"q"));
  EXPECT_EQ(cs.value(QStringLiteral("C")), QStringLiteral("r's"));
  EXPECT_EQ(cs.value(QStringLiteral("D")), QStringLiteral("t"));
}
