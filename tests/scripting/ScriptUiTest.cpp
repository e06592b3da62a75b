/*
 * Tests the host dialog interface and the command-line runner. ScriptedUi answers MessageDlg and
 * input calls from fields the test sets and logs each call as text. ConsoleScriptUi is driven
 * through in-memory text streams. runScriptCommand is called with argument lists and string-backed
 * streams so its exit code, output and error text can be compared. writeScript puts each script in
 * a temporary directory for the runner to load.
 */
#include "scripting/engine/Engine.h"
#include "scripting/tools/ConsoleScriptUi.h"
#include "scripting/tools/ScriptRunner.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QTemporaryDir>

using namespace vd::script;

namespace {

// Answers dialogs from a script of replies and records what was shown.
class ScriptedUi : public ScriptUi {
 public:
  void write(const QString& text) override { output += text; }
  // Each call is logged as kind:arguments, so the expected list pins both the order of the calls
  // and what the script passed.
  void showMessage(const QString& text) override { shown << QStringLiteral("message:") + text; }
  int messageDialog(const QString& text, MessageType type, unsigned buttons) override {
    shown << QStringLiteral("dialog:%1:%2:%3").arg(text).arg(int(type)).arg(buttons);
    return dialogAnswer;
  }
  // A null inputAnswer means cancel: the call returns false and leaves value as it was. Otherwise
  // value is replaced and the call returns true.
  bool inputQuery(const QString& caption, const QString& prompt, QString& value) override {
    shown << QStringLiteral("input:%1:%2:%3").arg(caption, prompt, value);
    if (inputAnswer.isNull()) return false;
    value = inputAnswer;
    return true;
  }
  QString output;
  QStringList shown;
  // Every MessageDlg answers yes unless a test changes this.
  int dialogAnswer = ResultYes;
  QString inputAnswer;
};

struct RunResult {
  int code;
  QString out;
  QString err;
};

// Input is copied because QTextStream needs a non-const string. Both output streams are flushed so
// their buffered text reaches the strings before they are returned.
RunResult runCommand(const QStringList& args, const QString& input = QString()) {
  QString in = input;
  QString out;
  QString err;
  QTextStream inStream(&in);
  QTextStream outStream(&out);
  QTextStream errStream(&err);
  const int code = runScriptCommand(args, inStream, outStream, errStream);
  outStream.flush();
  errStream.flush();
  return RunResult{code, out, err};
}

QString writeScript(const QTemporaryDir& dir, const QString& name, const QString& source) {
  const QString path = dir.filePath(name);
  QFile file(path);
  // The QFile is closed when it goes out of scope, so the data is written before the path is
  // returned.
  file.open(QIODevice::WriteOnly);
  file.write(source.toUtf8());
  return path;
}

}  // namespace

TEST(ScriptUiTest, DialogsGoThroughTheHostInterface) {
  Engine engine;
  ScriptedUi ui;
  ui.inputAnswer = QStringLiteral("typed");
  engine.setUi(&ui);
  engine.setSource(
      QStringLiteral("var S: string;\n"
                     "begin\n"
                     "  ShowMessage('hello');\n"
                     "  if MessageDlg('Save?', mtConfirmation, [mbYes, mbNo], 0) = mrYes then WriteLn('yes');\n"
                     "  WriteLn(MessageDlg('Retry?', mtError, mbAbortRetryIgnore, 0) = mrYes);\n"
                     "  WriteLn(InputBox('Title', 'Name', 'default'));\n"
                     "  S := 'start';\n"
                     "  WriteLn(InputQuery('T', 'P', S), ' ', S);\n"
                     "end."));
  // The first MessageDlg passes a set of buttons and the second a single constant, and both reach
  // the host. With dialogAnswer left at yes, both comparisons are true.
  engine.run();
  EXPECT_EQ(ui.output, QStringLiteral("yes\nTRUE\ntyped\nTRUE typed\n"));
  EXPECT_EQ(ui.shown, (QStringList{QStringLiteral("message:hello"), QStringLiteral("dialog:Save?:3:3"),
                                   QStringLiteral("dialog:Retry?:1:112"), QStringLiteral("input:Title:Name:default"),
                                   QStringLiteral("input:T:P:start")}));

  // a cancelled input keeps the default, InputQuery reports the cancel and leaves the variable
  ui.inputAnswer = QString();
  ui.output.clear();
  // The same source runs again with only the answers changed, so the output differs only in the
  // input lines.
  engine.run();
  EXPECT_EQ(ui.output, QStringLiteral("yes\nTRUE\ndefault\nFALSE start\n"));
}

TEST(ScriptUiTest, ConsoleUiWritesPromptsAndReadsAnswers) {
  QString input = QStringLiteral("n\n\nAna\n");
  QString output;
  QTextStream in(&input);
  QTextStream out(&output);
  // The UI writes prompts to out and reads one answer line per call from in, in the order the
  // calls below make them.
  ConsoleScriptUi ui(out, in);
  EXPECT_EQ(ui.messageDialog(QStringLiteral("Save?"), ScriptUi::MessageType::Confirmation,
                             (1u << ScriptUi::Yes) | (1u << ScriptUi::No)),
            ScriptUi::ResultNo);
  // an empty answer takes the first button
  EXPECT_EQ(ui.messageDialog(QStringLiteral("Go?"), ScriptUi::MessageType::Warning,
                             (1u << ScriptUi::Ok) | (1u << ScriptUi::Cancel)),
            ScriptUi::ResultOk);
  // The prompt shows the current value in brackets and waits on the same line; the answer read
  // replaces it.
  QString name = QStringLiteral("x");
  EXPECT_TRUE(ui.inputQuery(QString(), QStringLiteral("Name"), name));
  EXPECT_EQ(name, QStringLiteral("Ana"));
  // at the end of the input the query counts as cancelled
  EXPECT_FALSE(ui.inputQuery(QString(), QStringLiteral("Again"), name));
  ui.showMessage(QStringLiteral("done"));
  out.flush();
  // Dialogs list their buttons in brackets and end the line, input prompts leave the answer on the
  // same line, and showMessage writes its text and a newline.
  EXPECT_EQ(output, QStringLiteral("Save? [Yes/No]\nGo? [OK/Cancel]\nName [x]: Again [Ana]: done\n"));
}

TEST(ScriptUiTest, RunnerRunsMainBlocksAndRoutines) {
  QTemporaryDir dir;
  const QString path =
      writeScript(dir, QStringLiteral("calc.pas"),
                  QStringLiteral("function Add(A, B: Integer): Integer; begin Result := A + B; end;\n"
                                 "function Ratio(A, B: Double): Double; begin Result := A / B; end;\n"
                                 "function Ask: string; begin Result := InputBox('', 'Who', 'nobody'); end;\n"
                                 "procedure Hello(const Name: string); begin WriteLn('Hello ', Name); end;\n"
                                 "begin WriteLn('main'); end."));
  // With no --routine only the main block runs. With one, the main block is not run, and the named
  // routine is called with its arguments converted from text. A function's result is printed on
  // its own line.
  const RunResult main = runCommand({QStringLiteral("run"), path});
  EXPECT_EQ(main.code, 0);
  EXPECT_EQ(main.out, QStringLiteral("main\n"));
  EXPECT_EQ(main.err, QString());

  EXPECT_EQ(runCommand({QStringLiteral("run"), path, QStringLiteral("--routine"), QStringLiteral("Add"),
                        QStringLiteral("2"), QStringLiteral("40")})
                .out,
            QStringLiteral("42\n"));
  // Routine names match regardless of case, and 1/4 as Doubles prints as 0.25.
  EXPECT_EQ(runCommand({QStringLiteral("run"), path, QStringLiteral("--routine"), QStringLiteral("ratio"),
                        QStringLiteral("1"), QStringLiteral("4")})
                .out,
            QStringLiteral("0.25\n"));
  EXPECT_EQ(runCommand({QStringLiteral("run"), path, QStringLiteral("--routine"), QStringLiteral("Hello"),
                        QStringLiteral("Eva")})
                .out,
            QStringLiteral("Hello Eva\n"));
  // Ask reads its answer from the command's input, so the output holds the prompt with its default
  // followed by the printed result.
  EXPECT_EQ(runCommand({QStringLiteral("run"), path, QStringLiteral("--routine"), QStringLiteral("Ask")},
                       QStringLiteral("Luis\n"))
                .out,
            QStringLiteral("Who [nobody]: Luis\n"));

  // A routine that is not found and an argument that cannot be converted to Integer both exit with
  // 1 and name the cause in the error text.
  const RunResult missing =
      runCommand({QStringLiteral("run"), path, QStringLiteral("--routine"), QStringLiteral("Nope")});
  EXPECT_EQ(missing.code, 1);
  EXPECT_TRUE(missing.err.contains(QStringLiteral("Nope")));
  const RunResult badArgument = runCommand({QStringLiteral("run"), path, QStringLiteral("--routine"),
                                            QStringLiteral("Add"), QStringLiteral("x"), QStringLiteral("1")});
  EXPECT_EQ(badArgument.code, 1);
  EXPECT_TRUE(badArgument.err.contains(QStringLiteral("EVariantError"))) << badArgument.err.toStdString();
}

TEST(ScriptUiTest, RunnerReportsErrorsAsFileLineColumn) {
  QTemporaryDir dir;
  const QString broken =
      writeScript(dir, QStringLiteral("broken.pas"), QStringLiteral("begin\n  WriteLn('a');\n  Undefined;\nend."));
  // Errors go to the error stream as path:line:column: message, and both kinds exit with 1. A
  // compile error prevents all output, while a run-time error keeps what was written before the
  // raise.
  const RunResult compile = runCommand({QStringLiteral("run"), broken});
  EXPECT_EQ(compile.code, 1);
  EXPECT_EQ(compile.out, QString());
  EXPECT_EQ(compile.err, broken + QStringLiteral(":3:3: Undeclared identifier: 'Undefined'\n"));

  const QString failing =
      writeScript(dir, QStringLiteral("failing.pas"),
                  QStringLiteral("begin\n  WriteLn('before');\n  raise Exception.Create('stop');\nend."));
  const RunResult runtime = runCommand({QStringLiteral("run"), failing});
  EXPECT_EQ(runtime.code, 1);
  EXPECT_EQ(runtime.out, QStringLiteral("before\n"));
  EXPECT_EQ(runtime.err, failing + QStringLiteral(":3:3: Exception: stop\n"));
}

TEST(ScriptUiTest, RunnerUsageAndHelp) {
  // Help exits with 0. A missing command, an unknown command, --routine with no name, and a file
  // that cannot be read all exit with 2; the last names the path.
  const RunResult help = runCommand({QStringLiteral("--help")});
  EXPECT_EQ(help.code, 0);
  EXPECT_TRUE(help.out.contains(QStringLiteral("run FILE [--routine NAME [ARG ...]]")));
  EXPECT_EQ(runCommand({QStringLiteral("run"), QStringLiteral("--help")}).code, 0);
  EXPECT_EQ(runCommand({}).code, 2);
  EXPECT_EQ(runCommand({QStringLiteral("compile"), QStringLiteral("x.pas")}).code, 2);
  EXPECT_EQ(runCommand({QStringLiteral("run"), QStringLiteral("x.pas"), QStringLiteral("--routine")}).code, 2);
  const RunResult missing = runCommand({QStringLiteral("run"), QStringLiteral("/nonexistent/x.pas")});
  EXPECT_EQ(missing.code, 2);
  EXPECT_TRUE(missing.err.contains(QStringLiteral("/nonexistent/x.pas")));
}
