/*
 * Implements the implicit conversions of assignment and parameter passing, plus the Variant-style
 * conversions to string, integer, real, boolean, char and ordinal. coerce dispatches on the target
 * type's kind and falls back to the toX readers. Each reader dereferences Ref values and raises
 * EVariantError through conversionError when a kind has no conversion. writeText builds
 * Write/WriteLn text from the same readers, choosing the form by the static type.
 */
#include "scripting/engine/Convert.h"

#include "scripting/engine/ClassInfo.h"
#include "scripting/engine/FormatSettings.h"
#include "scripting/engine/Limits.h"
#include "scripting/engine/NumberFormatter.h"
#include "scripting/engine/Object.h"
#include "scripting/engine/ScriptException.h"
#include "scripting/engine/SetData.h"
#include "scripting/engine/ValueList.h"

#include <cmath>

namespace vd::script {

namespace {

const FormatSettings& plainFormats() {
  // Default-constructed settings, so converting a Double to string does not depend on format
  // settings a script has changed.
  static const FormatSettings fs;
  return fs;
}

// Under the default rounding mode nearbyint rounds halves to even: 2.5 becomes 2, 3.5 becomes 4,
// and -2.5 becomes -2.
qint64 roundBankers(double d) { return qint64(std::nearbyint(d)); }

}  // namespace

void Convert::conversionError(const Value& v, const QString& target) {
  throw ScriptException(
      QStringLiteral("EVariantError"),
      QStringLiteral("Could not convert variant of type (%1) into type (%2)").arg(Value::kindName(v.kind()), target));
}

Value Convert::unshared(Value v) {
  const ValueKind k = v.kind();
  // A record or array copy is made only when its list has value semantics and more than one
  // holder. Writing through the result then cannot change another variable.
  if ((k == ValueKind::Record || k == ValueKind::Array) && v.list() && v.list()->valueSemantics &&
      v.list()->refCount() > 1)
    return Value::fromList(k, v.list()->deepCopy());
  return v;
}

Value Convert::coerce(const TypeInfo* t, Value v) {
  // A var reference is replaced by the value it points to before any kind check.
  if (v.kind() == ValueKind::Ref) v = Value(v.deref());
  switch (t->kind) {
    case TypeKind::Integer:
      if (v.kind() == ValueKind::Integer) {
        // Only non-64-bit widths need wrapping; for example 300 stored into U8 becomes 44, and
        // into S8 becomes 44 as well.
        if (t->intSize != IntSize::S64) v.setInt(wrap(v.asInt(), t->intSize));
        return v;
      }
      return Value::fromInt(wrap(toInt(v), t->intSize));
    case TypeKind::Enum:
      // Enumerations take any integer without a range check.
      if (v.kind() == ValueKind::Integer) return v;
      return Value::fromInt(toInt(v));
    case TypeKind::Double:
      if (v.kind() == ValueKind::Double) return v;
      return Value::fromDouble(toDouble(v));
    case TypeKind::String:
      if (v.kind() == ValueKind::String) return v;
      return Value::fromString(toString(v));
    case TypeKind::Char:
      if (v.kind() == ValueKind::Char) return v;
      return Value::fromChar(toChar(v));
    case TypeKind::Boolean:
      if (v.kind() == ValueKind::Boolean) return v;
      return Value::fromBool(toBool(v));
    case TypeKind::Set:
      if (v.kind() == ValueKind::Set) return v;
      break;
    case TypeKind::StaticArray:
    case TypeKind::Record:
      if (v.kind() == ValueKind::Array || v.kind() == ValueKind::Record) return unshared(std::move(v));
      break;
    case TypeKind::DynArray:
      if (v.kind() == ValueKind::Array) return v;
      // A nil object assigned to a dynamic array gives an array with no list, the empty array.
      if (v.kind() == ValueKind::Object && !v.object()) return Value::fromList(ValueKind::Array, nullptr);  // nil
      break;
    case TypeKind::OpenArray:
      if (v.kind() == ValueKind::Array) {
        // open arrays count from 0 whatever the bounds of the array passed
        if (v.list() && v.list()->low != 0) {
          ValueList* copy = v.list()->deepCopy();
          copy->low = 0;
          copy->valueSemantics = false;
          return Value::fromList(ValueKind::Array, copy);
        }
        return v;
      }
      break;
    case TypeKind::Class:
      if (v.kind() == ValueKind::Object) {
        Object* o = v.object();
        // nil passes every class check; a non-nil object must be the target class or inherit from
        // it.
        if (o && t->classInfo && !o->classInfo()->inheritsFrom(t->classInfo))
          throw ScriptException(QStringLiteral("EInvalidCast"), QStringLiteral("Invalid type cast"));
        return v;
      }
      // An unassigned or Null value becomes nil for class types.
      if (v.kind() == ValueKind::Empty || v.kind() == ValueKind::Null) return Value::nilObject();
      break;
    case TypeKind::Variant:
      // a Variant holds text as a string, also a single character
      if (v.kind() == ValueKind::Char) return Value::fromString(QString(QChar(v.asChar())));
      return unshared(std::move(v));
    case TypeKind::Nil:
    case TypeKind::Void: return v;
  }
  // Reached through break when the value's kind fits no case of the target.
  conversionError(v, t->displayName());
}

QString Convert::toString(const Value& v) {
  switch (v.kind()) {
    case ValueKind::String: return v.asString();
    case ValueKind::Char: return QString(QChar(v.asChar()));
    case ValueKind::Integer: return QString::number(v.asInt());
    case ValueKind::Double: return NumberFormatter::floatToStr(v.asDouble(), plainFormats());
    case ValueKind::Boolean: return v.asBool() ? QStringLiteral("True") : QStringLiteral("False");
    // Empty converts to "", 0, 0.0 and False in the readers below.
    case ValueKind::Empty: return QString();
    case ValueKind::Ref: return toString(v.deref());
    default: break;
  }
  conversionError(v, QStringLiteral("String"));
}

qint64 Convert::toInt(const Value& v) {
  switch (v.kind()) {
    case ValueKind::Integer: return v.asInt();
    case ValueKind::Double: {
      const double d = v.asDouble();
      // NaN, infinities and magnitudes beyond about 9.2e18 would not fit qint64 after rounding, so
      // they fall to the error.
      if (!std::isfinite(d) || std::fabs(d) > 9.2e18) break;
      return roundBankers(d);
    }
    // True is -1 here, but 1 in toOrdinal.
    case ValueKind::Boolean: return v.asBool() ? -1 : 0;
    case ValueKind::Char: return v.asChar();
    case ValueKind::Empty: return 0;
    case ValueKind::String: {
      qint64 i = 0;
      if (NumberFormatter::parseInt(v.asString(), i)) return i;
      double d = 0;
      // A string that is not an integer but parses as a float is rounded, so "2.5" gives 2.
      if (NumberFormatter::parseFloat(v.asString(), d) && std::fabs(d) < 9.2e18) return roundBankers(d);
      break;
    }
    case ValueKind::Ref: return toInt(v.deref());
    default: break;
  }
  conversionError(v, QStringLiteral("Integer"));
}

double Convert::toDouble(const Value& v) {
  switch (v.kind()) {
    case ValueKind::Double: return v.asDouble();
    case ValueKind::Integer: return double(v.asInt());
    case ValueKind::Boolean: return v.asBool() ? -1.0 : 0.0;
    case ValueKind::Empty: return 0.0;
    case ValueKind::String: {
      double d = 0;
      if (NumberFormatter::parseFloat(v.asString(), d)) return d;
      break;
    }
    case ValueKind::Ref: return toDouble(v.deref());
    default: break;
  }
  conversionError(v, QStringLiteral("Double"));
}

bool Convert::toBool(const Value& v) {
  switch (v.kind()) {
    case ValueKind::Boolean: return v.asBool();
    case ValueKind::Integer: return v.asInt() != 0;
    case ValueKind::Double: return v.asDouble() != 0.0;
    case ValueKind::Empty: return false;
    case ValueKind::String: {
      // "true" and "false" match after trimming in any case; other text counts as a number,
      // nonzero meaning True.
      const QString s = v.asString().trimmed();
      if (s.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0) return true;
      if (s.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0) return false;
      double d = 0;
      if (NumberFormatter::parseFloat(s, d)) return d != 0.0;
      break;
    }
    case ValueKind::Ref: return toBool(v.deref());
    default: break;
  }
  conversionError(v, QStringLiteral("Boolean"));
}

char16_t Convert::toChar(const Value& v) {
  switch (v.kind()) {
    case ValueKind::Char: return v.asChar();
    case ValueKind::String:
      if (v.asString().size() == 1) return v.asString().at(0).unicode();
      break;
    // The integer is truncated to 16 bits, so 65601 gives the same char as 65.
    case ValueKind::Integer: return char16_t(v.asInt());
    case ValueKind::Ref: return toChar(v.deref());
    default: break;
  }
  conversionError(v, QStringLiteral("Char"));
}

qint64 Convert::toOrdinal(const Value& v) {
  switch (v.kind()) {
    case ValueKind::Integer: return v.asInt();
    case ValueKind::Char: return v.asChar();
    case ValueKind::Boolean: return v.asBool() ? 1 : 0;
    case ValueKind::Ref: return toOrdinal(v.deref());
    case ValueKind::String:
      if (v.asString().size() == 1) return v.asString().at(0).unicode();
      break;
    default: break;
  }
  throw ScriptException(QStringLiteral("EInvalidCast"),
                        QStringLiteral("Ordinal value expected, got %1").arg(Value::kindName(v.kind())));
}

Value Convert::fromOrdinal(const TypeInfo* t, qint64 ordinal) {
  switch (t->kind) {
    case TypeKind::Char: return Value::fromChar(char16_t(ordinal));
    case TypeKind::Boolean: return Value::fromBool(ordinal != 0);
    case TypeKind::Integer: return Value::fromInt(wrap(ordinal, t->intSize));
    // Enumerations and other ordinal types keep the plain number without wrapping.
    default: return Value::fromInt(ordinal);
  }
}

QString Convert::writeText(const Value& value, const TypeInfo* t, int width, int decimals, const FormatSettings& fs) {
  const Value& v = value.deref();
  QString text;
  // The width and decimals are clamped so huge requests cannot build huge strings; negative values
  // pass through.
  width = int(qMin<qint64>(width, Limits::MaxFieldWidth));
  decimals = int(qMin<qint64>(decimals, 100));
  // A Double of static type Double always goes to writeReal. A Variant holding a Double does so
  // only when decimals is non-negative, and otherwise uses FloatToStr formatting with fs.
  if (v.kind() == ValueKind::Double && t->kind != TypeKind::Variant) {
    return NumberFormatter::writeReal(v.asDouble(), width, decimals, fs);
  } else if (v.kind() == ValueKind::Double && decimals >= 0) {
    return NumberFormatter::writeReal(v.asDouble(), width, decimals, fs);
  } else if (v.kind() == ValueKind::Integer && t->kind == TypeKind::Enum) {
    // Enumeration values print their name instead of their number.
    text = t->ordinalName(v.asInt());
  } else if (v.kind() == ValueKind::Boolean && t->kind != TypeKind::Variant) {
    // Static Booleans print upper case, while a Variant Boolean goes through toString as
    // "True"/"False".
    text = v.asBool() ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
  } else if (v.kind() == ValueKind::Double) {
    text = NumberFormatter::floatToStr(v.asDouble(), fs);
  } else if (v.kind() == ValueKind::Null) {
    text = QStringLiteral("Null");
  } else {
    text = toString(v);
  }
  // Right-justifies the text: width 5 with "42" gives "   42". A width at or below the length adds
  // nothing.
  if (width > text.size()) text = QString(width - text.size(), QLatin1Char(' ')) + text;
  return text;
}

}  // namespace vd::script
