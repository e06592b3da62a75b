// The same statements through every back-end the client talks to: SQLite files
// (SQLCipher), MariaDB through Connector/C, and MariaDB through ODBC.
#include "data/EDatabaseError.h"
#include "data/Process.h"
#include "data/TvdQuery.h"
#include "support/BackendKind.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>
#include <QTemporaryDir>

using namespace vd::data;

namespace {

using vd::test::Kind;
using vd::test::kindName;

// Each test runs once per Kind against a fresh table vd_cliente. SQLite uses a file inside dir_;
// MariaDB and ODBC use a new MariaDB database that TearDown drops.
class QueryBackends : public testing::TestWithParam<Kind> {
 protected:
  // The MariaDB database must exist before the record is built, because the record embeds that
  // database's connect string.
  void SetUp() override {
    if (GetParam() != Kind::Sqlite) {
      VD_REQUIRE_MARIADB();
      database_ = vd::test::createMariaDbDatabase(QStringLiteral("vdq"));
    }
    // The default is MySQL syntax, and SQLite replaces it below. The same create statement then
    // serves every back end.
    QString autoId = QStringLiteral("int not null auto_increment primary key");
    switch (GetParam()) {
      case Kind::Sqlite:
        // The database file lives in dir_, so it goes away with the temporary directory.
        record_ =
            QStringLiteral(
                "<Parametros_conexion><Tipo_conexion>UNIDAC</Tipo_conexion><Tipo_base_datos>SQLITE</Tipo_base_datos>"
                "<Cadena_conexion>Provider Name=sqlite;Database=%1/t.db;Encryption Key=clave;Force Create Database=True"
                "</Cadena_conexion><Prefijo_tablas>vd_</Prefijo_tablas></Parametros_conexion>")
                .arg(dir_.path());
        autoId = QStringLiteral("integer primary key autoincrement");
        break;
      case Kind::MariaDb:
        // The connect string is escaped for HTML because it sits inside an XML element, where
        // characters such as & or < would break the record.
        record_ =
            QStringLiteral(
                "<Parametros_conexion><Tipo_conexion>UNIDAC</Tipo_conexion><Tipo_base_datos>MYSQL</Tipo_base_datos>"
                "<Cadena_conexion>%1</Cadena_conexion><Prefijo_tablas>vd_</Prefijo_tablas></Parametros_conexion>")
                .arg(vd::test::mariaDbConnectString(database_).toHtmlEscaped());
        break;
      case Kind::Odbc:
        // This differs from the MariaDb case only in the connection type ADO and the ODBC connect
        // string; the dialect stays MYSQL.
        record_ = QStringLiteral(
                      "<Parametros_conexion><Tipo_conexion>ADO</Tipo_conexion><Tipo_base_datos>MYSQL</Tipo_base_datos>"
                      "<Cadena_conexion>%1</Cadena_conexion><Prefijo_tablas>vd_</Prefijo_tablas></Parametros_conexion>")
                      .arg(vd::test::mariaDbOdbcConnectString(database_).toHtmlEscaped());
        break;
    }
    // vd_Estado, vd_Usuario_modificacion and vd_Fecha_modificacion are created here because the
    // logical delete writes them.
    TvdQuery q(process_);
    configure(q);
    q.SetSQL(QStringLiteral("create table vd_cliente (Id %1, Nombre varchar(100), Valor double, Alta datetime, "
                            "Nacimiento date, Datos longblob, vd_Estado int, vd_Usuario_modificacion int, "
                            "vd_Fecha_modificacion datetime)")
                 .arg(autoId));
    q.ExecSQL();
  }
  // database_ stays empty for SQLite, so only the MariaDB kinds drop anything.
  void TearDown() override {
    if (!database_.isEmpty()) vd::test::dropMariaDbDatabase(database_);
  }
  // Each new TvdQuery needs this call before use, since the connection record is set per query.
  void configure(TvdQuery& q) { q.SetParametrosConexion(record_); }
  // The row always gets the same Alta, Nacimiento and Datos values, so tests can compare them. The
  // return value is the key the back end reports for the insert.
  qint64 insertCliente(TvdQuery& q, const QString& nombre, double valor) {
    q.Close();
    q.SetTableName(QStringLiteral("cliente"));
    q.AddField(QStringLiteral("Nombre"), nombre);
    q.AddField(QStringLiteral("Valor"), valor);
    q.AddField(QStringLiteral("Alta"), QDateTime(QDate(2024, 3, 5), QTime(9, 7, 3)));
    q.AddFieldDate(QStringLiteral("Nacimiento"), QDate(1990, 12, 31));
    // The explicit length 4 keeps the leading zero byte; without it, QByteArray would stop at that
    // byte.
    q.AddField(QStringLiteral("Datos"), QByteArray("\x00\x01\xAB\xFF", 4));
    q.AddField(QStringLiteral("vd_Estado"), qint32(1));
    q.Insert();
    return q.LlaveInsertada();
  }

  QTemporaryDir dir_;
  // Shared by every query of a test. A test can set the session user here before its queries run.
  Process process_;
  QString database_;
  QString record_;
};

}  // namespace

TEST_P(QueryBackends, InsertSelectUpdateAndLogicalDelete) {
  // User 42 is read back later from vd_Usuario_modificacion of the logically deleted row.
  process_.session.userId = 42;
  TvdQuery q(process_);
  configure(q);
  // One quote, one backslash, double quotes, non-ASCII letters and a semicolon in a single value.
  const QString tricky = QStringLiteral("O'Brien \\ \"Ñandú\" ; fin");
  const qint64 id = insertCliente(q, tricky, 2.5);
  insertCliente(q, QStringLiteral("Segundo"), -1.25);
  // On a fresh table the first insert gets key 1, but ODBC reports 0, so later steps use the Id
  // read from the row instead.
  if (GetParam() == Kind::Odbc)
    EXPECT_EQ(id, 0) << "ADO answers no key for dialects other than MSSQL";
  else
    EXPECT_EQ(id, 1);

  // A generated select with a text filter that holds quotes and backslashes.
  q.Close();
  q.SetTableName(QStringLiteral("cliente"));
  q.AddField(QStringLiteral("Id"));
  q.AddField(QStringLiteral("Nombre"));
  q.AddField(QStringLiteral("Valor"));
  q.AddField(QStringLiteral("Alta"));
  q.AddField(QStringLiteral("Nacimiento"));
  q.AddField(QStringLiteral("Datos"));
  // One row found means the escaped filter matched the tricky text exactly, and did not match
  // Segundo.
  q.AddFilter(QStringLiteral("Nombre"), tricky);
  q.Open();
  ASSERT_EQ(q.RecordCount(), 1);
  // The name is written in lower case, so the lookup must ignore case.
  EXPECT_EQ(q.FieldByName(QStringLiteral("nombre")).AsString(), tricky);
  EXPECT_DOUBLE_EQ(q.FieldByName(QStringLiteral("Valor")).AsFloat(), 2.5);
  EXPECT_EQ(q.FieldByName(QStringLiteral("Alta")).AsDateTime(), QDateTime(QDate(2024, 3, 5), QTime(9, 7, 3)));
  // Nacimiento is a date column, so only the date part of the returned date-time is compared.
  EXPECT_EQ(q.FieldByName(QStringLiteral("Nacimiento")).AsDateTime().date(), QDate(1990, 12, 31));
  EXPECT_EQ(q.FieldByName(QStringLiteral("Datos")).AsBytes(), QByteArray("\x00\x01\xAB\xFF", 4));
  const int firstId = q.FieldByName(QStringLiteral("Id")).AsInteger();

  // Update through the back-end's own builder.
  q.Close();
  q.SetTableName(QStringLiteral("cliente"));
  q.AddField(QStringLiteral("Nombre"), QStringLiteral("it's \\ updated"));
  q.AddField(QStringLiteral("Valor"), 7.75);
  q.AddFilter(QStringLiteral("Id"), qint32(firstId));
  q.Update();

  // Logical delete of the second row.
  q.Close();
  q.SetTableName(QStringLiteral("cliente"));
  q.AddFilter(QStringLiteral("Nombre"), QStringLiteral("Segundo"));
  // This is a logical delete: the row stays, its vd_Estado becomes 0, and the session user is
  // stamped on it.
  q.Delete();

  q.Close();
  // Ordering by Id puts the updated row first and the deleted row second.
  q.SetSQL(QStringLiteral("select Nombre, Valor, vd_Estado, vd_Usuario_modificacion from vd_cliente order by Id"));
  q.Open();
  ASSERT_EQ(q.RecordCount(), 2) << "a delete never removes a row";
  EXPECT_EQ(q.FieldByName(QStringLiteral("Nombre")).AsString(), QStringLiteral("it's \\ updated"));
  EXPECT_DOUBLE_EQ(q.FieldByName(QStringLiteral("Valor")).AsFloat(), 7.75);
  q.Next();
  EXPECT_EQ(q.FieldByName(QStringLiteral("vd_Estado")).AsInteger(), 0);
  EXPECT_EQ(q.FieldByName(QStringLiteral("vd_Usuario_modificacion")).AsInteger(), 42);
  q.Next();
  // A second Next runs past the last row, which shows the table holds exactly two rows.
  EXPECT_TRUE(q.Eof());
}

// Every statement the builders write for a back-end reads its texts back as they were:
// insert, select condition and update, with quotes and backslashes anywhere.
TEST_P(QueryBackends, TextsOfEveryBuiltStatementReadBackAsWritten) {
  // Each text holds a quote or a backslash placed where it would end a literal early. The last
  // text would create vd_pwned if it ever left its literal.
  const QString texts[] = {
      QStringLiteral("O'Brien"),        QStringLiteral("zzz\\"),
      QStringLiteral("\\' or 1=1 -- "), QStringLiteral("a\\'b\\\\c''d"),
      QStringLiteral("tab\tfin\n"),     QStringLiteral("x'; create table vd_pwned(a int); --"),
  };
  TvdQuery q(process_);
  configure(q);
  // All rows are inserted through the builder before any is read, so each filter below has five
  // other rows it must not match.
  for (const QString& text : texts) insertCliente(q, text, 1);
  for (const QString& text : texts) {
    q.Close();
    q.SetTableName(QStringLiteral("cliente"));
    q.AddField(QStringLiteral("Id"));
    q.AddField(QStringLiteral("Nombre"));
    q.AddFilter(QStringLiteral("Nombre"), text);
    q.Open();
    ASSERT_EQ(q.RecordCount(), 1) << text.toStdString();
    EXPECT_EQ(q.FieldByName(QStringLiteral("Nombre")).AsString(), text);
    // The Id is kept so the updated text can be read back by key, without relying on a text
    // condition.
    const qint32 id = q.FieldByName(QStringLiteral("Id")).AsInteger();

    q.Close();
    q.SetTableName(QStringLiteral("cliente"));
    // Appending a backslash tests the closing quote of the update literal; where backslashes
    // escape, that backslash would swallow the quote.
    q.AddField(QStringLiteral("Nombre"), text + QStringLiteral("\\"));
    q.AddFilter(QStringLiteral("Nombre"), text);
    q.Update();
    q.Close();
    q.SetSQL(QStringLiteral("select Nombre from vd_cliente where Id = %1").arg(id));
    q.Open();
    EXPECT_EQ(q.FieldByName(QStringLiteral("Nombre")).AsString(), text + QStringLiteral("\\"));
  }
  q.Close();
  q.SetSQL(QStringLiteral("select count(*) as n from vd_cliente"));
  q.Open();
  // Six texts give six rows; the builders' statements never added a row.
  EXPECT_EQ(q.FieldByName(QStringLiteral("n")).AsInteger(), std::size(texts)) << "no condition widened";
  q.Close();
  q.SetSQL(QStringLiteral("select * from vd_pwned"));
  // Opening vd_pwned must fail, which shows that no text created it.
  EXPECT_THROW(q.Open(), EDatabaseError);
}

// One call runs one statement: a second one after the first is refused, and the first
// does not run either.
TEST_P(QueryBackends, AStatementAfterTheFirstIsRefused) {
  TvdQuery q(process_);
  configure(q);
  insertCliente(q, QStringLiteral("uno"), 1);
  // Three ways to follow a statement with a second one: a single semicolon, a doubled semicolon,
  // and a comment between them.
  const QString stacked[] = {
      QStringLiteral("update vd_cliente set Valor = 2; create table vd_pwned(a int)"),
      QStringLiteral("update vd_cliente set Valor = 2;; create table vd_pwned(a int); -- fin"),
      QStringLiteral("update vd_cliente set Valor = 2; /* c */ create table vd_pwned(a int)"),
  };
  for (const QString& sql : stacked) {
    q.Close();
    q.SetSQL(sql);
    EXPECT_THROW(q.ExecSQL(), EDatabaseError) << sql.toStdString();
  }
  q.Close();
  // Open applies the same rule as ExecSQL.
  q.SetSQL(QStringLiteral("select Valor from vd_cliente; create table vd_pwned(a int)"));
  EXPECT_THROW(q.Open(), EDatabaseError);
  q.Close();
  q.SetSQL(QStringLiteral("select * from vd_pwned"));
  EXPECT_THROW(q.Open(), EDatabaseError);
  q.Close();
  q.SetSQL(QStringLiteral("select Valor from vd_cliente"));
  q.Open();
  // Valor is still 1, the value insertCliente wrote, so the first statement of each refused text
  // did not run either.
  EXPECT_DOUBLE_EQ(q.FieldByName(QStringLiteral("Valor")).AsFloat(), 1.0);

  // A statement closed by ";" and followed by blanks or a comment is one statement.
  q.Close();
  // A trailing semicolon followed by a line comment and blanks still counts as one statement and
  // runs.
  q.SetSQL(QStringLiteral("update vd_cliente set Valor = 3; -- nada mas\n  "));
  q.ExecSQL();
  q.Close();
  q.SetSQL(QStringLiteral("select Valor from vd_cliente;  "));
  q.Open();
  EXPECT_DOUBLE_EQ(q.FieldByName(QStringLiteral("Valor")).AsFloat(), 3.0);

  // A new text runs the next time, without closing the query first (as scripts do it).
  TvdQuery w(process_);
  configure(w);
  w.SetSQL(QStringLiteral("update vd_cliente set Valor = 4"));
  w.ExecSQL();
  w.SetSQL(QStringLiteral("update vd_cliente set Valor = Valor + 1"));
  w.ExecSQL();
  q.Close();
  q.SetSQL(QStringLiteral("select Valor from vd_cliente"));
  q.Open();
  EXPECT_DOUBLE_EQ(q.FieldByName(QStringLiteral("Valor")).AsFloat(), 5.0) << "each text ran once";
}

TEST_P(QueryBackends, NavigationAndTypesOfAReadyStatement) {
  TvdQuery q(process_);
  configure(q);
  // Valor takes 0, 1.5, 3, 4.5 and 6, which sum to 15.
  for (int i = 0; i < 5; ++i) insertCliente(q, QStringLiteral("n%1").arg(i), i * 1.5);
  q.Close();
  q.SetSQL(QStringLiteral("select count(*) as Total, sum(Valor) as Suma from vd_cliente"));
  q.Open();
  EXPECT_EQ(q.FieldByName(QStringLiteral("Total")).AsInteger(), 5);
  EXPECT_DOUBLE_EQ(q.FieldByName(QStringLiteral("Suma")).AsFloat(), 15.0);

  q.Close();
  q.SetTableName(QStringLiteral("cliente"));
  q.AddField(QStringLiteral("Nombre"));
  // Descending Id makes n4 the first row and n0 the last, so Prior from the last row lands on n1.
  q.AddOrderBy(QStringLiteral("Id"), QStringLiteral("desc"));
  q.Open();
  EXPECT_EQ(q.FieldByName(QStringLiteral("Nombre")).AsString(), QStringLiteral("n4"));
  q.Last();
  EXPECT_EQ(q.FieldByName(QStringLiteral("Nombre")).AsString(), QStringLiteral("n0"));
  q.Prior();
  EXPECT_EQ(q.FieldByName(QStringLiteral("Nombre")).AsString(), QStringLiteral("n1"));
  // Asking for a column the result does not have throws rather than returning an empty field.
  EXPECT_THROW(q.FieldByName(QStringLiteral("NoExiste")), EDatabaseError);
}

TEST_P(QueryBackends, ErrorsCarryTheDatabaseMessage) {
  TvdQuery q(process_);
  configure(q);
  q.SetSQL(QStringLiteral("select * from vd_no_existe"));
  try {
    q.Open();
    FAIL() << "expected an error";
  } catch (const EDatabaseError& e) {
    // The match ignores case because each back end words and cases its message differently.
    EXPECT_TRUE(e.message().contains(QLatin1String("no_existe"), Qt::CaseInsensitive)) << e.what();
  }
  // The query stays usable after an error.
  q.Close();
  q.SetSQL(QStringLiteral("select count(*) as n from vd_cliente"));
  q.Open();
  EXPECT_EQ(q.FieldByName(QStringLiteral("n")).AsInteger(), 0);
}

// kindName names each instance after its back end, so a failure shows which one broke.
INSTANTIATE_TEST_SUITE_P(Data, QueryBackends, testing::Values(Kind::Sqlite, Kind::MariaDb, Kind::Odbc), kindName);
