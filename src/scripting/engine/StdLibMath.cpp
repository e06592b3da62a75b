/*
 * Registers numeric routines as host functions. Conversions to integers go through checkedInt,
 * which raises EInvalidOp outside the 64-bit range; Sqrt and the logarithms raise the same error
 * for arguments outside their domain. The other real routines pass the C library's result through,
 * NaN or infinity included. Max, Min and EnsureRange return integers when all their inputs are
 * integers. Random and RandomRange draw from the generator the interpreter owns, and Randomize
 * reseeds that generator.
 */
#include "scripting/engine/StdLibMath.h"

#include "scripting/engine/CallArgs.h"
#include "scripting/engine/Convert.h"
#include "scripting/engine/HostRegistry.h"
#include "scripting/engine/Interpreter.h"
#include "scripting/engine/ScriptException.h"

#include <cmath>
#include <random>

namespace vd::script {

namespace {

[[noreturn]] void invalidOp() {
  throw ScriptException(QStringLiteral("EInvalidOp"), QStringLiteral("Invalid floating point operation"));
}

qint64 checkedInt(double d) {
  // 9.2233720368547758e18 is 2^63. A double at or beyond it, NaN or infinity would not fit in
  // qint64, so it raises instead of converting.
  if (!std::isfinite(d) || std::fabs(d) >= 9.2233720368547758e18) invalidOp();
  return qint64(d);
}

Value real(double d) { return Value::fromDouble(d); }

using Unary = double (*)(double);

// Math.RoundTo: rounds to 10^digits, halves to even; divides by the power as
// the library does, so that the last bit of the result is the same.
double roundTo(double value, int digits) {
  // Example: RoundTo(25, 1) divides by 10 to get 2.5, nearbyint in the default mode gives 2, and
  // the result is 20; RoundTo(35, 1) gives 40.
  const double power = std::pow(10.0, digits);
  return std::nearbyint(value / power) * power;
}

// Math.SimpleRoundTo: rounds to 10^digits, halves away from zero.
double simpleRoundTo(double value, int digits) {
  const double factor = std::pow(10.0, -digits);
  // With digits 0, 2.5 becomes trunc(3.0) = 3 and -2.5 becomes trunc(-3.0) = -3. With digits -2
  // the factor is 100.
  if (value < 0) return std::trunc(value * factor - 0.5) / factor;
  return std::trunc(value * factor + 0.5) / factor;
}

}  // namespace

void StdLibMath::registerIn(HostRegistry& r) {
  // nearbyint in the default rounding mode sends halves to even, so Round(2.5) is 2 and Round(3.5)
  // is 4. checkedInt then guards the range.
  r.addFunction(QStringLiteral("function Round(X: Double): Int64"),
                [](CallArgs& a) { return Value::fromInt(checkedInt(std::nearbyint(a[0].asDouble()))); });
  r.addFunction(QStringLiteral("function Trunc(X: Double): Int64"),
                [](CallArgs& a) { return Value::fromInt(checkedInt(std::trunc(a[0].asDouble()))); });
  // Ceil and Floor are declared Integer, but their results are checked only against the 64-bit
  // range.
  r.addFunction(QStringLiteral("function Ceil(X: Double): Integer"),
                [](CallArgs& a) { return Value::fromInt(checkedInt(std::ceil(a[0].asDouble()))); });
  r.addFunction(QStringLiteral("function Floor(X: Double): Integer"),
                [](CallArgs& a) { return Value::fromInt(checkedInt(std::floor(a[0].asDouble()))); });
  r.addFunction(QStringLiteral("function Frac(X: Double): Double"), [](CallArgs& a) {
    const double d = a[0].asDouble();
    return real(d - std::trunc(d));
  });
  r.addFunction(QStringLiteral("function Int(X: Double): Double"),
                [](CallArgs& a) { return real(std::trunc(a[0].asDouble())); });
  r.addFunction(QStringLiteral("function Sqrt(X: Double): Double"), [](CallArgs& a) {
    const double d = a[0].asDouble();
    // A negative argument raises EInvalidOp; a NaN argument fails the comparison and comes back as
    // NaN.
    if (d < 0) invalidOp();
    return real(std::sqrt(d));
  });
  r.addFunction(QStringLiteral("function Ln(X: Double): Double"), [](CallArgs& a) {
    const double d = a[0].asDouble();
    if (d <= 0) invalidOp();
    return real(std::log(d));
  });
  r.addFunction(QStringLiteral("function Log10(X: Double): Double"), [](CallArgs& a) {
    const double d = a[0].asDouble();
    if (d <= 0) invalidOp();
    return real(std::log10(d));
  });
  r.addFunction(QStringLiteral("function Log2(X: Double): Double"), [](CallArgs& a) {
    const double d = a[0].asDouble();
    if (d <= 0) invalidOp();
    return real(std::log2(d));
  });
  // Captureless lambdas convert to the plain function pointer Unary, so one table entry per name
  // is enough.
  const std::pair<const char*, Unary> unary[] = {
      {"Exp", [](double d) { return std::exp(d); }},     {"Sin", [](double d) { return std::sin(d); }},
      {"Cos", [](double d) { return std::cos(d); }},     {"Tan", [](double d) { return std::tan(d); }},
      {"ArcTan", [](double d) { return std::atan(d); }}, {"ArcSin", [](double d) { return std::asin(d); }},
      {"ArcCos", [](double d) { return std::acos(d); }},
  };
  for (const auto& [name, fn] : unary) {
    // Copied because the lambda cannot capture the structured binding itself.
    const Unary f = fn;
    r.addFunction(QStringLiteral("function %1(X: Double): Double").arg(QLatin1String(name)),
                  [f](CallArgs& a) { return real(f(a[0].asDouble())); });
  }
  r.addFunction(QStringLiteral("function ArcTan2(Y, X: Double): Double"),
                [](CallArgs& a) { return real(std::atan2(a[0].asDouble(), a[1].asDouble())); });
  r.addFunction(QStringLiteral("function Pi: Double"), [](CallArgs&) { return real(M_PI); });
  r.addFunction(QStringLiteral("function Power(Base, Exponent: Double): Double"),
                [](CallArgs& a) { return real(std::pow(a[0].asDouble(), a[1].asDouble())); });
  // The integer exponent is converted to double and passed to std::pow.
  r.addFunction(QStringLiteral("function IntPower(Base: Double; Exponent: Integer): Double"),
                [](CallArgs& a) { return real(std::pow(a[0].asDouble(), double(a[1].asInt()))); });
  r.addFunction(QStringLiteral("function RoundTo(AValue: Double; ADigit: Integer): Double"),
                [](CallArgs& a) { return real(roundTo(a[0].asDouble(), int(a[1].asInt()))); });
  r.addFunction(QStringLiteral("function SimpleRoundTo(AValue: Double; ADigit: Integer = -2): Double"),
                [](CallArgs& a) { return real(simpleRoundTo(a[0].asDouble(), int(a[1].asInt()))); });
  r.addFunction(QStringLiteral("function Sign(AValue: Double): Integer"), [](CallArgs& a) {
    const double d = a[0].asDouble();
    return Value::fromInt(d > 0 ? 1 : (d < 0 ? -1 : 0));
  });
  // without an epsilon, the library's for doubles (1E-12)
  r.addFunction(QStringLiteral("function IsZero(A: Double; Epsilon: Double = 0): Boolean"), [](CallArgs& a) {
    // The sign of Epsilon is ignored; only an epsilon of zero takes the default.
    double epsilon = std::fabs(a[1].asDouble());
    if (epsilon == 0) epsilon = 1e-12;
    return Value::fromBool(std::fabs(a[0].asDouble()) <= epsilon);
  });
  r.addFunction(QStringLiteral("function IsNan(AValue: Double): Boolean"),
                [](CallArgs& a) { return Value::fromBool(std::isnan(a[0].asDouble())); });
  r.addFunction(QStringLiteral("function IsInfinite(AValue: Double): Boolean"),
                [](CallArgs& a) { return Value::fromBool(std::isinf(a[0].asDouble())); });
  // Max and Min keep integers integers
  r.addFunction(QStringLiteral("function Max(A, B: Variant): Variant"), [](CallArgs& a) {
    const Value& x = a[0].deref();
    const Value& y = a[1].deref();
    // Two ints give an int, and any mix gives a real: Max(3, 2.5) is 3.0, not 3.
    if (x.isInt() && y.isInt()) return Value::fromInt(qMax(x.asInt(), y.asInt()));
    return real(qMax(Convert::toDouble(x), Convert::toDouble(y)));
  });
  r.addFunction(QStringLiteral("function Min(A, B: Variant): Variant"), [](CallArgs& a) {
    const Value& x = a[0].deref();
    const Value& y = a[1].deref();
    if (x.isInt() && y.isInt()) return Value::fromInt(qMin(x.asInt(), y.asInt()));
    return real(qMin(Convert::toDouble(x), Convert::toDouble(y)));
  });
  r.addFunction(QStringLiteral("function InRange(AValue, AMin, AMax: Double): Boolean"), [](CallArgs& a) {
    const double v = a[0].asDouble();
    return Value::fromBool(v >= a[1].asDouble() && v <= a[2].asDouble());
  });
  r.addFunction(QStringLiteral("function EnsureRange(AValue, AMin, AMax: Variant): Variant"), [](CallArgs& a) {
    const Value& v = a[0].deref();
    // All three values must be ints for an integer result. qBound takes minimum, value and
    // maximum, in that order.
    if (v.isInt() && a[1].deref().isInt() && a[2].deref().isInt())
      return Value::fromInt(qBound(a[1].deref().asInt(), v.asInt(), a[2].deref().asInt()));
    return real(qBound(Convert::toDouble(a[1]), Convert::toDouble(v), Convert::toDouble(a[2])));
  });
  // Random without an argument is a real in [0, 1); Random(N) an integer in [0, N)
  r.addFunction(QStringLiteral("function Random(Range: Variant = Unassigned): Variant"), [](CallArgs& a) {
    auto& generator = a.interpreter().random();
    const Value& range = a[0].deref();
    // An omitted argument arrives Empty, which selects the real form.
    if (range.isEmpty()) return real(std::uniform_real_distribution<double>(0.0, 1.0)(generator));
    const qint64 n = Convert::toInt(range);
    // A range of zero or less yields 0 rather than an error, and Random(1) is always 0.
    if (n <= 0) return Value::fromInt(0);
    return Value::fromInt(std::uniform_int_distribution<qint64>(0, n - 1)(generator));
  });
  r.addFunction(QStringLiteral("function RandomRange(AFrom, ATo: Integer): Integer"), [](CallArgs& a) {
    // The endpoints are put in order first, and the upper one is excluded: RandomRange(8, 3) draws
    // from 3 to 7, and RandomRange(5, 5) returns 5.
    const qint64 from = qMin(a[0].asInt(), a[1].asInt());
    const qint64 to = qMax(a[0].asInt(), a[1].asInt());
    if (from == to) return Value::fromInt(from);
    return Value::fromInt(std::uniform_int_distribution<qint64>(from, to - 1)(a.interpreter().random()));
  });
  r.addFunction(QStringLiteral("procedure Randomize"), [](CallArgs& a) {
    // Reseeds the interpreter's shared generator, which changes every later Random and RandomRange
    // result of that interpreter.
    a.interpreter().random().seed(std::random_device{}());
    return Value();
  });
}

}  // namespace vd::script
