/*
 * Implements the TypeInfo members that build and describe values: field registration, the starting
 * value of each kind, names for messages, and names of ordinal values. defaultValue() recurses
 * through element and field types, so a static array of records gets fresh storage for every item
 * and field.
 */
#include "scripting/engine/TypeInfo.h"

#include "scripting/engine/ClassInfo.h"
#include "scripting/engine/ValueList.h"

namespace vd::script {

void TypeInfo::addField(const QString& fieldName, const TypeInfo* type) {
  // The key is lower-cased, so fieldIndex needs a lower-case name; a repeated name makes the key
  // point at the later field.
  fieldIndex_.insert(fieldName.toLower(), int(fields.size()));
  fields.push_back(Field{fieldName, type});
}

Value TypeInfo::defaultValue() const {
  switch (kind) {
    case TypeKind::Integer: return Value::fromInt(0);
    // An enumeration starts at its lowest value.
    case TypeKind::Enum: return Value::fromInt(low);
    case TypeKind::Double: return Value::fromDouble(0.0);
    case TypeKind::Boolean: return Value::fromBool(false);
    case TypeKind::Char: return Value::fromChar(0);
    case TypeKind::String: return Value::fromString(QString());
    case TypeKind::Set: return Value::fromSet(nullptr);
    case TypeKind::StaticArray: {
      // length() is high - low + 1, so 1..3 gives 3 items; low is passed to the list along with
      // the size.
      auto* list = new ValueList(qsizetype(length()), true, low);
      Value array = Value::fromList(ValueKind::Array, list);  // frees the list when an item fails
      for (Value& item : list->items) item = element->defaultValue();
      return array;
    }
    case TypeKind::DynArray:
    case TypeKind::OpenArray: return Value::fromList(ValueKind::Array, nullptr);
    case TypeKind::Record: {
      auto* list = new ValueList(qsizetype(fields.size()), true);
      Value record = Value::fromList(ValueKind::Record, list);
      for (size_t i = 0; i < fields.size(); ++i) list->items[i] = fields[i].type->defaultValue();
      return record;
    }
    case TypeKind::Class:
    case TypeKind::Nil: return Value::nilObject();
    // Variant and Void fall through to an Empty value.
    case TypeKind::Variant:
    case TypeKind::Void: break;
  }
  return Value();
}

QString TypeInfo::displayName() const {
  // A declared name wins; anonymous types are described, as in "array[1..3] of Integer" or the
  // subrange "0..9".
  if (!name.isEmpty()) return name;
  switch (kind) {
    case TypeKind::StaticArray:
      return QStringLiteral("array[%1..%2] of %3").arg(low).arg(high).arg(element->displayName());
    case TypeKind::DynArray:
    case TypeKind::OpenArray: return QStringLiteral("array of ") + element->displayName();
    case TypeKind::Set: return QStringLiteral("set of ") + element->displayName();
    case TypeKind::Record: return QStringLiteral("record");
    case TypeKind::Enum: return QLatin1Char('(') + enumNames.join(QLatin1Char(',')) + QLatin1Char(')');
    case TypeKind::Integer: return QStringLiteral("%1..%2").arg(low).arg(high);
    default: return QStringLiteral("?");
  }
}

QString TypeInfo::ordinalName(qint64 value) const {
  // An enum value inside the name list uses its name, so 1 in (Red,Green) gives Green; anything
  // else is printed as a number.
  if (kind == TypeKind::Enum && value >= 0 && value < enumNames.size()) return enumNames.at(value);
  return QString::number(value);
}

}  // namespace vd::script
