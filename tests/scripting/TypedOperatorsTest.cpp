/*
 * Runs small Pascal programs through the engine and compares their output. Expressions on Int64,
 * Double and Boolean variables must print the same results and error lines as the same expressions
 * on Variants. Stores into narrower or other-typed variables must wrap or round. A runtime error
 * must be reported at the line and column of the operator that raised it, or inside the routine
 * where it arose.
 */
#include "scripting/engine/Engine.h"
#include "support/CaptureUi.h"

#include <gtest/gtest.h>
#include <QRegularExpression>
#include <QStringList>

// Operators on operands of known types run on raw numbers; they must give
// what the same operators give on Variants, which go through the general
// operator code: results, exception classes and messages alike.

using namespace vd::script;

namespace {

// Answers everything the program wrote, as one string.
QString run(const QString& source) { return vd::test::runProgram(source); }

// The expression with its Integer, Double and Boolean variables swapped for Variants.
QString onVariants(QString e) {
  // The word boundaries keep letters inside other words untouched: "i div j" becomes "vi div vj",
  // and the "i" in "div" and the "x" in "xor" are left alone.
  for (const char* name : {"i", "j", "x", "y", "b", "c"}) {
    const QString n = QString::fromLatin1(name);
    e.replace(QRegularExpression(QStringLiteral("\\b%1\\b").arg(n)), QStringLiteral("v") + n);
  }
  return e;
}

// The try/except turns an exception into one line of class and message, so the script goes on and
// expression k always gives output line k.
QString evaluation(const QString& target, const QString& expr) {
  return QStringLiteral(
             "  try %1 := %2; WriteLn(VarToStr(%1)); except on E: Exception do WriteLn(E.ClassName, ': ', "
             "E.Message); end;\n")
      .arg(target, expr);
}

}  // namespace

TEST(TypedOperatorsTest, GiveWhatTheVariantOperatorsGive) {
  // The list mixes integer, floating, mixed-type, comparison and Boolean operators, plus chains
  // that combine several of them in one expression.
  const char* const expressions[] = {
      "i + j",
      "i - j * 3",
      "i * j",
      "i div j",
      "i mod j",
      "i and j",
      "i or j xor 5",
      "i shl j",
      "i shr j",
      "-i + j",
      "not i",
      "i / j",
      "x + y",
      "x - i",
      "i * x",
      "x / y",
      "x / i + j / y",
      "-x * y",
      "i = j",
      "i <> j",
      "i < j",
      "i > j",
      "i <= j",
      "i >= j",
      "x = y",
      "x <> y",
      "x < y",
      "x >= y",
      "i = x",
      "i <> x",
      "i < x",
      "x <= i",
      "b and c",
      "b or c",
      "b xor c",
      "b = c",
      "not b",
      "i + j - 1 + i",
      "i * j div 2 mod 7",
      "i + 1 = j",
      "(i < j) and b",
      "x * 2 > y + i",
      "i + j + x",
      "b or c or (i > 0)",
  };
  // Values are source text, so rows can hold expressions: zero divisors, Int64 maximum plus 1,
  // minimum with -1, infinity from 1e300 * 1e300, and NaN from 0 times infinity or infinity minus
  // itself.
  const struct {
    const char* i;
    const char* j;
    const char* x;
    const char* y;
    const char* b;
    const char* c;
  } values[] = {
      {"7", "3", "2.5", "-0.5", "True", "False"},
      {"-7", "2", "-1.25", "4", "False", "False"},
      {"5", "0", "0", "0", "True", "True"},
      {"0", "-1", "3", "0", "False", "True"},
      {"9223372036854775807", "1", "1e300", "1e300", "True", "False"},
      {"-9223372036854775807 - 1", "-1", "1", "0 * (1e300 * 1e300)", "False", "True"},
      {"12345", "70", "1e300 * 1e300", "x - x", "True", "True"},
  };
  for (const auto& v : values) {
    QString source = QStringLiteral(
        "var i, j: Int64; x, y: Double; b, c: Boolean; r: Variant;\n"
        "  vi, vj, vx, vy, vb, vc: Variant;\n"
        "begin\n");
    source += QStringLiteral("  i := %1; j := %2; x := %3; y := %4; b := %5; c := %6;\n")
                  .arg(QLatin1String(v.i), QLatin1String(v.j), QLatin1String(v.x), QLatin1String(v.y),
                       QLatin1String(v.b), QLatin1String(v.c));
    // The Variants are copied from the typed variables, so both programs start from identical
    // values.
    source += QStringLiteral("  vi := i; vj := j; vx := x; vy := y; vb := b; vc := c;\n");
    // The copy is taken before any expression is appended, so both programs share this prelude.
    QString variantSource = source;
    for (const char* e : expressions) {
      source += evaluation(QStringLiteral("r"), QString::fromLatin1(e));
      variantSource += evaluation(QStringLiteral("r"), onVariants(QString::fromLatin1(e)));
    }
    source += QStringLiteral("end.");
    variantSource += QStringLiteral("end.");
    // Both outputs end with a newline, so each split also yields a trailing empty element.
    const QStringList typed = run(source).split(QLatin1Char('\n'));
    const QStringList variant = run(variantSource).split(QLatin1Char('\n'));
    ASSERT_EQ(typed.size(), variant.size());
    // Bounding k by the number of expressions keeps the trailing empty element out of the
    // comparison.
    for (qsizetype k = 0; k < typed.size() && k < qsizetype(std::size(expressions)); ++k) {
      SCOPED_TRACE(QStringLiteral("i=%1 j=%2 x=%3 y=%4: %5")
                       .arg(QLatin1String(v.i), QLatin1String(v.j), QLatin1String(v.x), QLatin1String(v.y),
                            QLatin1String(expressions[k]))
                       .toStdString());
      EXPECT_EQ(typed[k], variant[k]);
    }
  }
}

TEST(TypedOperatorsTest, StoresConvertToTheVariableType) {
  // a store wraps to the width of the variable; a Double reaches an Integer rounded, as assignment rounds
  const struct {
    // Worked numbers: 300 + 1 stored in a Byte is 301 - 256 = 45; 127 + 1 in a ShortInt wraps to
    // -128; 4294967296 + 5 keeps its low 32 bits, 5; -1 in a Word is 65535.
    const char* declaration;
    const char* statement;
    const char* output;
  } cases[] = {
      {"var k: Byte; i: Integer;", "i := 300; k := i + 1; WriteLn(k);", "45"},
      {"var k: ShortInt; i: Integer;", "i := 127; k := i + 1; WriteLn(k);", "-128"},
      {"var k: Integer; i: Int64;", "i := 4294967296; k := i + 5; WriteLn(k);", "5"},
      {"var k: Word; i: Integer;", "i := -1; k := i; WriteLn(k);", "65535"},
      {"var k: Int64; i: Integer;", "i := 2147483647; k := i + i; WriteLn(k);", "4294967294"},
      {"var x: Double; i: Integer;", "i := 3; x := i div 2; WriteLn(x:0:2);", "1.00"},
      {"var b: Boolean; i: Integer;", "i := 3; b := (i > 2) and (i < 5); WriteLn(b);", "TRUE"},
      {"var i: Integer; v: Variant;", "v := '12'; i := v + 1; WriteLn(i);", "13"},
      {"var i: Integer;", "for i := 1 to 3 do Write(i * i, ' '); WriteLn;", "1 4 9 "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.statement);
    const QString source = QString::fromLatin1(c.declaration) + QStringLiteral("\nbegin ") +
                           QString::fromLatin1(c.statement) + QStringLiteral(" end.");
    EXPECT_EQ(run(source), QString::fromLatin1(c.output) + QLatin1Char('\n'));
  }
}

TEST(TypedOperatorsTest, ErrorsArePlacedAtTheOperator) {
  const QString routine = QStringLiteral("function F(d: Integer): Integer; begin Result := 1 div d; end;");
  const struct {
    const char* statement;
    const char* exception;
    const char* at;  // the operator, last of its text on the line
  } cases[] = {
      {"n := i + j div k;", "EDivByZero", "div"},
      {"n := i mod k + j;", "EDivByZero", "mod"},
      {"n := i + j + i div k;", "EDivByZero", "div"},
      {"n := i * (j div k) * i;", "EDivByZero", "div"},
      {"x := i / k;", "EZeroDivide", "/"},
      {"x := k / k;", "EInvalidOp", "/"},
      {"x := i + j / k;", "EZeroDivide", "/"},
      {"if i mod k = 0 then n := 1;", "EDivByZero", "mod"},
      {"while j div k > 0 do n := 1;", "EDivByZero", "div"},
      {"n := F(k);", "EDivByZero", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.statement);
    // The two-space indent is part of the line, so for "  n := i + j div k;" the div starts at
    // index 13 and the expected column is 14.
    const QString line = QStringLiteral("  ") + QString::fromLatin1(c.statement);
    Engine engine;
    engine.setSource(QStringLiteral("var i, j, k, n: Integer; x: Double;\n") + routine +
                     QStringLiteral("\nbegin i := 1; j := 2; k := 0;\n") + line + QStringLiteral("\nend."));
    try {
      engine.run();
      ADD_FAILURE() << "the script ran without an error";
    } catch (const ScriptError& e) {
      // Integer div or mod by zero gives EDivByZero, a nonzero Double divided by zero gives
      // EZeroDivide, and 0 / 0 gives EInvalidOp.
      EXPECT_EQ(e.exceptionClass(), QString::fromLatin1(c.exception));
      if (c.at) {
        EXPECT_EQ(e.line(), 4);
        EXPECT_EQ(e.column(), line.lastIndexOf(QLatin1String(c.at)) + 1);
      } else {
        EXPECT_EQ(e.line(), 2);
        EXPECT_EQ(e.column(), routine.indexOf(QLatin1String("div")) + 1);
        EXPECT_EQ(e.routine(), QStringLiteral("F"));
      }
    }
  }
}
