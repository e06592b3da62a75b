/*
 * Evaluates the script operators on Values with Variant-style conversions. binary() dereferences
 * both operands and sends comparisons and 'in' to equals, compare and inSet. For any other
 * operator it returns Null when either operand is Null, sends sets to setOperation and everything
 * else to arithmetic. Text meeting numbers is read through numericOf, which keeps integers
 * integral. Failures raise ScriptException under the class names scripts catch, such as
 * EVariantError or EDivByZero.
 */
#include "scripting/engine/Operators.h"

#include "scripting/engine/Convert.h"
#include "scripting/engine/Limits.h"
#include "scripting/engine/NumberFormatter.h"
#include "scripting/engine/Object.h"
#include "scripting/engine/ScriptException.h"
#include "scripting/engine/SetData.h"

#include <cmath>

namespace vd::script {

namespace {

QString opText(BinaryOp op) {
  // Indexed by int(op), so its order must follow the enumerators of BinaryOp.
  static const char* const names[] = {"+",   "-",   "*", "/",  "div", "mod", "and", "or", "xor",
                                      "shl", "shr", "=", "<>", "<",   ">",   "<=",  ">=", "in"};
  return QString::fromLatin1(names[int(op)]);
}

[[noreturn]] void divByZero() {
  throw ScriptException(QStringLiteral("EDivByZero"), QStringLiteral("Division by zero"));
}

}  // namespace

void Operators::notApplicable(BinaryOp op, const Value& a, const Value& b) {
  throw ScriptException(QStringLiteral("EVariantError"),
                        QStringLiteral("Operator '%1' not applicable to %2 and %3")
                            .arg(opText(op), Value::kindName(a.kind()), Value::kindName(b.kind())));
}

// A number from a value that takes part in arithmetic: strings are read as numbers.
Value Operators::numericOf(const Value& v) {
  // True becomes -1, with all bits set. Text is tried as an integer first, so '12' stays an
  // Integer and '$FF' gives 255; only otherwise is it read as a Double.
  switch (v.kind()) {
    case ValueKind::Integer:
    case ValueKind::Double: return v;
    case ValueKind::Empty: return Value::fromInt(0);
    case ValueKind::Boolean: return Value::fromInt(v.asBool() ? -1 : 0);
    case ValueKind::String:
    case ValueKind::Char: {
      const QString text = Convert::toString(v);
      qint64 i = 0;
      if (NumberFormatter::parseInt(text, i)) return Value::fromInt(i);
      return Value::fromDouble(Convert::toDouble(Value::fromString(text)));
    }
    default: Convert::conversionError(v, QStringLiteral("Double"));
  }
}

Value Operators::binary(BinaryOp op, const Value& a0, const Value& b0) {
  const Value& a = a0.deref();
  const Value& b = b0.deref();
  switch (op) {
    case BinaryOp::Equal: return Value::fromBool(equals(a, b));
    case BinaryOp::NotEqual: return Value::fromBool(!equals(a, b));
    case BinaryOp::Less: return Value::fromBool(compare(a, b) < 0);
    case BinaryOp::Greater: return Value::fromBool(compare(a, b) > 0);
    case BinaryOp::LessEqual:
      // On sets, <= and >= test for subset and superset rather than order.
      if (a.kind() == ValueKind::Set) return setOperation(op, a, b);
      return Value::fromBool(compare(a, b) <= 0);
    case BinaryOp::GreaterEqual:
      if (a.kind() == ValueKind::Set) return setOperation(op, a, b);
      return Value::fromBool(compare(a, b) >= 0);
    case BinaryOp::In: return Value::fromBool(inSet(a, b));
    default: break;
  }
  // The comparisons above never reach this, so Null = 1 is False while Null + 1 is Null.
  if (a.kind() == ValueKind::Null || b.kind() == ValueKind::Null) return Value::null();
  if (a.kind() == ValueKind::Set || b.kind() == ValueKind::Set) return setOperation(op, a, b);
  return arithmetic(op, a, b);
}

Value Operators::arithmetic(BinaryOp op, const Value& a, const Value& b) {
  // '+' concatenates only when both sides are text or unassigned, so 'a' + Empty gives 'a', while
  // '1' + 2 falls through to numbers and gives 3. The combined length is checked before the copy
  // is made.
  if (op == BinaryOp::Add && (a.isText() || b.isText())) {
    const bool aText = a.isText() || a.isEmpty();
    const bool bText = b.isText() || b.isEmpty();
    if (aText && bText) {
      const QString x = Convert::toString(a);
      const QString y = Convert::toString(b);
      Limits::checkText(qint64(x.size()) + y.size());
      return Value::fromString(x + y);
    }
  }
  // With two Booleans, and/or/xor are logical. With one Boolean, the other side is converted to
  // Boolean too. Otherwise they are bitwise on integers below.
  if (op == BinaryOp::And || op == BinaryOp::Or || op == BinaryOp::Xor) {
    if (a.isBool() && b.isBool()) {
      switch (op) {
        case BinaryOp::And: return Value::fromBool(a.asBool() && b.asBool());
        case BinaryOp::Or: return Value::fromBool(a.asBool() || b.asBool());
        default: return Value::fromBool(a.asBool() != b.asBool());
      }
    }
    if (a.isBool() || b.isBool()) {
      const bool x = Convert::toBool(a);
      const bool y = Convert::toBool(b);
      return Value::fromBool(op == BinaryOp::And ? (x && y) : op == BinaryOp::Or ? (x || y) : (x != y));
    }
  }
  if (a.isObject() || b.isObject() || a.kind() == ValueKind::Array || b.kind() == ValueKind::Array ||
      a.kind() == ValueKind::Record || b.kind() == ValueKind::Record)
    notApplicable(op, a, b);
  const Value x = numericOf(a);
  const Value y = numericOf(b);
  const bool ints = x.isInt() && y.isInt();
  switch (op) {
    case BinaryOp::Add:
      return ints ? Value::fromInt(addInt(x.asInt(), y.asInt()))
                  : Value::fromDouble(Convert::toDouble(x) + Convert::toDouble(y));
    case BinaryOp::Sub:
      return ints ? Value::fromInt(subInt(x.asInt(), y.asInt()))
                  : Value::fromDouble(Convert::toDouble(x) - Convert::toDouble(y));
    case BinaryOp::Mul:
      return ints ? Value::fromInt(mulInt(x.asInt(), y.asInt()))
                  : Value::fromDouble(Convert::toDouble(x) * Convert::toDouble(y));
    // '/' always yields a Double, so 7 / 2 gives 3.5. A zero divisor raises an error rather than
    // giving infinity: 0/0 and NaN/0 raise EInvalidOp, and any other dividend raises EZeroDivide.
    case BinaryOp::Divide: {
      const double d = Convert::toDouble(y);
      const double n = Convert::toDouble(x);
      if (d == 0.0) {
        if (n == 0.0 || std::isnan(n))
          throw ScriptException(QStringLiteral("EInvalidOp"), QStringLiteral("Invalid floating point operation"));
        throw ScriptException(QStringLiteral("EZeroDivide"), QStringLiteral("Floating point division by zero"));
      }
      return Value::fromDouble(n / d);
    }
    default: break;
  }
  const qint64 i = Convert::toInt(x);
  const qint64 j = Convert::toInt(y);
  switch (op) {
    case BinaryOp::IntDiv:
      if (j == 0) divByZero();
      // Dividing the smallest qint64 by -1 overflows in C++, so div by -1 is done as a negation
      // and mod by -1 is always 0. C++ truncates toward zero, so -7 div 2 is -3 and -7 mod 3 is
      // -1.
      if (j == -1) return Value::fromInt(subInt(0, i));
      return Value::fromInt(i / j);
    case BinaryOp::Mod:
      if (j == 0) divByZero();
      if (j == -1) return Value::fromInt(0);
      return Value::fromInt(i % j);
    case BinaryOp::And: return Value::fromInt(i & j);
    case BinaryOp::Or: return Value::fromInt(i | j);
    case BinaryOp::Xor: return Value::fromInt(i ^ j);
    // A shift by 64 or more, or by a negative count, is undefined in C++, so such counts give 0.
    // The bits are shifted unsigned, so shr is logical: -1 shr 60 gives 15.
    case BinaryOp::Shl: return Value::fromInt(j >= 64 || j < 0 ? 0 : qint64(quint64(i) << j));
    case BinaryOp::Shr: return Value::fromInt(j >= 64 || j < 0 ? 0 : qint64(quint64(i) >> j));
    default: break;
  }
  notApplicable(op, a, b);
}

Value Operators::setOperation(BinaryOp op, const Value& a, const Value& b) {
  if (a.kind() != ValueKind::Set || b.kind() != ValueKind::Set) notApplicable(op, a, b);
  // A set Value without data is treated as the empty set.
  static const SetData empty;
  const SetData& x = a.setData() ? *a.setData() : empty;
  const SetData& y = b.setData() ? *b.setData() : empty;
  if (op == BinaryOp::LessEqual || op == BinaryOp::GreaterEqual) {
    const SetData& sub = op == BinaryOp::LessEqual ? x : y;
    const SetData& super = op == BinaryOp::LessEqual ? y : x;
    // The test holds when no bit of the subset side is missing from the superset side.
    for (int i = 0; i < 4; ++i) {
      if (sub.bits[i] & ~super.bits[i]) return Value::fromBool(false);
    }
    return Value::fromBool(true);
  }
  auto* r = new SetData;
  for (int i = 0; i < 4; ++i) {
    switch (op) {
      case BinaryOp::Add: r->bits[i] = x.bits[i] | y.bits[i]; break;
      case BinaryOp::Sub: r->bits[i] = x.bits[i] & ~y.bits[i]; break;
      case BinaryOp::Mul: r->bits[i] = x.bits[i] & y.bits[i]; break;
      // Any other operator fails on the first word, and the unused result is deleted before the
      // error is thrown.
      default: delete r; notApplicable(op, a, b);
    }
  }
  return Value::fromSet(r);
}

Value Operators::unary(UnaryOp op, const Value& a0) {
  const Value& a = a0.deref();
  switch (op) {
    case UnaryOp::Plus: return numericOf(a);
    case UnaryOp::Negate: {
      // Null stays Null under '-' and 'not'. Integer negation goes through subInt, as subtraction
      // does.
      if (a.isNull()) return a;
      const Value x = numericOf(a);
      return x.isInt() ? Value::fromInt(subInt(0, x.asInt())) : Value::fromDouble(-x.asDouble());
    }
    case UnaryOp::Not:
      if (a.isBool()) return Value::fromBool(!a.asBool());
      if (a.isNull()) return a;
      return Value::fromInt(~Convert::toInt(a));
  }
  return Value();
}

bool Operators::equals(const Value& a0, const Value& b0) {
  const Value& a = a0.deref();
  const Value& b = b0.deref();
  // Values of one kind compare directly. Doubles use ==, so NaN never equals itself. Empty equals
  // Empty, Null equals Null, and arrays compare by the list they point to.
  if (a.kind() == b.kind()) {
    switch (a.kind()) {
      case ValueKind::Integer: return a.asInt() == b.asInt();
      case ValueKind::String: return a.asString() == b.asString();
      case ValueKind::Char: return a.asChar() == b.asChar();
      case ValueKind::Boolean: return a.asBool() == b.asBool();
      case ValueKind::Double: return a.asDouble() == b.asDouble();
      case ValueKind::Object: return a.object() == b.object();
      case ValueKind::Empty:
      case ValueKind::Null: return true;
      case ValueKind::Set: {
        static const SetData empty;
        const SetData& x = a.setData() ? *a.setData() : empty;
        const SetData& y = b.setData() ? *b.setData() : empty;
        for (int i = 0; i < 4; ++i) {
          if (x.bits[i] != y.bits[i]) return false;
        }
        return true;
      }
      case ValueKind::Array:
        // dynamic arrays compare as references (nil tests)
        return a.list() == b.list();
      default: break;
    }
  }
  // Across kinds, Null equals nothing, and objects or arrays are equal only when both sides are
  // nil.
  if (a.isNull() || b.isNull()) return false;
  if (a.isObject() || b.isObject() || a.kind() == ValueKind::Array || b.kind() == ValueKind::Array) {
    // nil against nil of another kind: an unassigned Variant, a nil object or array
    auto isNil = [](const Value& v) {
      return v.isEmpty() || (v.isObject() && !v.object()) || (v.kind() == ValueKind::Array && !v.list());
    };
    return isNil(a) && isNil(b);
  }
  // Other mixes go through compare, so 1 = 1.0 and '5' = 5 are both True.
  return compare(a, b) == 0;
}

int Operators::compare(const Value& a0, const Value& b0) {
  const Value& a = a0.deref();
  const Value& b = b0.deref();
  auto sign = [](auto x, auto y) { return x < y ? -1 : (y < x ? 1 : 0); };
  if (a.isInt() && b.isInt()) return sign(a.asInt(), b.asInt());
  // Two texts compare as text, case-sensitively by UTF-16 code units, so '10' < '9'. Only text
  // against a number compares numerically.
  if (a.isText() && b.isText()) {
    if (a.isChar() && b.isChar()) return sign(a.asChar(), b.asChar());
    const int c = QString::compare(Convert::toString(a), Convert::toString(b), Qt::CaseSensitive);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
  }
  if (a.isBool() && b.isBool()) return sign(int(a.asBool()), int(b.asBool()));
  if (a.isNumber() && b.isNumber()) return sign(Convert::toDouble(a), Convert::toDouble(b));
  if (a.isNull() || b.isNull()) {
    if (a.isNull() && b.isNull()) return 0;
    return a.isNull() ? -1 : 1;
  }
  if (a.isEmpty() && b.isEmpty()) return 0;
  // Variant mixes: a string against a number compares as numbers
  if ((a.isNumber() || a.isString() || a.isEmpty()) && (b.isNumber() || b.isString() || b.isEmpty())) {
    // Against a string, Empty sorts first unless the string is empty; against a number, Empty
    // counts as 0.
    if (a.isEmpty() && b.isString()) return b.asString().isEmpty() ? 0 : -1;
    if (b.isEmpty() && a.isString()) return a.asString().isEmpty() ? 0 : 1;
    const Value x = numericOf(a);
    const Value y = numericOf(b);
    if (x.isInt() && y.isInt()) return sign(x.asInt(), y.asInt());
    return sign(Convert::toDouble(x), Convert::toDouble(y));
  }
  if (a.isChar() && b.isInt()) return sign(qint64(a.asChar()), b.asInt());
  if (a.isInt() && b.isChar()) return sign(a.asInt(), qint64(b.asChar()));
  // Anything else, such as an object against a number, cannot be ordered.
  throw ScriptException(
      QStringLiteral("EVariantError"),
      QStringLiteral("Cannot compare %1 with %2").arg(Value::kindName(a.kind()), Value::kindName(b.kind())));
}

bool Operators::inSet(const Value& element, const Value& set0) {
  const Value& set = set0.deref();
  if (set.kind() != ValueKind::Set)
    throw ScriptException(QStringLiteral("EVariantError"), QStringLiteral("Set expected for 'in'"));
  if (!set.setData()) return false;
  // The element becomes an ordinal through Convert::toOrdinal; a set without data contains
  // nothing.
  return set.setData()->contains(Convert::toOrdinal(element));
}

}  // namespace vd::script
