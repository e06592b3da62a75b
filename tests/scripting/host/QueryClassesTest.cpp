#include "HostTestSupport.h"

#include "data/TMemDataSet.h"
#include "data/TvdQuery.h"
#include "session/DemoWorkspace.h"

#include <QTemporaryDir>

using namespace vd::script;

namespace {

// A host logged in to the demo workspace on SQLite files of the test's own.
struct DemoHost : vd::test::HostUnderTest {
  QTemporaryDir dir;
  DemoHost() {
    vd::session::DemoWorkspace(QStringLiteral(VD_SOURCE_DIR "/demo")).ensureSqlite(dir.path());
    process.session.record =
        vd::session::DemoWorkspace::sqliteRecord(dir.filePath(QStringLiteral("metadatos.db")), QStringLiteral("mn_"));
    process.session.userId = 1;
  }
};

}  // namespace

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

TEST(QueryClasses, ConnectionParametersOfADataSource) {
  DemoHost t;
  const QString out =
      t.run(QStringLiteral("begin WriteLn(Pos('negocio.db', vdObtenerParametrosDeConexion(5)) > 0);"
                           " WriteLn('[', vdObtenerParametrosDeConexion(999), ']'); end."));
  EXPECT_EQ(out, QStringLiteral("TRUE\n[]\n"));
}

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
    record.Last();
    EXPECT_EQ(record.FieldByName(QStringLiteral("Id")).AsInteger(), 5);
  }
  // the dataset viewer's dataset is its query, and a host may have none: the script hears why
  // (without a session the query has no database and no rows)
  const QString refused = QStringLiteral("vdCopiarAConjuntoDeDatos needs an in-memory table as the script's dataset\n");
  {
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
