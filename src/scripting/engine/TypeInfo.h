#pragma once

#include "scripting/engine/Value.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <vector>

namespace vd::script {

class ClassInfo;

enum class TypeKind : unsigned char {
  Void,  // no value: the result of a procedure
  Integer,
  Double,
  Boolean,
  Char,
  String,
  Variant,
  Enum,
  Set,
  StaticArray,
  DynArray,
  OpenArray,  // "array of T" parameters, "array of const"
  Record,
  Class,
  Nil  // the type of the constant nil
};

// Width of an integer type; values are wrapped to it when stored, as the
// compiled language does with overflow checks off.
enum class IntSize : unsigned char { S8, U8, S16, U16, S32, U32, S64 };

// The static type of a declaration or an expression, known when compiling.
class TypeInfo {
 public:
  struct Field {
    QString name;
    const TypeInfo* type;
  };

  TypeInfo(TypeKind kind, const QString& name) : kind(kind), name(name) {}

  bool isOrdinal() const {
    return kind == TypeKind::Integer || kind == TypeKind::Char || kind == TypeKind::Boolean || kind == TypeKind::Enum;
  }
  bool isArray() const {
    return kind == TypeKind::StaticArray || kind == TypeKind::DynArray || kind == TypeKind::OpenArray;
  }
  bool isTextual() const { return kind == TypeKind::String || kind == TypeKind::Char; }
  bool isNumeric() const { return kind == TypeKind::Integer || kind == TypeKind::Double; }
  bool isVariant() const { return kind == TypeKind::Variant; }
  // Number of items of a static array.
  qint64 length() const { return high - low + 1; }
  // Field position by lower-case name, -1 when missing.
  int fieldIndex(const QString& lowerName) const { return fieldIndex_.value(lowerName, -1); }
  void addField(const QString& fieldName, const TypeInfo* type);

  // The value a variable of this type starts with.
  Value defaultValue() const;
  // Name for messages: the declared name or a description of the structure.
  QString displayName() const;
  // Name of an ordinal value of this type (enumerations), else its number.
  QString ordinalName(qint64 value) const;

  TypeKind kind;
  QString name;
  IntSize intSize = IntSize::S64;
  bool isDateTime = false;  // Double that holds a TDateTime
  qint64 low = 0;           // ordinal range; index range of static arrays
  qint64 high = 0;
  QStringList enumNames;
  const TypeInfo* element = nullptr;  // arrays and sets
  const TypeInfo* indexType = nullptr;
  std::vector<Field> fields;
  const ClassInfo* classInfo = nullptr;

 private:
  QHash<QString, int> fieldIndex_;
};

}  // namespace vd::script
