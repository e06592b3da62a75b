/*
 * Checks the scripting host's plumbing as a form uses it. That covers finding event handlers by
 * text, sending commands to the client callback, number formats around a run, globals kept between
 * routine calls, and the dataset, page and other components that scripts reach by name. Each test
 * builds its own HostUnderTest. It then either runs a whole program through run, or loads a source
 * with setSource and calls routines with runRoutine. It reads back output, commands and
 * ScriptError details. Objects lent to the host, such as datasets and pages, belong to the test
 * and live through every call that uses them.
 */
#include "HostTestSupport.h"

#include "data/TMemDataSet.h"
#include "scripting/host/ScriptPage.h"
#include "scripting/host/TableObject.h"

#include <QCoreApplication>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>

using namespace vd::script;
using vd::test::HostUnderTest;

namespace {

// A page that only stores what the script sets, in public fields the test reads back; it starts as
// 'Clientes' with tag 4.
class PlainPage : public ScriptPage {
 public:
  QString caption() const override { return caption_; }
  void setCaption(const QString& caption) override { caption_ = caption; }
  qint64 tag() const override { return tag_; }
  void setTag(qint64 tag) override { tag_ = tag; }
  QString caption_ = QStringLiteral("Clientes");
  qint64 tag_ = 4;
};

// Customers with an Id and a name, as a form's in-memory record would hold them.
void fillCustomers(vd::data::TMemDataSet& table, const QStringList& names) {
  // Closed while its two fields are defined, then opened for the rows, whose Ids count from 1.
  table.Close();
  table.AddField(QStringLiteral("Id"), vd::data::TFieldType::ftInteger);
  table.AddField(QStringLiteral("Nombre"), vd::data::TFieldType::ftString, 40);
  table.Open();
  for (qsizetype i = 0; i < names.size(); ++i) {
    table.Append();
    table.FieldByName(QStringLiteral("Id")).SetValue(int(i + 1));
    table.FieldByName(QStringLiteral("Nombre")).SetValue(names.at(i));
    table.Post();
  }
  // Leaves the cursor on the first customer.
  table.First();
}

}  // namespace

// ExisteMetodo is expected to find the event name, the component name and a semicolon as one
// case-sensitive run of text. A parameter list, a space before the semicolon or a change of case
// defeats it, while a mention inside a comment counts.
TEST(ScriptHost, ExisteMetodoIsAPlainSearchForMethodComponentAndSemicolon) {
  const struct {
    const char* source;
    bool found;
  } cases[] = {
      {"procedure ClickConjuntoDeDatos;\nbegin\nend;\n", true},
      // a parameter list: no semicolon right after the name
      {"procedure ClickConjuntoDeDatos(Sender: TObject);\nbegin\nend;\n", false},
      // only the text counts, a comment included
      {"{ ClickConjuntoDeDatos; is not written yet }\nbegin end.", true},
      {"procedure clickconjuntodedatos;\nbegin\nend;\n", false},
      {"procedure ClickConjuntoDeDatos ;\nbegin\nend;\n", false},
      {"", false},
  };
  for (const auto& c : cases) {
    HostUnderTest t;
    t.host.setSource(QString::fromLatin1(c.source));
    EXPECT_EQ(t.host.ExisteMetodo(QStringLiteral("ConjuntoDeDatos"), QStringLiteral("Click")), c.found) << c.source;
  }
}

// Each vd routine call becomes one 'accion=...' string passed to the callback in call order. With
// an empty callback the commands are dropped and the script carries on, as the WriteLn output
// shows.
TEST(ScriptHost, CommandMessagesGoToTheCallBackAndAreDroppedWithoutOne) {
  HostUnderTest t;
  t.run(QStringLiteral("begin vdMostrarConjuntoDeDatos(104); vdMostrarMensaje('Hola, mundo'); end."));
  EXPECT_EQ(t.commands, (QStringList{QStringLiteral("accion=MostrarConjuntoDeDatos;Id=104"),
                                     QStringLiteral("accion=MostrarMensaje;Mensaje=Hola, mundo")}));

  t.host.SetCallBack({});
  t.commands.clear();
  EXPECT_EQ(t.run(QStringLiteral("begin vdMostrarConjuntoDeDatos(1); WriteLn('sigue'); end.")),
            QStringLiteral("sigue\n"));
  EXPECT_TRUE(t.commands.isEmpty());
}

// The client shows a comma, yet FloatToStr and Format inside a routine give a point. The comma is
// back once the routine returns, and also once it raises.
TEST(ScriptHost, RoutinesFormatNumbersWithAPointAndTheClientSeparatorComesBack) {
  HostUnderTest t;
  FormatSettings& formats = t.host.Scripter().formatSettings();
  formats.decimalSeparator = QLatin1Char(',');  // what the client shows
  t.host.setSource(QStringLiteral(
      "function Importe(X: Double): string; begin Result := FloatToStr(X) + ' ' + Format('%.2f', [X]); end;\n"
      "procedure Falla; begin raise Exception.Create(FloatToStr(2.5)); end;\n"));
  EXPECT_EQ(t.host.runRoutine(QStringLiteral("Importe"), {1.5}).toString(), QStringLiteral("1.5 1.50"));
  EXPECT_EQ(formats.decimalSeparator, QLatin1Char(','));

  try {
    t.host.runRoutine(QStringLiteral("Falla"));
    ADD_FAILURE() << "Falla did not fail";
  } catch (const ScriptError& e) {
    EXPECT_EQ(e.message(), QStringLiteral("2.5"));
    EXPECT_EQ(e.routine(), QStringLiteral("Falla"));
    EXPECT_EQ(e.line(), 2);
  }
  EXPECT_EQ(formats.decimalSeparator, QLatin1Char(','));
}

// Globals persist across runRoutine calls on one source. Veces starts at 0, so the third call
// returns 3.
TEST(ScriptHost, GlobalVariablesKeepTheirValuesBetweenRuns) {
  HostUnderTest t;
  t.host.setSource(
      QStringLiteral("var Veces: Integer;\n"
                     "function Contar: Integer; begin Veces := Veces + 1; Result := Veces; end;\n"));
  t.host.runRoutine(QStringLiteral("Contar"));
  t.host.runRoutine(QStringLiteral("Contar"));
  EXPECT_EQ(t.host.runRoutine(QStringLiteral("Contar")).toInt(), 3);
}

// Swapping the dataset under the same component name keeps the compiled source and its globals. A
// reference saved from the first dataset is cut off, though, and fails with EAccessViolation.
TEST(ScriptHost, TheDataSetIsReachedByItsComponentNameAndCutOffWhenReplaced) {
  HostUnderTest t;
  vd::data::TMemDataSet first, second;
  fillCustomers(first, {QStringLiteral("Ana"), QStringLiteral("Luis")});
  fillCustomers(second, {QStringLiteral("Eva")});
  // The datasets are lent, not handed over: the script's edits land in them, and they outlive the
  // host's use of them.
  t.host.SetConjuntoDeDatos(first);
  t.host.setSource(QStringLiteral(
      "var Guardado: TvdTable;\n"
      "function Nombres: string;\n"
      "begin\n"
      "  Result := '';\n"
      "  if Guardado = nil then Guardado := ConjuntoDeDatos;\n"
      "  ConjuntoDeDatos.First;\n"
      "  while not ConjuntoDeDatos.Eof do begin\n"
      "    Result := Result + ConjuntoDeDatos.FieldByName('Nombre').AsString + ';'; ConjuntoDeDatos.Next;\n"
      "  end;\n"
      "end;\n"
      "function DelGuardado: string; begin Result := Guardado.FieldByName('Nombre').AsString; end;\n"
      "procedure Renombrar; begin ConjuntoDeDatos.Edit; ConjuntoDeDatos.FieldByName('Nombre').AsString := 'Ana María'; "
      "ConjuntoDeDatos.Post; end;\n"));
  EXPECT_EQ(t.host.runRoutine(QStringLiteral("Nombres")).toString(), QStringLiteral("Ana;Luis;"));

  // the same component name with another dataset of the same class: no recompilation, the global stays
  t.host.SetConjuntoDeDatos(second);
  // Guardado was set on the first call and never reset, so it still refers to the first dataset's
  // object.
  EXPECT_EQ(t.host.runRoutine(QStringLiteral("Nombres")).toString(), QStringLiteral("Eva;"));
  try {
    t.host.runRoutine(QStringLiteral("DelGuardado"));
    ADD_FAILURE() << "the first dataset is still reachable";
  } catch (const ScriptError& e) {
    EXPECT_EQ(e.exceptionClass(), QStringLiteral("EAccessViolation"));
  }

  // the script edits the lent dataset itself
  t.host.runRoutine(QStringLiteral("Renombrar"));
  second.First();
  EXPECT_EQ(second.FieldByName(QStringLiteral("Nombre")).AsString(), QStringLiteral("Ana María"));
  // The component the host exposes for a TMemDataSet is a TableObject.
  EXPECT_TRUE(dynamic_cast<TableObject*>(t.host.ConjuntoDeDatos()));
}

// Caption and Tag go through to the PlainPage, and Name reads empty. With no page set, any use of
// Pagina fails with EAccessViolation.
TEST(ScriptHost, ThePageIsTheComponentPagina) {
  HostUnderTest t;
  PlainPage page;
  t.host.SetPagina(&page);
  EXPECT_EQ(t.run(QStringLiteral("begin WriteLn(Pagina.Caption, ' ', Pagina.Tag, ' [', Pagina.Name, ']'); "
                                 "Pagina.Caption := 'Cliente 7'; Pagina.Tag := 9; end.")),
            QStringLiteral("Clientes 4 []\n"));
  EXPECT_EQ(page.caption_, QStringLiteral("Cliente 7"));
  EXPECT_EQ(page.tag_, 9);

  t.host.SetPagina(nullptr);
  EXPECT_EQ(t.failure(QStringLiteral("begin WriteLn(Pagina.Caption); end.")).exceptionClass(),
            QStringLiteral("EAccessViolation"));
}

// The TvdTable class info comes from the scripter's registry, so the object acts as that script
// class. After unregistering, the name still compiles and reads as nil.
TEST(ScriptHost, ComponentsRegisteredByViewersAreReachedByName) {
  HostUnderTest t;
  // a viewer registers an object of a class of its own, here an in-memory table
  const ClassInfo* cls = t.host.Scripter().registry().findClass(QStringLiteral("TvdTable"));
  vd::data::TMemDataSet rows;
  fillCustomers(rows, {QStringLiteral("Ana")});
  t.host.registerComponent(QStringLiteral("Detalle"),
                           Value::fromObject(new TableObject(cls, rows, QStringLiteral("Detalle"))));
  EXPECT_EQ(t.run(QStringLiteral("begin WriteLn(Detalle.Name, ' ', Detalle.RecordCount); end.")),
            QStringLiteral("Detalle 1\n"));
  t.host.unregisterComponent(QStringLiteral("Detalle"));
  EXPECT_EQ(t.run(QStringLiteral("begin WriteLn(Detalle = nil); end.")), QStringLiteral("TRUE\n"));
}

// The application object lets the zero-delay timer be queued. The timer fires only if the script
// handles pending events during its 100000 iterations.
TEST(ScriptHost, LongScriptsLetPendingEventsRun) {
  int argc = 1;
  char name[] = "test";
  char* argv[] = {name, nullptr};
  QCoreApplication app(argc, argv);
  HostUnderTest t;
  bool fired = false;
  QTimer::singleShot(0, [&fired] { fired = true; });
  t.run(QStringLiteral("var I, S: Integer; begin for I := 1 to 100000 do S := S + I mod 7; end."));
  EXPECT_TRUE(fired);
}

// UserSettingsIn points user-scope native settings at the temporary folder and restores the
// standard location when the test leaves, failure included, so the hosts read only the value
// written here.
TEST(ScriptHost, TheMemoryLimitOfARunComesFromTheClientSettings) {
  // the user's settings of this test live in a folder of its own, whatever ran before in this process
  QTemporaryDir config;
  ASSERT_TRUE(config.isValid());
  struct UserSettingsIn {
    explicit UserSettingsIn(const QString& dir) {
      QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir);
    }
    ~UserSettingsIn() {
      QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                         QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation));
    }
  } settingsIn(config.path());
  {
    HostUnderTest t;
    // 1 << 30 is 1073741824 bytes, the engine's limit when no setting exists.
    EXPECT_EQ(t.host.Scripter().memoryLimit(), qint64(1) << 30);  // without the setting, the engine's own
  }
  QSettings settings(QStringLiteral("Vendimar"), QStringLiteral("Vendimar"));
  ASSERT_TRUE(settings.fileName().startsWith(config.path())) << settings.fileName().toStdString();
  // 64 MiB, or 67108864 bytes; sync writes the value before the next host is built and reads it.
  settings.setValue(QStringLiteral("Scripts/MemoriaMaxima"), 64 * 1024 * 1024);
  settings.sync();
  HostUnderTest t;
  EXPECT_EQ(t.host.Scripter().memoryLimit(), 64 * 1024 * 1024);
  const ScriptError e =
      t.failure(QStringLiteral("var s: string;\nbegin\n  s := 'x';\n  while True do\n    s := s + s;\nend."));
  EXPECT_EQ(e.toString(), QStringLiteral("test.pas:5:5: EOutOfMemory: Out of memory"));
}
