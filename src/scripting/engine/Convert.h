#pragma once

#include "scripting/engine/TypeInfo.h"
#include "scripting/engine/Value.h"

#include <QString>

namespace vd::script {

struct FormatSettings;

// Conversions between values: the implicit ones of assignment and parameter
// passing (coerce) and the Variant conversions the library relies on.
// Failures raise script exceptions (EVariantError, EConvertError, EInvalidCast).
class Convert {
 public:
  // The value as stored in a variable of type t: integers wrapped to their
  // width, numbers and text converted, records and static arrays copied.
  static Value coerce(const TypeInfo* t, Value v);
  static qint64 wrap(qint64 value, IntSize size) {
    if (size == IntSize::S32) return qint32(value);  // Integer, by far the most common
    switch (size) {
      case IntSize::S8: return qint8(value);
      case IntSize::U8: return quint8(value);
      case IntSize::S16: return qint16(value);
      case IntSize::U16: return quint16(value);
      case IntSize::S32: return qint32(value);
      case IntSize::U32: return quint32(value);
      case IntSize::S64: return value;
    }
    return value;
  }

  static QString toString(const Value& v);
  static qint64 toInt(const Value& v);
  static double toDouble(const Value& v);
  static bool toBool(const Value& v);
  static char16_t toChar(const Value& v);
  // Ordinal number of an Integer, Char, Boolean or enumeration value.
  static qint64 toOrdinal(const Value& v);
  // A value of an ordinal type from its number.
  static Value fromOrdinal(const TypeInfo* t, qint64 ordinal);
  // A record or static array that nobody else refers to.
  static Value unshared(Value v);

  // Text of a value for Write/WriteLn, by its static type.
  static QString writeText(const Value& v, const TypeInfo* t, int width, int decimals, const FormatSettings& fs);

  [[noreturn]] static void conversionError(const Value& v, const QString& target);
};

}  // namespace vd::script
