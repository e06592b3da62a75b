/*
 * Registers host functions, variables, constants, enums and classes with an Engine, each through a
 * declaration string plus C++ callbacks, then runs small scripts and compares what they printed.
 * The script creates a FakeQuery, and the callbacks read and change its fields through
 * CallArgs::selfAs. Each FakeField returned by FieldByName keeps its query alive by reference
 * count. The run helper attaches a CaptureUi for one run so WriteLn output can be compared as a
 * string. Some tests also read globals back or call routines after the run.
 */
#include "scripting/engine/CallArgs.h"
#include "scripting/engine/Convert.h"
#include "scripting/engine/Engine.h"
#include "scripting/engine/Object.h"
#include "scripting/engine/ScriptException.h"
#include "scripting/engine/StringListObject.h"
#include "support/CaptureUi.h"

#include <gtest/gtest.h>
#include <QStringList>

using namespace vd::script;

namespace {

using vd::test::CaptureUi;

// A query over fixed rows, registered the way the data layer's query class
// will be: methods, a read-only property, and FieldByName returning objects.
class FakeQuery : public Object {
 public:
  explicit FakeQuery(const ClassInfo* cls) : Object(cls) {}
  QStringList columns{QStringLiteral("Id"), QStringLiteral("Name")};
  QList<QVariantList> rows{{1, QStringLiteral("Ana")}, {2, QStringLiteral("Luis")}, {3, QStringLiteral("Eva")}};
  // current is the index of the row the cursor is on; it reaches rows.size() after the last row,
  // which is what Eof reports.
  int current = 0;
  bool open = false;
  // sql stays empty until the script assigns SQL, and Open refuses to run while it is empty.
  QString sql;
};

class FakeField : public Object {
 public:
  // Each field retains its query, so the query outlives every field taken from it; the destructor
  // gives that reference back.
  FakeField(const ClassInfo* cls, FakeQuery* query, int column) : Object(cls), query(query), column(column) {
    query->retain();
  }
  ~FakeField() override { query->release(); }
  // Reads the column of the current row at the time of the call, so a field read after Next sees
  // the new row. It needs current to be a valid row index.
  QVariant value() const { return query->rows.at(query->current).at(column); }
  FakeQuery* query;
  int column;
};

void registerFakeQuery(Engine& engine) {
  // the field class first or last: types in declarations are resolved when scripts are compiled
  ClassInfo& query = engine.registerClass(QStringLiteral("TFakeQuery"));
  HostRegistry& r = engine.registry();
  // The constructor builds the object for the class the call targets rather than for a fixed
  // class.
  r.addConstructor(query, QStringLiteral("constructor Create"),
                   [](CallArgs& a) { return Value::fromObject(new FakeQuery(a.targetClass())); });
  // Open throws a script-level EDatabaseError, which a script's except block can catch by that
  // class name, and rewinds the cursor to the first row.
  r.addMethod(query, QStringLiteral("procedure Open"), [](CallArgs& a) {
    auto* q = a.selfAs<FakeQuery>();
    if (q->sql.isEmpty()) throw ScriptException(QStringLiteral("EDatabaseError"), QStringLiteral("No SQL statement"));
    q->open = true;
    q->current = 0;
    return Value();
  });
  // Next only advances and never checks Eof, so the script loop must test Eof before reading
  // fields.
  r.addMethod(query, QStringLiteral("procedure Next"), [](CallArgs& a) {
    ++a.selfAs<FakeQuery>()->current;
    return Value();
  });
  // A property registered with one callback is read-only; SQL below passes a second callback as
  // its setter.
  r.addProperty(query, QStringLiteral("property Eof: Boolean"), [](CallArgs& a) {
    auto* q = a.selfAs<FakeQuery>();
    return Value::fromBool(q->current >= q->rows.size());
  });
  r.addProperty(query, QStringLiteral("property RecordCount: Integer"),
                [](CallArgs& a) { return Value::fromInt(a.selfAs<FakeQuery>()->rows.size()); });
  r.addProperty(
      query, QStringLiteral("property SQL: string"),
      [](CallArgs& a) { return Value::fromString(a.selfAs<FakeQuery>()->sql); },
      [](CallArgs& a, const Value& v) { a.selfAs<FakeQuery>()->sql = Convert::toString(v); });
  // The field class is looked up by name at call time, after all registration is done. A missing
  // column raises EDatabaseError with the name in its message.
  r.addMethod(query, QStringLiteral("function FieldByName(const Name: string): TFakeField"), [](CallArgs& a) {
    auto* q = a.selfAs<FakeQuery>();
    const qsizetype column = q->columns.indexOf(a.string(0));
    if (column < 0)
      throw ScriptException(QStringLiteral("EDatabaseError"), QStringLiteral("Field '%1' not found").arg(a.string(0)));
    return Value::fromObject(
        new FakeField(a.interpreter().registry().findClass(QStringLiteral("TFakeField")), q, int(column)));
  });
  ClassInfo& field = engine.registerClass(QStringLiteral("TFakeField"));
  // AsString and AsInteger convert the same QVariant cell, so the Id 1 reads as the text 1 or as
  // the integer 1.
  r.addProperty(field, QStringLiteral("property AsString: string"),
                [](CallArgs& a) { return Value::fromString(a.selfAs<FakeField>()->value().toString()); });
  r.addProperty(field, QStringLiteral("property AsInteger: Integer"),
                [](CallArgs& a) { return Value::fromInt(a.selfAs<FakeField>()->value().toLongLong()); });
}

// Attaches a CaptureUi just for this run and detaches it before returning, so the engine does not
// keep a pointer to the local ui. Returns everything the script wrote.
QString run(Engine& engine, const QString& source) {
  CaptureUi ui;
  engine.setUi(&ui);
  engine.setSource(source);
  engine.run();
  engine.setUi(nullptr);
  return ui.output;
}

}  // namespace

TEST(HostRegistrationTest, HostClassesWithMethodsPropertiesAndReturnedObjects) {
  Engine engine;
  registerFakeQuery(engine);
  // Each row is printed through fields fetched again on every access. Total is never set by the
  // script and still ends at 1 + 2 + 3 = 6, so globals start at zero. 'with Q do' resolves
  // RecordCount and SQL on Q.
  const QString out =
      run(engine, QStringLiteral("var Q: TFakeQuery; Total: Integer;\n"
                                 "begin\n"
                                 "  Q := TFakeQuery.Create;\n"
                                 "  try\n"
                                 "    Q.SQL := 'select * from people';\n"
                                 "    Q.Open;\n"
                                 "    while not Q.Eof do\n"
                                 "    begin\n"
                                 "      WriteLn(Q.FieldByName('Id').AsInteger, ' ', Q.FieldByName('Name').AsString);\n"
                                 "      Total := Total + Q.FieldByName('Id').AsInteger;\n"
                                 "      Q.Next;\n"
                                 "    end;\n"
                                 "    with Q do WriteLn(RecordCount, ' ', SQL);\n"
                                 "  finally\n"
                                 "    Q.Free;\n"
                                 "  end;\n"
                                 "  WriteLn(Total);\n"
                                 "end."));
  EXPECT_EQ(out, QStringLiteral("1 Ana\n2 Luis\n3 Eva\n3 select * from people\n6\n"));
}

TEST(HostRegistrationTest, HostErrorsReachScriptHandlers) {
  Engine engine;
  registerFakeQuery(engine);
  // The first Open has no SQL and is caught by its class name. FieldByName('Missing') raises
  // EDatabaseError, which is caught as Exception and prints its class name. A method call on a
  // freed object raises EAccessViolation. Freeing it again and freeing nil raise nothing, since
  // run returns normally and nothing more is printed.
  const QString out =
      run(engine,
          QStringLiteral(
              "var Q: TFakeQuery;\n"
              "begin\n"
              "  Q := TFakeQuery.Create;\n"
              "  try Q.Open; except on E: EDatabaseError do WriteLn('db: ', E.Message); end;\n"
              "  Q.SQL := 'x'; Q.Open;\n"
              "  try WriteLn(Q.FieldByName('Missing').AsString); except on E: Exception do WriteLn(E.ClassName); end;\n"
              "  Q.Free;\n"
              "  try Q.Open; except on E: EAccessViolation do WriteLn('freed'); end;\n"
              "  Q.Free;\n"
              "  Q := nil; Q.Free;\n"
              "end."));
  EXPECT_EQ(out, QStringLiteral("db: No SQL statement\nEDatabaseError\nfreed\n"));
}

TEST(HostRegistrationTest, ObjectsReachedThroughVariantsResolveMembersWhenRun) {
  Engine engine;
  registerFakeQuery(engine);
  // Through a Variant, members are looked up when the statement runs: after one Next the query
  // sits on Luis, and RecordCount still gives 3. L[1] and L.Strings[0] read the same list. 'as'
  // gives a typed reference whose Eof is still FALSE.
  const QString out =
      run(engine,
          QStringLiteral(
              "var V: Variant; L: Variant;\n"
              "begin\n"
              "  V := TFakeQuery.Create; V.SQL := 'q'; V.Open; V.Next;\n"
              "  WriteLn(V.FieldByName('Name').AsString, ' ', V.RecordCount);\n"
              "  L := TStringList.Create; L.Add('a'); L.Add('b'); L[1] := 'c';\n"
              "  WriteLn(L.Count, ' ', L[1], ' ', L.Strings[0], ' ', V is TFakeQuery, ' ', (V as TFakeQuery).Eof);\n"
              "end."));
  EXPECT_EQ(out, QStringLiteral("Luis 3\n2 c a TRUE FALSE\n"));
}

TEST(HostRegistrationTest, FunctionsWithVarAndDefaultParameters) {
  Engine engine;
  // The engine supplies the default ',' when Sep is omitted, so a[3] can be read whether or not
  // the script passed it. setVar writes back into the script's L and R through the var parameters.
  // When the separator is absent, L and R keep their earlier values and the function returns
  // FALSE.
  engine.registerFunction(
      QStringLiteral("function Split(const Text: string; var Left, Right: string; Sep: Char = ','): Boolean"),
      [](CallArgs& a) {
        const QString text = a.string(0);
        const qsizetype at = text.indexOf(QChar(a[3].asChar()));
        if (at < 0) return Value::fromBool(false);
        a.setVar(1, Value::fromString(text.left(at)));
        a.setVar(2, Value::fromString(text.mid(at + 1)));
        return Value::fromBool(true);
      });
  const QString out = run(engine, QStringLiteral("var L, R: string;\n"
                                                 "begin\n"
                                                 "  if Split('key,value', L, R) then WriteLn(L, '|', R);\n"
                                                 "  if Split('a;b', L, R, ';') then WriteLn(L, '|', R);\n"
                                                 "  WriteLn(Split('none', L, R));\n"
                                                 "end."));
  EXPECT_EQ(out, QStringLiteral("key|value\na|b\nFALSE\n"));
}

TEST(HostRegistrationTest, VariablesGoThroughTheirAccessors) {
  Engine engine;
  // The accessors capture these locals by reference, so script reads and writes land directly in
  // them.
  qint64 employee = 7;
  bool cancelled = false;
  engine.registerVariable(
      QStringLiteral("vdPivotalIdEmpleado: Integer"), [&] { return Value::fromInt(employee); },
      [&](const Value& v) { employee = Convert::toInt(v); });
  engine.registerVariable(
      QStringLiteral("vdCancelarGrabacion: Boolean"), [&] { return Value::fromBool(cancelled); },
      [&](const Value& v) { cancelled = Convert::toBool(v); });
  // Only a getter is given, so the variable is read-only to scripts.
  engine.registerVariable(QStringLiteral("ReadOnlyUser: string"),
                          [] { return Value::fromString(QStringLiteral("ana")); });
  // The main block doubles 7 to 14 through the setter. AntesDeGrabarFormulario is not called by
  // the main block; it runs only through engine.call below, which sees 14 > 10 and sets cancelled.
  const QString out = run(
      engine,
      QStringLiteral("procedure AntesDeGrabarFormulario; begin vdCancelarGrabacion := vdPivotalIdEmpleado > 10; end;\n"
                     "begin WriteLn(vdPivotalIdEmpleado, ' ', ReadOnlyUser); vdPivotalIdEmpleado := "
                     "vdPivotalIdEmpleado * 2; end."));
  EXPECT_EQ(out, QStringLiteral("7 ana\n"));
  EXPECT_EQ(employee, 14);
  engine.call(QStringLiteral("AntesDeGrabarFormulario"));
  EXPECT_TRUE(cancelled);

  // Assigning to the read-only variable makes run throw a ScriptError.
  engine.setSource(QStringLiteral("begin ReadOnlyUser := 'x'; end."));
  EXPECT_THROW(engine.run(), ScriptError);
}

TEST(HostRegistrationTest, MembersAddedToLibraryClassesAndEnums) {
  Engine engine;
  // a host may extend the library's classes, e.g. with a member of its own on TStrings
  engine.registry().addMethod(*engine.registry().editClass(QStringLiteral("TStrings")),
                              QStringLiteral("function Joined(const Sep: string): string"), [](CallArgs& a) {
                                // The method is added on TStrings but called on a TStringList, so
                                // self must be a StringListObject for this cast.
                                return Value::fromString(a.selfAs<StringListObject>()->items().join(a.string(0)));
                              });
  // Enum members take ordinals from 0 in the listed order, so esEditado is 1, and WriteLn prints
  // an enum value by its name.
  engine.registry().addEnum(QStringLiteral("TEstado"), {QStringLiteral("esNuevo"), QStringLiteral("esEditado")});
  engine.registry().addConstant(QStringLiteral("IdFormularioClientes"), Value::fromInt(11), QStringLiteral("Integer"));
  const QString out =
      run(engine, QStringLiteral("var L: TStringList; E: TEstado;\n"
                                 "begin\n"
                                 "  L := TStringList.Create; L.Add('a'); L.Add('b'); WriteLn(L.Joined('+')); L.Free;\n"
                                 "  E := esEditado; WriteLn(E, ' ', Ord(E), ' ', IdFormularioClientes);\n"
                                 "end."));
  EXPECT_EQ(out, QStringLiteral("a+b\nesEditado 1 11\n"));
}

TEST(HostRegistrationTest, RegistrationAfterCompilingRecompiles) {
  Engine engine;
  // Globals keep their values between runs of the same source: two runs of X := X + 1 leave 2.
  engine.setSource(QStringLiteral("var X: Integer; begin X := X + 1; end."));
  engine.run();
  engine.run();
  EXPECT_EQ(engine.variable(QStringLiteral("X")).toInt(), 2);
  // Ten is registered after the engine has already compiled, and the next run still resolves it.
  engine.registerFunction(QStringLiteral("function Ten: Integer"), [](CallArgs&) { return Value::fromInt(10); });
  engine.setSource(QStringLiteral("var X: Integer; begin X := Ten; end."));
  engine.run();
  EXPECT_EQ(engine.variable(QStringLiteral("X")).toInt(), 10);
}

TEST(HostRegistrationTest, MalformedDeclarationsAreRejected) {
  Engine engine;
  // Each declaration breaks a different rule: a function with no result type, a routine with no
  // name, an untyped parameter with an empty result, and a default given by an undeclared name.
  // Each must throw ScriptError at registration.
  const char* declarations[] = {"function NoResult(A: Integer)", "procedure (A: Integer)",
                                "function F(A: Integer; B): ", "procedure P(A: Integer = Foo)"};
  for (const char* d : declarations) {
    EXPECT_THROW(engine.registerFunction(QString::fromLatin1(d), [](CallArgs&) { return Value(); }), ScriptError) << d;
  }
}
