/*
 * Exercises how TvdQuery takes its connection record, an XML text under a Parametros_conexion
 * root, and what each setting then changes when a query opens or executes. The record's children
 * are applied in a fixed order, and a malformed record is held back until Open or ExecSQL reports
 * it. An unrecognised dialect leaves the previous one in place. Later tests run real statements
 * through a Process, checking that equal connect strings share one pooled connection, that the
 * pool stays bounded, that failing connections name their cause and that the run log masks filter
 * values.
 */
#include "data/EDatabaseError.h"
#include "data/Process.h"
#include "data/TvdQuery.h"
#include "data/sqlite/SqliteConnection.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QTemporaryDir>

using namespace vd::data;

namespace {
// Wraps the children in the root element the record needs, so cases that test other faults never
// fail merely because of the root.
QString record(const QString& body) {
  return QStringLiteral("<Parametros_conexion>%1</Parametros_conexion>").arg(body);
}
}  // namespace

// Each case lists the expected connection type, database type, connect string, prefix, proxy type
// and proxy port. The second case shows that the order of the XML children does not matter. The
// third shows that applying stops at the first child that cannot be read: the proxy type "x" is
// not a number, so the port 8080 after it is never set, while the type and prefix read before it
// keep their values.
TEST(TvdQueryConfig, RecordsApplyInTheirFixedOrderAndStopAtTheFirstFailure) {
  Process process;
  struct Case {
    const char* name;
    QString text;
    QString tipoConexion, tipoBaseDatos, cadena, prefijo;
    int proxyTipo, proxyPuerto;
  };
  // The last two cases reject the whole record, one as unclosed XML and one for a root other than
  // Parametros_conexion, so every value stays at its default of empty text and 0.
  const Case cases[] = {
      {"only type and string",
       record(
           QStringLiteral("<Tipo_conexion>ADO</Tipo_conexion><Cadena_conexion>Provider=SQLOLEDB.1</Cadena_conexion>")),
       QStringLiteral("ADO"), QString(), QStringLiteral("Provider=SQLOLEDB.1"), QString(), 0, 0},
      {"children in another order",
       record(QStringLiteral(
           "<Prefijo_tablas>mn_</Prefijo_tablas><Tipo_base_datos>MYSQL</Tipo_base_datos>"
           "<Cadena_conexion>Provider Name=mySQL</Cadena_conexion><Tipo_conexion>UNIDAC</Tipo_conexion>")),
       QStringLiteral("UNIDAC"), QStringLiteral("MYSQL"), QStringLiteral("Provider Name=mySQL"), QStringLiteral("mn_"),
       0, 0},
      {"bad number stops before the proxy port",
       record(QStringLiteral(
           "<Tipo_conexion>UNIDAC</Tipo_conexion><Prefijo_tablas>p_</Prefijo_tablas><Proxy_tipo>x</Proxy_tipo>"
           "<Proxy_puerto>8080</Proxy_puerto>")),
       QStringLiteral("UNIDAC"), QString(), QString(), QStringLiteral("p_"), 0, 0},
      {"proxy values", record(QStringLiteral("<Proxy_tipo>2</Proxy_tipo><Proxy_puerto>8080</Proxy_puerto>")), QString(),
       QString(), QString(), QString(), 2, 8080},
      {"not XML", QStringLiteral("<Parametros_conexion><Tipo_conexion>ADO"), QString(), QString(), QString(), QString(),
       0, 0},
      {"wrong root", QStringLiteral("<Otra><Tipo_conexion>ADO</Tipo_conexion></Otra>"), QString(), QString(), QString(),
       QString(), 0, 0},
  };
  for (const Case& c : cases) {
    // A fresh query per case, so values from an earlier case cannot leak into the next one's
    // expectations.
    TvdQuery q(process);
    q.SetParametrosConexion(c.text);
    // The raw text is returned as given, even when it could not be read.
    EXPECT_EQ(q.ParametrosConexion(), c.text) << c.name;
    EXPECT_EQ(q.TipoConexion(), c.tipoConexion) << c.name;
    EXPECT_EQ(q.TipoBaseDatos(), c.tipoBaseDatos) << c.name;
    EXPECT_EQ(q.ConnectionString(), c.cadena) << c.name;
    EXPECT_EQ(q.PrefijoTablas(), c.prefijo) << c.name;
    EXPECT_EQ(q.ProxyTipo(), c.proxyTipo) << c.name;
    EXPECT_EQ(q.ProxyPuerto(), c.proxyPuerto) << c.name;
  }
}

// Setting a bad record does not throw. The failure is kept and raised as an EDatabaseError naming
// the connection record when the query is opened or executed. The third entry is well-formed XML
// whose proxy port is not a number, so a failed conversion counts as malformed just like broken
// XML.
TEST(TvdQueryConfig, AMalformedRecordIsReportedWhenTheQueryRunsAndTheEmptyRecordIsNot) {
  Process process;
  const QString malformed[] = {
      QStringLiteral("<Parametros_conexion><Tipo_conexion>ADO"),
      QStringLiteral("<Otra><Tipo_conexion>ADO</Tipo_conexion></Otra>"),
      record(QStringLiteral("<Tipo_conexion>UNIDAC</Tipo_conexion><Proxy_puerto>ochenta</Proxy_puerto>")),
  };
  for (const QString& text : malformed) {
    TvdQuery q(process);
    q.SetParametrosConexion(text);
    q.SetSQL(QStringLiteral("select 1"));
    try {
      q.Open();
      ADD_FAILURE() << "no error for " << text.toStdString();
    } catch (const EDatabaseError& e) {
      EXPECT_TRUE(e.message().contains(QStringLiteral("registro de conexión"))) << e.message().toStdString();
    }
    // The failed Open does not clear the stored error, so ExecSQL on the same query still throws.
    EXPECT_THROW(q.ExecSQL(), EDatabaseError) << text.toStdString();
    // A good record afterwards makes the query usable again.
    q.SetParametrosConexion(record(QStringLiteral("<Tipo_conexion>ODBC</Tipo_conexion>")));
    // ODBC is used because, as WithoutABackEndNothingRuns shows, that type opens without a back
    // end, so any throw here could only come from the old record.
    EXPECT_NO_THROW(q.Open());
  }
  TvdQuery empty(process);
  // An empty record is not a malformed one: nothing is reported and the query opens with no rows.
  empty.SetParametrosConexion(QString());
  empty.SetSQL(QStringLiteral("select 1"));
  EXPECT_NO_THROW(empty.Open());
  EXPECT_TRUE(empty.Eof());
}

// Only an exact, case-sensitive match of an accepted name replaces the dialect, so lower case and
// a leading space count as unknown. The later records carry no Tipo_conexion, which also shows
// that the dialect survives records that leave other settings out.
TEST(TvdQueryConfig, ADialectOutsideTheFiveNamesKeepsTheOneBefore) {
  Process process;
  TvdQuery q(process);
  q.SetParametrosConexion(
      record(QStringLiteral("<Tipo_conexion>UNIDAC</Tipo_conexion><Tipo_base_datos>MYSQL</Tipo_base_datos>")));
  for (const char* other : {"POSTGRES", "mysql", " MYSQL"}) {
    q.SetParametrosConexion(record(QStringLiteral("<Tipo_base_datos>%1</Tipo_base_datos>").arg(QLatin1String(other))));
    EXPECT_EQ(q.TipoBaseDatos(), QStringLiteral("MYSQL")) << other;
  }
}

// An empty Prefijo_tablas element sets the prefix to empty rather than being skipped, so the table
// reads as plain "usuario" instead of "mn_usuario". The table name and filter given between the
// two records are kept. The two spaces ending the expected text are part of the built statement.
TEST(TvdQueryConfig, AnEmptyPrefixReplacesAnEarlierOneAndPartsSurviveANewRecord) {
  Process process;
  TvdQuery q(process);
  q.SetParametrosConexion(
      record(QStringLiteral("<Tipo_conexion>UNIDAC</Tipo_conexion><Prefijo_tablas>mn_</Prefijo_tablas>")));
  q.SetTableName(QStringLiteral("usuario"));
  q.AddFilter(QStringLiteral("Id"), qint32(1));
  q.SetParametrosConexion(
      record(QStringLiteral("<Tipo_conexion>UNIDAC</Tipo_conexion><Prefijo_tablas></Prefijo_tablas>")));
  EXPECT_EQ(q.SentenciaSelect(), QStringLiteral("select * from usuario where 1=1 and Id = 1  "));
}

// SetSQL drops fields and filters but keeps the order list. Once a statement is set,
// SentenciaSelect returns it unchanged, without the order appended.
TEST(TvdQueryConfig, SettingSqlEmptiesFieldsAndFiltersButKeepsTheOrder) {
  Process process;
  TvdQuery q(process);
  q.AddField(QStringLiteral("a"));
  q.AddFilter(QStringLiteral("b"), QStringLiteral("x"));
  q.AddOrderBy(QStringLiteral("c"));
  q.SetSQL(QStringLiteral("select 1"));
  EXPECT_TRUE(q.Campos().isEmpty());
  EXPECT_TRUE(q.Filtros().isEmpty());
  EXPECT_EQ(q.Orden().size(), 1);
  EXPECT_EQ(q.SentenciaSelect(), QStringLiteral("select 1"));
}

// With ODBC no back end is present: Open and ExecSQL do nothing and throw nothing, the result is
// empty and the time-out reads -1.
TEST(TvdQueryConfig, WithoutABackEndNothingRuns) {
  Process process;
  TvdQuery none(process);
  none.SetParametrosConexion(record(QStringLiteral("<Tipo_conexion>ODBC</Tipo_conexion>")));
  none.SetSQL(QStringLiteral("select * from whatever"));
  EXPECT_NO_THROW(none.Open());
  EXPECT_TRUE(none.Eof());
  EXPECT_EQ(none.RecordCount(), 0);
  EXPECT_NO_THROW(none.ExecSQL());
  EXPECT_EQ(none.CommandTimeOut(), -1);

  TvdQuery http(process);
  http.SetParametrosConexion(
      record(QStringLiteral("<Tipo_conexion>HTTP</Tipo_conexion><Cadena_conexion>URL=http://x</Cadena_conexion>")));
  EXPECT_TRUE(http.TieneBackend());
  EXPECT_EQ(http.CommandTimeOut(), -1);  // the tunnel has no time-out setting

  // Only ADO reports a command time-out: 300 by default, and a set value is kept. For UNIDAC a set
  // value of 600 is ignored and -1 stays.
  TvdQuery ado(process);
  ado.SetTipoConexion(QStringLiteral("ADO"));
  EXPECT_EQ(ado.CommandTimeOut(), 300);
  ado.SetCommandTimeOut(600);
  EXPECT_EQ(ado.CommandTimeOut(), 600);
  TvdQuery uni(process);
  uni.SetTipoConexion(QStringLiteral("UNIDAC"));
  uni.SetCommandTimeOut(600);
  EXPECT_EQ(uni.CommandTimeOut(), -1);
}

// The pool is reached through the Process, so a and b, given the same connect string, reuse one
// connection, and the table b reads is the one a created. The loop then adds eleven more strings,
// twelve distinct in all, and the pool ends with 10 entries, so reaching its limit evicts rather
// than fails. Each loop query reads back 1 to prove its connection worked.
TEST(TvdQueryConfig, QueriesWithTheSameConnectStringShareOnePooledConnection) {
  QTemporaryDir dir;
  Process process;
  const QString cs = QStringLiteral("Provider Name=sqlite;Database=%1/a.db;Force Create Database=True").arg(dir.path());
  TvdQuery a(process), b(process);
  a.SetTipoConexion(QStringLiteral("UNIDAC"));
  a.SetConnectionString(cs);
  b.SetTipoConexion(QStringLiteral("UNIDAC"));
  b.SetConnectionString(cs);
  a.SetSQL(QStringLiteral("create table t (a int)"));
  a.ExecSQL();
  b.SetSQL(QStringLiteral("select * from t"));
  b.Open();
  EXPECT_EQ(process.pool().size(), 1);
  // An eleventh connect string retires the least used connection instead of failing.
  for (int i = 0; i < 11; ++i) {
    TvdQuery q(process);
    q.SetTipoConexion(QStringLiteral("UNIDAC"));
    q.SetConnectionString(
        QStringLiteral("Provider Name=sqlite;Database=%1/p%2.db;Force Create Database=True").arg(dir.path()).arg(i));
    q.SetSQL(QStringLiteral("select 1 as x"));
    q.Open();
    EXPECT_EQ(q.FieldByName(QStringLiteral("x")).AsInteger(), 1);
  }
  EXPECT_EQ(process.pool().size(), 10);
}

TEST(TvdQueryConfig, BadConnectionsGiveClearErrors) {
  QTemporaryDir dir;
  {
    // The keyed database is created in its own scope, so this connection is gone before the
    // failing cases open the same file.
    SqliteConnection create(
        QStringLiteral("Provider Name=sqlite;Database=%1/k.db;Encryption Key=buena;Force Create Database=True")
            .arg(dir.path()));
    create.execute(QStringLiteral("create table t (a int)"));
    create.execute(QStringLiteral("insert into t values (1)"));
  }
  const QFile file(dir.filePath(QStringLiteral("k.db")));
  struct Case {
    const char* name;
    QString connectString;
    const char* expected;
  };
  const Case cases[] = {
      {"wrong key", QStringLiteral("Provider Name=sqlite;Database=%1/k.db;Encryption Key=mala").arg(dir.path()),
       "clave de cifrado"},
      {"missing file", QStringLiteral("Provider Name=sqlite;Database=%1/nada.db").arg(dir.path()), "No existe"},
      {"unknown provider", QStringLiteral("Provider Name=Oracle;Data Source=x"), "Proveedor no disponible"},
      {"no provider", QStringLiteral("Database=x"), "Provider Name"},
      {"stopped server", QStringLiteral("Provider Name=mySQL;Data Source=127.0.0.1;Port=1;User ID=a;Password=b"),
       "connect"},
  };
  // A fresh Process for each case, so no pooled connection from an earlier case is reused.
  // Messages are matched as case-insensitive substrings of the expected words.
  for (const Case& c : cases) {
    Process process;
    TvdQuery q(process);
    q.SetTipoConexion(QStringLiteral("UNIDAC"));
    q.SetConnectionString(c.connectString);
    q.SetSQL(QStringLiteral("select * from t"));
    try {
      q.Open();
      ADD_FAILURE() << c.name << ": no error";
    } catch (const EDatabaseError& e) {
      EXPECT_TRUE(e.message().contains(QLatin1String(c.expected), Qt::CaseInsensitive)) << c.name << ": " << e.what();
    }
  }
  // The right key still reads the file.
  Process process;
  TvdQuery q(process);
  q.SetTipoConexion(QStringLiteral("UNIDAC"));
  q.SetConnectionString(QStringLiteral("Provider Name=sqlite;Database=%1/k.db;Encryption Key=buena").arg(dir.path()));
  q.SetSQL(QStringLiteral("select a from t"));
  q.Open();
  EXPECT_EQ(q.FieldByName(QStringLiteral("a")).AsInteger(), 1);
  // The file still exists after the wrong-key attempt and the right key reads its row, so a failed
  // open leaves the data in place.
  EXPECT_TRUE(file.exists());
}

// The run log is switched on through the Process before any query, so every statement of this
// query is written. The Clave filter is logged as '****' while the Usuario value shows in clear.
// The last check proves the literal value appears nowhere in the file, not merely absent from the
// statement line.
TEST(TvdQueryConfig, TheRunLogGetsEveryStatementWithItsSecretsMasked) {
  QTemporaryDir dir;
  Process process;
  const QString logFile = dir.filePath(QStringLiteral("run.log"));
  process.runLog().setFileName(logFile);
  process.runLog().setEnabled(true);
  TvdQuery q(process);
  q.SetTipoConexion(QStringLiteral("UNIDAC"));
  q.SetConnectionString(
      QStringLiteral("Provider Name=sqlite;Database=%1/l.db;Encryption Key=secreta;Force Create Database=True")
          .arg(dir.path()));
  q.SetSQL(QStringLiteral("create table usuario (Usuario text, Clave text)"));
  q.ExecSQL();
  // Close ends the executed statement before the same query is reused to build a select from a
  // table and filters.
  q.Close();
  q.SetTableName(QStringLiteral("usuario"));
  q.AddFilter(QStringLiteral("Usuario"), QStringLiteral("ADMIN"));
  q.AddFilter(QStringLiteral("Clave"), QStringLiteral("21232f297a57a5a743894a0e4a801fc3"));
  q.Open();
  QFile f(logFile);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  // Latin-1 decoding is enough because every text looked for is ASCII.
  const QString log = QString::fromLatin1(f.readAll());
  EXPECT_TRUE(log.contains(
      QLatin1String("Ejecutando sentencia [select * from usuario where 1=1 and Usuario = 'ADMIN' and Clave = '****'")));
  EXPECT_TRUE(log.contains(QLatin1String("UNIDAC antes de Open")));
  EXPECT_TRUE(log.contains(QLatin1String("Sentencia ejecutada en ")));
  EXPECT_FALSE(log.contains(QLatin1String("21232f297a57a5a743894a0e4a801fc3")));
}
