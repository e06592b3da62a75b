/*
 * Runs Pascal scripts that use TvdQuery, TField and the vd data routines against SQLite copies of
 * the demo workspace. The tests check what the scripts print, which errors reach them and what
 * they do to the host's dataset. DemoHost gives each test a session in which data source 5
 * resolves to a demo database, while plain HostUnderTest cases show the behaviour with no session.
 * The parameterized ScriptStatements suite repeats two statement tests on SQLite and MariaDB. It
 * builds a two-row table before each test and then checks through its own queries that no extra
 * table appeared.
 */
#include "HostTestSupport.h"

#include "data/EDatabaseError.h"
#include "data/TMemDataSet.h"
#include "data/TvdQuery.h"
#include "session/DemoWorkspace.h"
#include "support/TestEnv.h"

#include <QTemporaryDir>

using namespace vd::script;

namespace {

// A host logged in to the demo workspace on SQLite files of the test's own.
struct DemoHost : vd::test::HostUnderTest {
  // Members are built before the constructor body runs, so the directory exists when ensureSqlite
  // writes into it, and it lives as long as the host.
  QTemporaryDir dir;
  DemoHost() {
    // The demo SQLite files are created in this test's own directory, so edits made by one test
    // never reach another test's data.
    vd::session::DemoWorkspace(QStringLiteral(VD_SOURCE_DIR "/demo")).ensureSqlite(dir.path());
    // Points the session at the copied metadata database with the mn_ prefix and logs in as user
    // 1; without this session, data source 5 is not reachable.
    process.session.record =
        vd::session::DemoWorkspace::sqliteRecord(dir.filePath(QStringLiteral("metadatos.db")), QStringLiteral("mn_"));
    process.session.userId = 1;
  }
};

}  // namespace

// The first line checks the generated component name, the three rows the filter leaves and the
// time-out; FieldByName matches 'nombre' to Nombre. After Last and Prior the cursor is on Id 2,
// and after Close RecordCount reads 0 and SQL reads empty.
TEST(QueryClasses, ScriptsOpenAndWalkQueriesOfADataSource) {
  DemoHost t;
  const QString out = t.run(
      QStringLiteral("var Q: TvdQuery;\n"
                     "begin\n"
                     "  Q := TvdQuery.Create;\n"
                     "  try\n"
                     "    Q.SetConnection(5);\n"
                     "    Q.SQL := 'select Id, Nombre from ciudad where Id <= 3 order by Id';\n"
                     "    Q.Open;\n"
                     "    WriteLn(Q.Name, ' ', Q.RecordCount, ' ', Q.CommandTimeout);\n"
                     "    while not Q.Eof do begin\n"
                     "      WriteLn(Q.FieldByName('Id').AsInteger + 100, ' ', Q.FieldByName('nombre').AsString);\n"
                     "      Q.Next;\n"
                     "    end;\n"
                     "    Q.Last; Q.Prior; WriteLn(Q.FieldByName('Id').Value);\n"
                     "    Q.Close; WriteLn(Q.RecordCount, ' [', Q.SQL, ']');\n"
                     "  finally\n"
                     "    Q.Free;\n"
                     "  end;\n"
                     "end."));
  // a pooled SQLite connection has no command time-out
  EXPECT_EQ(out, QStringLiteral("vdQuery1 3 -1\n101 Santiago\n102 Puente Alto\n103 Valparaíso\n2\n0 []\n"));
}

// Each ExecSQL runs the text assigned just before it. The count of 20 is taken before the updates,
// and the final select sees both updates. Here the connection comes from data source 5's parameter
// text rather than from SetConnection.
TEST(QueryClasses, ExecSqlRunsTheTextGivenLast) {
  DemoHost t;
  const QString out = t.run(
      QStringLiteral("var Q: TvdQuery;\n"
                     "begin\n"
                     "  Q := TvdQuery.Create;\n"
                     "  Q.ParametrosConexion := vdObtenerParametrosDeConexion(5);\n"
                     "  Q.SQL := 'select count(*) as N from ciudad'; Q.Open; WriteLn(Q.FieldByName('N').AsInteger);\n"
                     "  Q.SQL := 'update ciudad set Nombre = ''Uno'' where Id = 1'; Q.ExecSQL;\n"
                     "  Q.SQL := 'update ciudad set Nombre = ''Dos'' where Id = 2'; Q.ExecSQL;\n"
                     "  Q.SQL := 'select Nombre from ciudad where Id in (1, 2) order by Id'; Q.Open;\n"
                     "  WriteLn(Q.FieldByName('Nombre').AsString); Q.Next; WriteLn(Q.FieldByName('Nombre').AsString);\n"
                     "  Q.Free;\n"
                     "end."));
  EXPECT_EQ(out, QStringLiteral("20\nUno\nDos\n"));
}

// A failing Open raises EDatabaseError inside the script, and its message names the missing table.
TEST(QueryClasses, DatabaseErrorsReachTheScript) {
  DemoHost t;
  EXPECT_EQ(
      t.run(QStringLiteral("var Q: TvdQuery;\n"
                           "begin\n"
                           "  Q := TvdQuery.Create; Q.SetConnection(5); Q.SQL := 'select * from nada';\n"
                           "  try Q.Open; except on E: EDatabaseError do WriteLn(Pos('nada', E.Message) > 0); end;\n"
                           "  Q.Free;\n"
                           "end.")),
      QStringLiteral("TRUE\n"));

  t.host.setSource(
      QStringLiteral("procedure Cargar;\n"
                     "var Q: TvdQuery;\n"
                     "begin\n"
                     "  Q := TvdQuery.Create; Q.SetConnection(5);\n"
                     "  Q.SQL := 'select * from nada'; Q.Open;\n"
                     "end;\n"));
  try {
    t.host.runRoutine(QStringLiteral("Cargar"));
    ADD_FAILURE() << "the statement did not fail";
  } catch (const ScriptError& e) {
    EXPECT_EQ(e.exceptionClass(), QStringLiteral("EDatabaseError"));
    EXPECT_EQ(e.routine(), QStringLiteral("Cargar"));
    EXPECT_EQ(e.line(), 5);
  }
}

// Data source 5 gives a parameter text naming its SQLite file. An unknown id such as 999 gives an
// empty string, not an error.
TEST(QueryClasses, ConnectionParametersOfADataSource) {
  DemoHost t;
  const QString out =
      t.run(QStringLiteral("begin WriteLn(Pos('negocio.db', vdObtenerParametrosDeConexion(5)) > 0);"
                           " WriteLn('[', vdObtenerParametrosDeConexion(999), ']'); end."));
  EXPECT_EQ(out, QStringLiteral("TRUE\n[]\n"));
}

// F keeps following its query: after the query reopens on Id 3, F reads the new row. Once Q is
// freed, both the field and the query variable raise EAccessViolation, which the script catches by
// class.
TEST(QueryClasses, FieldsFollowTheirQueryAndFailOnceItIsFreed) {
  DemoHost t;
  const QString out =
      t.run(QStringLiteral("var Q: TvdQuery; F: TField;\n"
                           "begin\n"
                           "  Q := TvdQuery.Create; Q.SetConnection(5);\n"
                           "  Q.SQL := 'select Nombre from ciudad where Id = 1'; Q.Open;\n"
                           "  F := Q.FieldByName('Nombre'); WriteLn(F.AsString);\n"
                           "  Q.SQL := 'select Nombre from ciudad where Id = 3'; Q.Open; WriteLn(F.AsString);\n"
                           "  Q.Free;\n"
                           "  try WriteLn(F.AsString); except on E: EAccessViolation do WriteLn('liberada'); end;\n"
                           "  try Q.Open; except on E: EAccessViolation do WriteLn('liberada'); end;\n"
                           "end."));
  EXPECT_EQ(out, QStringLiteral("Santiago\nValparaíso\nliberada\nliberada\n"));
}

// Copying needs the host's dataset to be an in-memory table. It then takes the query's field names
// and its rows, here Ids 4 and 5.
TEST(QueryClasses, CopiarAConjuntoDeDatosFillsTheHostsInMemoryTable) {
  const QString script = QStringLiteral(
      "var Q: TvdQuery;\n"
      "begin\n"
      "  Q := TvdQuery.Create; Q.SetConnection(5);\n"
      "  Q.SQL := 'select Id, Nombre from ciudad where Id in (4, 5) order by Id'; Q.Open;\n"
      "  try vdCopiarAConjuntoDeDatos(Q); except on E: EDatabaseError do WriteLn(E.Message); end;\n"
      "  Q.Free;\n"
      "end.");
  {
    DemoHost t;
    vd::data::TMemDataSet record;
    t.host.SetConjuntoDeDatos(record);
    EXPECT_EQ(t.run(script), QString());
    EXPECT_EQ(record.FieldNames(), (QStringList{QStringLiteral("Id"), QStringLiteral("Nombre")}));
    ASSERT_EQ(record.RecordCount(), 2);
    // Last lands on the second copied row, so its Id of 5 shows that the query's row order was
    // kept.
    record.Last();
    EXPECT_EQ(record.FieldByName(QStringLiteral("Id")).AsInteger(), 5);
  }
  // the dataset viewer's dataset is its query, and a host may have none: the script hears why
  // (without a session the query has no database and no rows)
  const QString refused = QStringLiteral("vdCopiarAConjuntoDeDatos needs an in-memory table as the script's dataset\n");
  {
    // A viewer's TvdQuery lent as the dataset is refused with the same message as having no
    // dataset at all.
    vd::test::HostUnderTest t;
    vd::data::TvdQuery viewerQuery(t.process);
    t.host.SetConjuntoDeDatos(viewerQuery);
    EXPECT_EQ(t.run(script), refused);
  }
  {
    vd::test::HostUnderTest t;
    EXPECT_EQ(t.run(script), refused);
  }
}

// The viewer lends its open query, already positioned on Id 2, and the script reaches it as
// ConjuntoDeDatos. ExisteMetodo finds the handler by its text. The message the handler shows comes
// back through the host's callback as a single command string.
TEST(QueryClasses, TheViewersQueryIsTheComponentConjuntoDeDatos) {
  DemoHost t;
  vd::data::TvdQuery viewerQuery(t.process);
  viewerQuery.EstablecerConexion(5);
  viewerQuery.SetSQL(QStringLiteral("select Id, Nombre from ciudad where Id = 2"));
  viewerQuery.Open();
  t.host.SetConjuntoDeDatos(viewerQuery);
  t.host.setSource(
      QStringLiteral("procedure ClickConjuntoDeDatos;\n"
                     "begin vdMostrarMensaje(ConjuntoDeDatos.FieldByName('Nombre').AsString); end;\n"));
  ASSERT_TRUE(t.host.ExisteMetodo(QStringLiteral("ConjuntoDeDatos"), QStringLiteral("Click")));
  t.host.runRoutine(QStringLiteral("ClickConjuntoDeDatos"));
  EXPECT_EQ(t.commands, QStringList{QStringLiteral("accion=MostrarMensaje;Mensaje=Puente Alto")});
}

namespace {

enum class Backend { Sqlite, MariaDb };

// A script's own table on each back-end scripts reach through TvdQuery.
class ScriptStatements : public testing::TestWithParam<Backend> {
 protected:
  // Builds the connection record for the back-end, creates the table with each dialect's
  // auto-increment column syntax, and adds the rows 'a' and 'b'.
  void SetUp() override {
    QString autoId = QStringLiteral("integer primary key autoincrement");
    if (GetParam() == Backend::MariaDb) {
      // The MariaDB case passes through VD_REQUIRE_MARIADB before any database is made; the
      // database name is kept so that TearDown can drop it.
      VD_REQUIRE_MARIADB();
      database_ = vd::test::createMariaDbDatabase(QStringLiteral("vdscr"));
      // The connect string is HTML-escaped because it sits as text inside an XML element of the
      // record.
      record_ = QStringLiteral(
                    "<Parametros_conexion><Tipo_conexion>UNIDAC</Tipo_conexion><Tipo_base_datos>MYSQL</Tipo_base_datos>"
                    "<Cadena_conexion>%1</Cadena_conexion></Parametros_conexion>")
                    .arg(vd::test::mariaDbConnectString(database_).toHtmlEscaped());
      autoId = QStringLiteral("int not null auto_increment primary key");
    } else {
      record_ =
          QStringLiteral(
              "<Parametros_conexion><Tipo_conexion>UNIDAC</Tipo_conexion><Tipo_base_datos>SQLITE</Tipo_base_datos>"
              "<Cadena_conexion>Provider Name=sqlite;Database=%1;Force Create Database=True</Cadena_conexion>"
              "</Parametros_conexion>")
              .arg(dir_.filePath(QStringLiteral("notas.db")).toHtmlEscaped());
    }
    // One query object runs the three statements in turn and is closed before each new text is
    // set.
    vd::data::TvdQuery q(host_.process);
    q.SetParametrosConexion(record_);
    for (const QString& sql : {QStringLiteral("create table nota (Id %1, Texto varchar(100))").arg(autoId),
                               QStringLiteral("insert into nota (Texto) values ('a')"),
                               QStringLiteral("insert into nota (Texto) values ('b')")}) {
      q.Close();
      q.SetSQL(sql);
      q.ExecSQL();
    }
  }
  void TearDown() override {
    // Only the MariaDB case sets database_, so the SQLite case has nothing to drop here; its file
    // goes away with dir_.
    if (!database_.isEmpty()) vd::test::dropMariaDbDatabase(database_);
  }
  // Whether a table the script must not have made exists.
  bool exists(const QString& table) {
    // A select on the table opens only if the table exists, so an EDatabaseError is read as the
    // table being absent.
    vd::data::TvdQuery q(host_.process);
    q.SetParametrosConexion(record_);
    q.SetSQL(QStringLiteral("select * from %1").arg(table));
    try {
      q.Open();
      return true;
    } catch (const vd::data::EDatabaseError&) {
      return false;
    }
  }
  // Makes a Pascal string literal by doubling each quote and wrapping the text in quotes; O'Brien
  // becomes 'O''Brien'.
  static QString pascal(const QString& text) {
    return QLatin1Char('\'') + QString(text).replace(QLatin1String("'"), QLatin1String("''")) + QLatin1Char('\'');
  }

  // Declared first, so it is destroyed after host_ and the SQLite file outlives the host.
  QTemporaryDir dir_;
  vd::test::HostUnderTest host_;
  QString database_, record_;
};

}  // namespace

// A user's text goes into a statement through QuotedStr: it is stored and found as typed,
// matches its own row only, and never runs as a statement of its own.
TEST_P(ScriptStatements, QuotedTextsStayTexts) {
  // The texts mix quotes, comments, backslashes and a second statement. On MariaDB a backslash
  // escapes the next character in a string literal by default, so the backslash texts check that
  // each quote still ends its literal; zzz checks a trailing backslash before the closing quote.
  const QString payloads[] = {
      QStringLiteral("x'; create table pwned(a int); --"),
      QStringLiteral("\\' or 1=1 -- "),
      QStringLiteral("\\'; create table pwned(a int); -- "),
      QStringLiteral("zzz\\"),
      QStringLiteral("O'Brien"),
  };
  QString calls, expected;
  // Each text adds one Probar call and one expected line: it must be found exactly once and read
  // back unchanged as the newest row.
  for (const QString& p : payloads) {
    calls += QStringLiteral("  Probar(%1);\n").arg(pascal(p));
    expected += QStringLiteral("1 TRUE\n");
  }
  // Q is a script global: the main block creates it once, and every Probar call uses it. The
  // record reaches the script as a Pascal literal built by pascal.
  const QString out =
      host_.run(QStringLiteral("var Q: TvdQuery;\n"
                               "procedure Probar(const P: string);\n"
                               "var N: Integer;\n"
                               "begin\n"
                               "  Q.SQL := 'insert into nota (Texto) values (' + QuotedStr(P) + ')'; Q.ExecSQL;\n"
                               "  Q.SQL := 'select count(*) as N from nota where Texto = ' + QuotedStr(P); Q.Open;\n"
                               "  N := Q.FieldByName('N').AsInteger;\n"
                               "  Q.SQL := 'select Texto from nota where Id = (select max(Id) from nota)'; Q.Open;\n"
                               "  WriteLn(N, ' ', Q.FieldByName('Texto').AsString = P);\n"
                               "end;\n"
                               "begin\n"
                               "  Q := TvdQuery.Create;\n"
                               "  Q.ParametrosConexion := %1;\n"
                               "%2"
                               "  Q.Free;\n"
                               "end.")
                    .arg(pascal(record_), calls));
  EXPECT_EQ(out, expected);
  // pwned could only exist if some part of a text had run as a statement of its own.
  EXPECT_FALSE(exists(QStringLiteral("pwned")));
}

// A statement written after the first one in the same text is refused, and nothing of the
// text runs.
TEST_P(ScriptStatements, ExecSqlRunsOneStatement) {
  // The text holds an update and a create separated by a semicolon, and ExecSQL has to refuse the
  // text as a whole.
  const QString out =
      host_.run(QStringLiteral(
                    "var Q: TvdQuery;\n"
                    "begin\n"
                    "  Q := TvdQuery.Create;\n"
                    "  Q.ParametrosConexion := %1;\n"
                    "  Q.SQL := 'update nota set Texto = ''z''; create table pwned(a int)';\n"
                    "  try Q.ExecSQL; WriteLn('ejecutada'); except on E: EDatabaseError do WriteLn('rechazada'); end;\n"
                    "  Q.SQL := 'select count(*) as N from nota where Texto = ''z'''; Q.Open;\n"
                    "  WriteLn(Q.FieldByName('N').AsInteger);\n"
                    "  Q.Free;\n"
                    "end.")
                    .arg(pascal(record_)));
  // No rows hold 'z', which shows that the update before the semicolon did not run either.
  EXPECT_EQ(out, QStringLiteral("rechazada\n0\n"));
  EXPECT_FALSE(exists(QStringLiteral("pwned")));
}

// The name function gives the instances SQLite and MariaDB suffixes instead of numbers.
INSTANTIATE_TEST_SUITE_P(Host, ScriptStatements, testing::Values(Backend::Sqlite, Backend::MariaDb),
                         [](const testing::TestParamInfo<Backend>& info) {
                           return info.param == Backend::Sqlite ? std::string("SQLite") : std::string("MariaDB");
                         });
