/*
 * Tests the script Engine from the host's side: compiling source, running its main block, calling
 * routines by name, reading globals, and the errors each step raises. Almost every test builds a
 * fresh Engine, sets the source (sometimes with a file name that then prefixes error text), and
 * either runs it or calls a routine. Failures come back as ScriptError values that carry a kind,
 * an exception class, the script routine, a line and a column. Printed text is read either from a
 * CaptureUi set on the engine or from the string runScript returns.
 */
#include "scripting/engine/CallArgs.h"
#include "scripting/engine/Engine.h"
#include "scripting/engine/ScriptException.h"
#include "support/CaptureUi.h"

#include <gtest/gtest.h>
#include <QDateTime>
#include <QLocale>
#include <clocale>
#include <string>

using namespace vd::script;

namespace {

using vd::test::CaptureUi;

// The tests compare this string with exactly what the program printed, newlines included.
QString runScript(const QString& source) { return vd::test::runProgram(source); }

// Runs the engine and returns the ScriptError it throws; if the run ends normally it records a
// non-fatal failure and returns an empty Compile error, so the caller's field checks still run and
// fail too.
ScriptError errorOf(Engine& engine) {
  try {
    engine.run();
  } catch (const ScriptError& e) {
    return e;
  }
  ADD_FAILURE() << "the script ran without an error";
  return ScriptError(ScriptError::Kind::Compile, QString(), SourcePos{});
}

}  // namespace

// Two runs leave Count at 2, so globals are not reset by run() or call(). Names, the routine and
// the variable are all looked up without regard to case: "Remember" and "remember" reach the same
// routine, and "count" reads Count.
TEST(EngineTest, GlobalVariablesKeepTheirValuesBetweenRuns) {
  Engine engine;
  engine.setSource(
      QStringLiteral("var Count: Integer; Names: string;\n"
                     "procedure Remember(const S: string); begin Names := Names + S + ';'; end;\n"
                     "begin Count := Count + 1; end."));
  engine.run();
  engine.run();
  engine.call(QStringLiteral("Remember"), {QStringLiteral("a")});
  engine.call(QStringLiteral("remember"), {QStringLiteral("b")});
  EXPECT_EQ(engine.variable(QStringLiteral("count")).toInt(), 2);
  EXPECT_EQ(engine.variable(QStringLiteral("Names")).toString(), QStringLiteral("a;b;"));

  // new source text starts from fresh globals
  engine.setSource(QStringLiteral("var Count: Integer; begin Count := Count + 10; end."));
  engine.run();
  // 10 rather than 12 shows the earlier value of Count was dropped with the old source.
  EXPECT_EQ(engine.variable(QStringLiteral("Count")).toInt(), 10);
}

// Host values are converted to the parameter types: the string "40" becomes the Integer 40 so Add
// gives 42, the int 5 becomes a Double and halves to 2.5, and a QDateTime becomes a TDateTime
// where adding 1 moves one day and keeps the time of day.
TEST(EngineTest, CallsRoutinesWithConvertedArgumentsAndResults) {
  Engine engine;
  engine.setSource(
      QStringLiteral("function Add(A, B: Integer): Integer; begin Result := A + B; end;\n"
                     "function Half(X: Double): Double; begin Result := X / 2; end;\n"
                     "function Greet(const Name: string; Polite: Boolean = True): string;\n"
                     "begin if Polite then Result := 'Dear ' + Name else Result := Name; end;\n"
                     "function NextDay(D: TDateTime): TDateTime; begin Result := D + 1; end;\n"
                     "procedure Nothing; begin end;"));
  EXPECT_EQ(engine.call(QStringLiteral("Add"), {2, QStringLiteral("40")}), QVariant(42));
  EXPECT_DOUBLE_EQ(engine.call(QStringLiteral("Half"), {5}).toDouble(), 2.5);
  EXPECT_EQ(engine.call(QStringLiteral("Greet"), {QStringLiteral("Ana")}).toString(), QStringLiteral("Dear Ana"));
  EXPECT_EQ(engine.call(QStringLiteral("Greet"), {QStringLiteral("Ana"), false}).toString(), QStringLiteral("Ana"));
  const QDateTime start(QDate(2024, 2, 28), QTime(10, 30));
  EXPECT_EQ(engine.call(QStringLiteral("NextDay"), {start}).toDateTime(), QDateTime(QDate(2024, 2, 29), QTime(10, 30)));
  // A procedure returns no value, seen by the host as an invalid QVariant.
  EXPECT_FALSE(engine.call(QStringLiteral("Nothing")).isValid());
  EXPECT_TRUE(engine.hasRoutine(QStringLiteral("NEXTDAY")));
  EXPECT_FALSE(engine.hasRoutine(QStringLiteral("Missing")));
  // The source has no main begin ... end. block, only routines, so there is nothing for run() to
  // do.
  EXPECT_FALSE(engine.hasMainBlock());
  EXPECT_THROW(engine.call(QStringLiteral("Missing")), ScriptError);
  // Add needs two arguments; one, like an unknown routine name, is refused with a ScriptError.
  EXPECT_THROW(engine.call(QStringLiteral("Add"), {1}), ScriptError);
}

// Line and column are 1-based and point at the offending token. In "  i := 'a' + 1" column 12 is
// the '+'. Messages are matched by substring, and toString() must start with "file:line:column: ".
TEST(EngineTest, CompileErrorsCarryTheirPlace) {
  struct Case {
    const char* source;
    int line;
    int column;
    const char* message;
  } cases[] = {
      {"begin\n  x := 1;\nend.", 2, 3, "Undeclared identifier: 'x'"},
      {"var i: Integer;\nbegin\n  i := 'a' + 1;\nend.", 3, 12, "Operator not applicable"},
      {"var i: Integer;\nbegin\n  i := 1\n  i := 2;\nend.", 4, 3, "';' expected"},
      {"begin\n  Foo(1);\nend.", 2, 3, "Undeclared identifier: 'Foo'"},
      {"procedure P(var X: Integer); begin end;\nbegin\n  P(1 + 2);\nend.", 3, 7, "Variable required"},
      {"begin\n  Break;\nend.", 2, 3, "only allowed inside a loop"},
      {"var s: string;\nbegin\n  s := 'unterminated;\nend.", 3, 8, "Unterminated string"},
      {"procedure P; forward;\nbegin\nend.", 1, 11, "Unsatisfied forward declaration"},
      {"type T = record A: Integer; end;\nvar r: T;\nbegin\n  r.B := 1;\nend.", 4, 5, "Undeclared identifier: 'B'"},
      {"var L: TStringList;\nbegin\n  L.Missing;\nend.", 3, 5, "Undeclared identifier: 'Missing'"},
      {"var L: TStringList;\nbegin\n  L.Count := 3;\nend.", 3, 5, "cannot be assigned"},
  };
  for (const Case& c : cases) {
    Engine engine;
    engine.setSource(QString::fromUtf8(c.source), QStringLiteral("case.pas"));
    const ScriptError e = errorOf(engine);
    SCOPED_TRACE(c.source);
    EXPECT_EQ(e.kind(), ScriptError::Kind::Compile);
    EXPECT_EQ(e.line(), c.line);
    EXPECT_EQ(e.column(), c.column);
    EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.message))) << e.message().toStdString();
    EXPECT_TRUE(e.toString().startsWith(QStringLiteral("case.pas:%1:%2: ").arg(c.line).arg(c.column)));
  }
}

// The first call succeeds, so the error comes from the second. Its place is the StrToInt call
// inside Parse, where column 13 is the 'S' of StrToInt after "  Result := ", and routine() names
// the innermost script routine.
TEST(EngineTest, RuntimeErrorsNameTheRoutineAndPlace) {
  Engine engine;
  engine.setSource(QStringLiteral("function Parse(const S: string): Integer;\n"
                                  "begin\n"
                                  "  Result := StrToInt(S);\n"
                                  "end;\n"
                                  "begin\n"
                                  "  Parse('7');\n"
                                  "  Parse('x7y');\n"
                                  "end."),
                   QStringLiteral("parse.pas"));
  const ScriptError e = errorOf(engine);
  EXPECT_EQ(e.kind(), ScriptError::Kind::Runtime);
  EXPECT_EQ(e.exceptionClass(), QStringLiteral("EConvertError"));
  EXPECT_EQ(e.routine(), QStringLiteral("Parse"));
  EXPECT_EQ(e.line(), 3);
  EXPECT_EQ(e.column(), 13);
  EXPECT_EQ(e.toString(), QStringLiteral("parse.pas:3:13: EConvertError: \"x7y\" is an invalid integer (in Parse)"));
}

TEST(EngineTest, RunawayRecursionIsAScriptError) {
  Engine engine;
  engine.setSource(
      QStringLiteral("function Depth(N: Integer): Integer;\n"
                     "begin if N = 0 then Result := 0 else Result := Depth(N - 1) + 1; end;\n"
                     "function Forever(N: Integer): Integer; begin Result := Forever(N + 1); end;"));
  // the limit counts nested calls: 1000 are allowed
  EXPECT_EQ(engine.call(QStringLiteral("Depth"), {999}).toInt(), 999);
  // Depth(1000) nests 1001 calls, for N from 1000 down to 0, one more than the 1000 allowed.
  try {
    engine.call(QStringLiteral("Depth"), {1000});
    FAIL() << "no error at depth 1001";
  } catch (const ScriptError& e) {
    EXPECT_EQ(e.exceptionClass(), QStringLiteral("EStackOverflow"));
  }
  try {
    engine.call(QStringLiteral("Forever"), {0});
    FAIL() << "no error";
  } catch (const ScriptError& e) {
    EXPECT_EQ(e.exceptionClass(), QStringLiteral("EStackOverflow"));
    // The error names the routine that was entered when the limit was hit.
    EXPECT_EQ(e.routine(), QStringLiteral("Forever"));
  }
  // the engine stays usable afterwards
  EXPECT_EQ(engine.call(QStringLiteral("Depth"), {10}).toInt(), 10);
  // and scripts can handle the error
  engine.setSource(
      QStringLiteral("function F(N: Integer): Integer; begin Result := F(N + 1); end;\n"
                     "var Caught: string;\n"
                     "begin try F(0); except on E: EStackOverflow do Caught := E.ClassName; end; end."));
  // EStackOverflow is an ordinary script exception class, so an except handler can catch it by
  // type.
  engine.run();
  EXPECT_EQ(engine.variable(QStringLiteral("Caught")).toString(), QStringLiteral("EStackOverflow"));
}

TEST(EngineTest, DeepExpressionsInsideRecursionStopBeforeTheStackEnds) {
  // every call evaluates a deeply nested expression: the C++ stack, not the
  // call count, is what runs out first
  QString expr = QStringLiteral("N");
  // Wraps N in 200 levels of "(1 + ...)", so expr equals N + 200. Subtracting 199 makes each call
  // pass N + 1 (0 gives 1), and the recursion never ends.
  for (int i = 0; i < 200; ++i) expr = QStringLiteral("(1 + ") + expr + QStringLiteral(")");
  Engine engine;
  // The call limit is set far above what the stack can take, so only the native stack guard can
  // stop this recursion.
  engine.setMaxCallDepth(100000);
  engine.setSource(QStringLiteral("function F(N: Integer): Integer; begin Result := F(") + expr +
                   QStringLiteral(" - 199); end;"));
  try {
    engine.call(QStringLiteral("F"), {0});
    FAIL() << "no error";
  } catch (const ScriptError& e) {
    EXPECT_EQ(e.exceptionClass(), QStringLiteral("EStackOverflow"));
  }
}

TEST(EngineTest, NestingBeyondTheParserLimitIsACompileError) {
  const struct {
    QString open;
    QString close;
  } shapes[] = {
      {QStringLiteral("("), QStringLiteral(")")},
      {QStringLiteral("begin "), QStringLiteral(" end")},
      {QStringLiteral("if True then begin "), QStringLiteral(" end")},
  };
  for (const auto& shape : shapes) {
    QString body = QStringLiteral("x := 1");
    // Parentheses can only nest inside an expression, so that shape wraps the literal; the block
    // shapes wrap the whole statement. Each shape is 5000 levels deep.
    if (shape.open == QLatin1String("("))
      body = QStringLiteral("x := ") + shape.open.repeated(5000) + QStringLiteral("1") + shape.close.repeated(5000);
    else
      body = shape.open.repeated(5000) + body + shape.close.repeated(5000);
    Engine engine;
    engine.setSource(QStringLiteral("var x: Integer;\nbegin ") + body + QStringLiteral("; end."));
    const ScriptError e = errorOf(engine);
    EXPECT_EQ(e.kind(), ScriptError::Kind::Compile);
    EXPECT_TRUE(e.message().contains(QStringLiteral("nested too deeply"))) << e.message().toStdString();
  }
  // a long flat operator chain is fine up to the expression limit
  Engine engine;
  // 900 terms of "+ 1" added to 0 give 900.
  engine.setSource(QStringLiteral("var x: Integer;\nbegin x := 0") + QStringLiteral(" + 1").repeated(900) +
                   QStringLiteral("; end."));
  engine.run();
  EXPECT_EQ(engine.variable(QStringLiteral("x")).toInt(), 900);
}

TEST(EngineTest, YieldCallbackRunsDuringLongScripts) {
  Engine engine;
  int calls = 0;
  // With 100000 loop iterations and 1000 as the second argument, the test expects the callback at
  // least 100 times.
  engine.setYieldCallback([&calls] { ++calls; }, 1000);
  engine.setSource(QStringLiteral("var i: Integer; s: Int64; begin for i := 1 to 100000 do s := s + i; end."));
  engine.run();
  EXPECT_GE(calls, 100);
  // The sum 1 + ... + 100000 is 100000 * 100001 / 2 = 5000050000, beyond 32 bits, which is why s
  // is Int64.
  EXPECT_EQ(engine.variable(QStringLiteral("s")).toLongLong(), 5000050000LL);

  // a host stops a long script by raising from the callback
  engine.setYieldCallback([] { throw ScriptException(QStringLiteral("EAbort"), QStringLiteral("Cancelled")); }, 1000);
  // The loop body is empty, so only the exception thrown from the callback can end the run; it
  // reaches the host as a ScriptError with class EAbort.
  engine.setSource(QStringLiteral("begin while True do ; end."));
  try {
    engine.run();
    FAIL() << "the loop was not stopped";
  } catch (const ScriptError& e) {
    EXPECT_EQ(e.exceptionClass(), QStringLiteral("EAbort"));
  }
}

// First calls Second before it is declared, without a forward declaration; 2 * 10 prints 20.
TEST(EngineTest, RoutinesMayBeCalledBeforeTheirDeclaration) {
  EXPECT_EQ(runScript(QStringLiteral("procedure First; begin WriteLn(Second(2)); end;\n"
                                     "function Second(X: Integer): Integer; begin Result := X * 10; end;\n"
                                     "begin First; end.")),
            QStringLiteral("20\n"));
}

TEST(EngineTest, NumbersUseADotWhateverTheLocale) {
  const QString source = QStringLiteral(
      "var d: Double; begin d := 1234.5; WriteLn(FloatToStr(d), ' ', Format('%.2f %n %e', [d, d, d]), ' ', "
      "FormatFloat('#,##0.00', d), ' ', StrToFloat('2.25'), ' ', d:0:1); end.");
  // Expected pieces in order: FloatToStr, Format with %.2f, %n (grouped with commas) and %e,
  // FormatFloat with grouping, the Double from StrToFloat as WriteLn prints it (with a leading
  // space and a 16-digit mantissa), and d:0:1. Every one uses a dot even under a German default
  // locale.
  const QString expected =
      QStringLiteral("1234.5 1234.50 1,234.50 1.2345000000000000E+003 1,234.50  2.2500000000000000E+000 1234.5\n");
  // A default-constructed QLocale copies the current default, so the setDefault call below can be
  // undone.
  const QLocale saved;
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  EXPECT_EQ(runScript(source), expected);
  QLocale::setDefault(saved);

  // the C library's numeric locale, which the application object takes from
  // the environment, must not matter either (where such a locale is installed)
  const std::string previous = setlocale(LC_NUMERIC, nullptr);
  // Only the first of these locales installed on the machine is tried; if none is installed the
  // check is skipped.
  for (const char* name : {"de_DE.UTF-8", "es_CL.UTF-8", "es_ES.UTF-8", "fr_FR.UTF-8"}) {
    if (setlocale(LC_NUMERIC, name)) {
      EXPECT_EQ(runScript(source), expected) << name;
      break;
    }
  }
  // Restores the numeric locale so later tests in the process are not affected.
  setlocale(LC_NUMERIC, previous.c_str());
}

TEST(EngineTest, FormatSettingsAScriptChangesLastForItsRun) {
  Engine engine;
  CaptureUi ui;
  engine.setUi(&ui);
  // The host's own change, which the script's run must leave in place afterwards.
  engine.formatSettings().dateSeparator = QLatin1Char('-');  // what the host set
  engine.setSource(QStringLiteral(
      "procedure Show; begin WriteLn(FloatToStr(1.5), ' ', FormatSettings.DateSeparator, ' ', ShortDateFormat); end;\n"
      "begin\n"
      "  FormatSettings.DecimalSeparator := ',';\n"
      "  DateSeparator := '.';\n"
      "  ShortDateFormat := 'yyyy/mm/dd';\n"
      "  Show;\n"
      "end."));
  // Changes made through the FormatSettings record and through the bare globals DateSeparator and
  // ShortDateFormat both reach Show during the run. After the run the engine's settings are back
  // to '.', the host's '-', and "dd/mm/yyyy".
  engine.run();
  EXPECT_EQ(ui.output, QStringLiteral("1,5 . yyyy/mm/dd\n"));
  EXPECT_EQ(engine.formatSettings().decimalSeparator, QLatin1Char('.'));
  EXPECT_EQ(engine.formatSettings().dateSeparator, QLatin1Char('-'));
  EXPECT_EQ(engine.formatSettings().shortDateFormat, QStringLiteral("dd/mm/yyyy"));

  // a routine run on its own starts from the host's settings again
  ui.output.clear();
  engine.call(QStringLiteral("Show"));
  EXPECT_EQ(ui.output, QStringLiteral("1.5 - dd/mm/yyyy\n"));
}

TEST(EngineTest, ScriptsSeeTheirOwnDeclarationsBeforeTheLibrary) {
  // a script routine may reuse a library name
  EXPECT_EQ(runScript(QStringLiteral("function Trim(const S: string): string; begin Result := '<' + S + '>'; end;\n"
                                     "begin WriteLn(Trim(' x ')); end.")),
            QStringLiteral("< x >\n"));
}

TEST(EngineTest, ConditionalDirectivesHideCodeForOtherCompilers) {
  // FPC is not defined and VDSCRIPT is, so only the ELSE branch prints. Symbol names ignore case:
  // X defined is seen by IFDEF x.
  EXPECT_EQ(runScript(QStringLiteral("begin\n{$IFDEF FPC} WriteLn('fpc'); {$ELSE} WriteLn('ours'); {$ENDIF}\n"
                                     "{$IFNDEF VDSCRIPT} WriteLn('never'); {$ENDIF}\n"
                                     "{$DEFINE X}{$IFDEF x}WriteLn('defined');{$ENDIF}\nend.")),
            QStringLiteral("ours\ndefined\n"));
}

TEST(EngineTest, LongFlatConstructsNeedNoNesting) {
  QString chain = QStringLiteral("if x = 1 then y := 1\n");
  // 3000 branches, where each "else if" puts another if statement inside the else part, yet this
  // must compile. x = 2999 picks the branch that sets y to -2999.
  for (int i = 2; i <= 3000; ++i) chain += QStringLiteral("else if x = %1 then y := %2\n").arg(i).arg(-i);
  Engine engine;
  engine.setSource(QStringLiteral("var x, y: Integer;\nbegin x := 2999;\n") + chain + QStringLiteral(";\nend."));
  engine.run();
  EXPECT_EQ(engine.variable(QStringLiteral("y")).toInt(), -2999);
}

TEST(EngineTest, OversizedAllocationsRaiseOutOfMemory) {
  const char* const sources[] = {
      "var s: string; begin SetLength(s, 2000000000); end.",
      "var a: array of Integer; begin SetLength(a, 1 shl 30); end.",
      "var a: array of array of Integer; begin SetLength(a, 100000, 100000); end.",
      "var s: string; begin s := StringOfChar('x', MaxInt); end.",
      "begin WriteLn(1:2000000000); end.",
  };
  // Each source gets its own engine with the default limit. Any error must be EOutOfMemory, and
  // every source except the WriteLn one must raise it.
  for (const char* source : sources) {
    Engine engine;
    engine.setSource(QString::fromLatin1(source));
    try {
      engine.run();
      if (QString::fromLatin1(source).contains(QStringLiteral("WriteLn"))) continue;  // the width is capped instead
      ADD_FAILURE() << "no error for " << source;
    } catch (const ScriptError& e) {
      EXPECT_EQ(e.exceptionClass(), QStringLiteral("EOutOfMemory")) << source;
    }
  }
}

TEST(EngineTest, UntypedVariablesAndDoubleQuotedStrings) {
  // An untyped variable takes whatever is assigned to it, so V * 3 is 6. In a double-quoted
  // string, "" stands for one double quote and a single quote needs no escaping.
  EXPECT_EQ(
      runScript(QStringLiteral("var V, W;\nbegin V := 2; W := \"it's \"\"quoted\"\"\"; WriteLn(V * 3, ' ', W); end.")),
      QStringLiteral("6 it's \"quoted\"\n"));
}

TEST(EngineTest, ReplacingTheSourceDuringARunIsRefused) {
  Engine engine;
  bool refused = false;
  // A host procedure registered by its Pascal header. Its body tries to replace the source in the
  // middle of the run and records the ScriptError that results; an empty Value is returned because
  // a procedure has no result.
  engine.registerFunction(QStringLiteral("procedure Reload"), [&](CallArgs&) {
    try {
      engine.setSource(QStringLiteral("begin end."));
    } catch (const ScriptError&) {
      refused = true;
    }
    return Value();
  });
  engine.setSource(QStringLiteral("var X: Integer; begin Reload; X := 5; end."));
  engine.run();
  EXPECT_TRUE(refused);
  // X is 5, so after the refusal the original program went on to its next statement.
  EXPECT_EQ(engine.variable(QStringLiteral("X")).toInt(), 5);
}
