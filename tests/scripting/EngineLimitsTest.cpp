#include "scripting/engine/Engine.h"
#include "scripting/engine/MemoryMeter.h"
#include "scripting/engine/ValueList.h"
#include "support/CaptureUi.h"

#include <gtest/gtest.h>
#include <QStringList>

// Scripts that try to take the process down: values nested far deeper than
// the C++ stack, operator chains of a million terms, unbounded growth.

using namespace vd::script;

namespace {

using vd::test::CaptureUi;

constexpr qint64 MB = 1024 * 1024;

// v holds an array that holds the v before it, 300,000 levels down.
const char* const DeepVariant =
    "var\n"
    "  v, w: Variant;\n"
    "  a: array of Variant;\n"
    "  i: Integer;\n"
    "procedure Build;\n"
    "begin\n"
    "  for i := 1 to 300000 do\n"
    "  begin\n"
    "    SetLength(a, 1);\n"
    "    a[0] := v;\n"
    "    v := a;\n"
    "  end;\n"
    "  a := nil;\n"
    "end;\n";

ScriptError failureOf(Engine& engine) {
  try {
    engine.run();
  } catch (const ScriptError& e) {
    return e;
  }
  ADD_FAILURE() << "the script ran without an error";
  return ScriptError(ScriptError::Kind::Compile, QString(), SourcePos{});
}

}  // namespace

TEST(EngineLimitsTest, DeeplyNestedValuesAreFreedWithoutRecursion) {
  // each way the chain can go: dropped by the script, replaced, kept in a
  // global until the engine goes, or left in a local when the routine ends
  const char* const endings[] = {
      "begin Build; v := Unassigned; WriteLn('done'); end.",
      "begin Build; v := 1; WriteLn('done'); end.",
      "begin Build; w := v; v := Unassigned; w := Unassigned; WriteLn('done'); end.",
      "begin Build; WriteLn('done'); end.",
      "procedure Local; var Mine: Variant; begin Build; Mine := v; v := Unassigned; end;\n"
      "begin Local; WriteLn('done'); end.",
  };
  for (const char* ending : endings) {
    SCOPED_TRACE(ending);
    CaptureUi ui;
    {
      Engine engine;
      engine.setUi(&ui);
      engine.setSource(QString::fromLatin1(DeepVariant) + QString::fromLatin1(ending));
      engine.run();
    }
    EXPECT_EQ(ui.output, QStringLiteral("done\n"));
  }
}

TEST(EngineLimitsTest, OperationsOnADeeplyNestedValueEndCleanly) {
  // what walks a value either stops at the first level or refuses with a script error
  const struct {
    const char* statement;
    const char* output;     // when it runs
    const char* exception;  // when it is refused
  } cases[] = {
      {"w := v; WriteLn(v = w);", "TRUE\n", nullptr},
      {"w := Copy(v, 0, 1); WriteLn(Length(w), ' ', v = w);", "1 FALSE\n", nullptr},
      {"WriteLn(Length(v));", "1\n", nullptr},
      {"WriteLn(VarIsEmpty(v[0][0][0]));", "FALSE\n", nullptr},
      {"WriteLn(v);", nullptr, "EVariantError"},
      {"WriteLn(VarToStr(v));", nullptr, "EVariantError"},
      {"WriteLn(Format('%s', [v]));", nullptr, "EConvertError"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.statement);
    CaptureUi ui;
    Engine engine;
    engine.setUi(&ui);
    engine.setSource(QString::fromLatin1(DeepVariant) + QStringLiteral("begin Build; ") +
                     QString::fromLatin1(c.statement) + QStringLiteral(" end."));
    if (c.output) {
      engine.run();
      EXPECT_EQ(ui.output, QString::fromLatin1(c.output));
    } else {
      EXPECT_EQ(failureOf(engine).exceptionClass(), QString::fromLatin1(c.exception));
    }
  }

  // the host's QVariant of it would be as deep, and Qt frees those recursively
  Engine engine;
  engine.setSource(QString::fromLatin1(DeepVariant) + QStringLiteral("begin Build; end."));
  engine.run();
  try {
    engine.variable(QStringLiteral("v"));
    FAIL() << "a value 300,000 levels deep was converted";
  } catch (const ScriptError& e) {
    EXPECT_EQ(e.exceptionClass(), QStringLiteral("EStackOverflow"));
  }
  // shallow enough, it converts
  engine.setSource(
      QStringLiteral("var v: Variant; a: array of Variant;\n"
                     "begin SetLength(a, 2); a[0] := 1; v := a; SetLength(a, 1); a[0] := v; v := a; end."));
  engine.run();
  EXPECT_EQ(engine.variable(QStringLiteral("v")), QVariant(QVariantList{QVariantList{1, QVariant()}}));
}

TEST(EngineLimitsTest, RecordsWithinRecordsCopyWithoutRecursion) {
  // a record whose field holds a record, 300,000 levels down: a copy copies every level
  const int depth = 300000;
  auto* root = new ValueList(1, true);
  Value chain = Value::fromList(ValueKind::Record, root);
  ValueList* innermost = root;
  for (int i = 1; i < depth; ++i) {
    auto* next = new ValueList(1, true);
    innermost->items[0] = Value::fromList(ValueKind::Record, next);
    innermost = next;
  }
  innermost->items[0] = Value::fromInt(7);

  Value copy = Value::fromList(ValueKind::Record, root->deepCopy());
  innermost->items[0] = Value::fromInt(8);
  int levels = 1;
  int shared = 0;
  const ValueList* original = root;
  const ValueList* list = copy.list();
  while (list->items[0].kind() == ValueKind::Record) {
    if (list == original) ++shared;
    list = list->items[0].list();
    original = original->items[0].list();
    ++levels;
  }
  EXPECT_EQ(levels, depth);
  EXPECT_EQ(shared, 0);
  EXPECT_EQ(list->items[0].asInt(), 7);  // the original changed, the copy did not
}

TEST(EngineLimitsTest, AMillionTermChainCompilesAndRunsInLinearTime) {
  // half of it folds into one constant while compiling, the rest is appended while running
  CaptureUi ui;
  Engine engine;
  engine.setUi(&ui);
  engine.setSource(QStringLiteral("var s, t: string;\nbegin\n  t := 'b';\n  s := 'a'") +
                   QStringLiteral(" + 'a'").repeated(499999) + QStringLiteral(" + t").repeated(500000) +
                   QStringLiteral(";\n  WriteLn(Length(s), ' ', Copy(s, 499999, 4));\nend."));
  engine.run();
  EXPECT_EQ(ui.output, QStringLiteral("1000000 aabb\n"));
}

TEST(EngineLimitsTest, LongChainsOfEachOperatorLevelRun) {
  const struct {
    const char* declarations;
    const char* first;  // the statement starts with it and goes on with 99,999 times next
    const char* next;
    const char* result;
    const char* output;
  } chains[] = {
      {"var s, t: string;", "t := 'b'; s := t", " + t", "Length(s)", "100000\n"},
      {"var n, x: Integer;", "x := 1; n := x", " + x", "n", "100000\n"},
      {"var n, x: Integer;", "x := 1; n := 5", " - x", "n", "-99994\n"},
      {"var n, x: Int64;", "x := 1; n := x", " * x", "n", "1\n"},
      {"var b, c: Boolean;", "c := False; b := c", " or c", "b", "FALSE\n"},
      {"var b, c: Boolean;", "c := True; b := c", " and c", "b", "TRUE\n"},
  };
  for (const auto& c : chains) {
    SCOPED_TRACE(c.next);
    CaptureUi ui;
    Engine engine;
    engine.setUi(&ui);
    engine.setSource(QString::fromLatin1(c.declarations) + QStringLiteral("\nbegin\n  ") +
                     QString::fromLatin1(c.first) + QString::fromLatin1(c.next).repeated(99999) +
                     QStringLiteral(";\n  WriteLn(") + QString::fromLatin1(c.result) + QStringLiteral(");\nend."));
    engine.run();
    EXPECT_EQ(ui.output, QString::fromLatin1(c.output));
  }
}

TEST(EngineLimitsTest, ChainsKeepTheirTypesAndThePlaceOfTheirErrors) {
  // a chain gives what the same operations nested two at a time give
  const char* const chains[] = {
      "i + 1 + d + i", "i - 1 - 2 - 3",   "i * d / 2 * i",    "i div 2 * 3 mod 4",   "i shl 3 shr 1 and 7",
      "i or 4 xor 1",  "s + 'y' + c + s", "c + c + s + c",    "'a' + 'b' + s + 'c'", "v + w + 1 + i",
      "w + s + c + w", "s + w + s",       "b and True and b", "b or False xor b",    "1 + 2 + i + 3 + 4",
  };
  for (const char* chain : chains) {
    SCOPED_TRACE(chain);
    const QStringList parts = QString::fromLatin1(chain).split(QLatin1Char(' '));
    QString nested = parts.at(0);
    for (qsizetype k = 1; k + 1 < parts.size(); k += 2)
      nested = QLatin1Char('(') + nested + QLatin1Char(' ') + parts.at(k) + QLatin1Char(' ') + parts.at(k + 1) +
               QLatin1Char(')');
    CaptureUi ui;
    Engine engine;
    engine.setUi(&ui);
    engine.setSource(QStringLiteral("var i: Integer; d: Double; s: string; c: Char; v, w: Variant; b: Boolean;\n"
                                    "begin i := 3; d := 0.5; s := 'x'; c := 'c'; v := 2; w := '7'; b := True;\n"
                                    "  WriteLn(%1); WriteLn(%2);\nend.")
                         .arg(QString::fromLatin1(chain), nested));
    engine.run();
    const QStringList lines = ui.output.split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), 3) << ui.output.toStdString();
    EXPECT_EQ(lines.at(0), lines.at(1));
    EXPECT_FALSE(lines.at(0).isEmpty());
  }

  const struct {
    const char* source;
    ScriptError::Kind kind;
    int column;
    const char* message;
  } failures[] = {
      {"var i: Integer; s: string;\nbegin i := i + i + s + i; end.", ScriptError::Kind::Compile, 18,
       "Operator not applicable"},
      {"var i: Integer;\nbegin i := 1 + 2 + 3 div 0 + i; end.", ScriptError::Kind::Compile, 22, "Division by zero"},
      {"var s: string;\nbegin s := 'a' + 'b' + 2; end.", ScriptError::Kind::Compile, 22, "Operator not applicable"},
      {"var i, z: Integer;\nbegin i := i + 1 + 2 div z + i; end.", ScriptError::Kind::Runtime, 22, "Division by zero"},
  };
  for (const auto& f : failures) {
    SCOPED_TRACE(f.source);
    Engine engine;
    engine.setSource(QString::fromLatin1(f.source));
    const ScriptError e = failureOf(engine);
    EXPECT_EQ(e.kind(), f.kind);
    EXPECT_EQ(e.line(), 2);
    EXPECT_EQ(e.column(), f.column);
    EXPECT_TRUE(e.message().contains(QString::fromLatin1(f.message))) << e.message().toStdString();
  }
}

TEST(EngineLimitsTest, LongElseIfChainsCompileAndRun) {
  QString chain = QStringLiteral("if x = 1 then y := 1\n");
  for (int i = 2; i <= 100000; ++i) chain += QStringLiteral("else if x = %1 then y := %2\n").arg(i).arg(-i);
  Engine engine;
  engine.setSource(QStringLiteral("var x, y: Integer;\nbegin x := 99999;\n") + chain +
                   QStringLiteral("else y := 0;\nend."));
  engine.run();
  EXPECT_EQ(engine.variable(QStringLiteral("y")).toInt(), -99999);
}

TEST(EngineLimitsTest, GrowingPastTheMemoryLimitEndsTheRunAtTheStatement) {
  EXPECT_EQ(Engine().memoryLimit(), qint64(1) << 30);
  const struct {
    const char* source;
    int line;
    int column;
  } cases[] = {
      // text doubled in place
      {"var s: string;\nbegin\n  s := 'x';\n  while True do\n    s := s + s;\nend.", 5, 5},
      // a new text each time
      {"var s: string;\nbegin\n  s := 'x';\n  repeat\n    s := '<' + s + s + '>';\n  until False;\nend.", 5, 5},
      // a dynamic array grown a slice at a time
      {"var a: array of Integer;\nbegin\n  while True do\n  begin\n    WriteLn(Length(a));\n"
       "    SetLength(a, Length(a) + 100000);\n  end;\nend.",
       6, 5},
      // a single request beyond the limit
      {"var a: array of array of Double;\nbegin\n  SetLength(a, 1000, 1000);\n  SetLength(a, 10000, 1000);\nend.", 4,
       3},
      // arrays of records: every record is a list of its own
      {"type TLine = record Code: Integer; Name: string; end;\nvar a: array of TLine;\nbegin\n"
       "  SetLength(a, 3000000);\nend.",
       4, 3},
      // many different texts, each one small
      {"var a: array of string; i: Integer;\nbegin\n  SetLength(a, 1000000);\n  for i := 0 to High(a) do\n"
       "    a[i] := IntToStr(i) + StringOfChar('x', 20);\nend.",
       5, 5},
      // the lines of a string list
      {"var L: TStringList;\nbegin\n  L := TStringList.Create;\n  while True do\n    L.Add(StringOfChar('x', 10000));\n"
       "end.",
       5, 5},
      // text made by a library function that does not ask first: stopped after the statement
      {"var s: string;\nbegin\n  s := 'ab';\n  while True do s := StringReplace(s, 'a', 'aa', [rfReplaceAll]);\nend.",
       4, 17},
      // in a routine: the statement there
      {"procedure Grow(var s: string);\nbegin\n  s := s + s;\nend;\nvar s: string;\nbegin\n  s := 'x';\n"
       "  while True do Grow(s);\nend.",
       3, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.source);
    const qint64 before = MemoryMeter::used();
    {
      Engine engine;
      engine.setMemoryLimit(64 * MB);
      engine.setSource(QString::fromLatin1(c.source), QStringLiteral("grow.pas"));
      const ScriptError e = failureOf(engine);
      EXPECT_EQ(e.exceptionClass(), QStringLiteral("EOutOfMemory"));
      EXPECT_EQ(e.message(), QStringLiteral("Out of memory"));
      EXPECT_EQ(e.line(), c.line);
      EXPECT_EQ(e.column(), c.column);
      EXPECT_TRUE(e.toString().startsWith(QStringLiteral("grow.pas:%1:%2: ").arg(c.line).arg(c.column)))
          << e.toString().toStdString();
    }
    // all of it is given back with the engine
    EXPECT_EQ(MemoryMeter::used(), before);
  }
}

TEST(EngineLimitsTest, TheLimitCountsWhatIsHeldNotWhatWasEverMade) {
  const char* const sources[] = {
      // 20 texts of 8 MB made and dropped one after the other
      "var s: string; i: Integer;\nbegin\n  for i := 1 to 20 do s := StringOfChar('x', 4 * 1024 * 1024);\nend.",
      // a text of 2 MB in 10,000 places is one text
      "var a: array of string; s: string; i: Integer;\nbegin\n  s := StringOfChar('y', 1024 * 1024);\n"
      "  SetLength(a, 10000);\n  for i := 0 to High(a) do a[i] := s;\nend.",
      // arrays made again and again
      "var a: array of Integer; i: Integer;\nbegin\n  for i := 1 to 10 do begin a := nil; SetLength(a, 1000000); "
      "end;\nend.",
      // a string list refilled
      "var L: TStringList; i, j: Integer;\nbegin\n  L := TStringList.Create;\n  for i := 1 to 10 do begin\n"
      "    L.Clear;\n    for j := 1 to 500 do L.Add(StringOfChar('z', 10000));\n  end;\n  L.Free;\nend.",
  };
  for (const char* source : sources) {
    SCOPED_TRACE(source);
    Engine engine;
    engine.setMemoryLimit(64 * MB);
    engine.setSource(QString::fromLatin1(source));
    EXPECT_NO_THROW(engine.run());
    // and each run has the whole limit again
    EXPECT_NO_THROW(engine.run());
  }
}

TEST(EngineLimitsTest, HandlersAndFinallyBlocksRunWhenMemoryRunsOut) {
  const struct {
    const char* source;
    const char* output;
    int line;  // of the error that ends the run; 0 when the script handles it
    int column;
  } cases[] = {
      // the handler runs while the text is still held, and the script goes on
      {"var s: string;\nbegin\n  s := 'x';\n  try\n    while True do s := s + s;\n  except\n"
       "    on E: EOutOfMemory do WriteLn(E.ClassName, ': ', E.Message, ' ', Length(s) > 0);\n  end;\n"
       "  s := StringOfChar('x', 1000);\n  WriteLn(Length(s));\nend.",
       "EOutOfMemory: Out of memory TRUE\n1000\n", 0, 0},
      // the finally block runs and the error keeps the place of the statement that ran out
      {"var s: string; L: TStringList;\nbegin\n  L := TStringList.Create;\n  try\n    s := 'x';\n"
       "    while True do\n      s := s + s;\n  finally\n    L.Free;\n    WriteLn('cleaned up');\n  end;\nend.",
       "cleaned up\n", 7, 7},
      // a handler that goes on growing gets no more room
      {"var s: string;\nbegin\n  s := 'x';\n  try\n    while True do s := s + s;\n  except\n"
       "    while True do\n      s := s + s + s;\n  end;\nend.",
       "", 8, 7},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.source);
    CaptureUi ui;
    Engine engine;
    engine.setUi(&ui);
    engine.setMemoryLimit(64 * MB);
    engine.setSource(QString::fromLatin1(c.source));
    if (c.line == 0) {
      engine.run();
    } else {
      const ScriptError e = failureOf(engine);
      EXPECT_EQ(e.exceptionClass(), QStringLiteral("EOutOfMemory"));
      EXPECT_EQ(e.line(), c.line);
      EXPECT_EQ(e.column(), c.column);
    }
    EXPECT_EQ(ui.output, QString::fromLatin1(c.output));
  }
}
