#pragma once

#include "scripting/engine/ClassInfo.h"
#include "scripting/engine/HostEntries.h"
#include "scripting/engine/TypeInfo.h"

#include <QHash>
#include <QString>
#include <memory>
#include <vector>

namespace vd::script {

// Everything scripts find besides their own declarations: the built-in
// types, the standard library and what the host registers. Entries are
// declared with Pascal headers ("function StrToIntDef(const S: string;
// Default: Integer): Integer") so that the compiler checks calls to them as
// it checks calls to script routines.
class HostRegistry {
 public:
  HostRegistry();
  ~HostRegistry();
  HostRegistry(const HostRegistry&) = delete;
  HostRegistry& operator=(const HostRegistry&) = delete;

  // "function Name(params): Type" or "procedure Name(params)".
  HostFunction& addFunction(const QString& declaration, NativeFunction fn);
  // "Name: Type"; without a setter the variable is read-only.
  HostVariable& addVariable(const QString& declaration, std::function<Value()> get,
                            std::function<void(const Value&)> set = {});
  ClassInfo& addClass(const QString& name, const QString& parentName = QStringLiteral("TObject"));
  // "constructor Create(params)"
  ClassInfo::Member& addConstructor(ClassInfo& cls, const QString& declaration, NativeFunction fn);
  // "function Name(params): Type" or "procedure Name(params)"
  ClassInfo::Member& addMethod(ClassInfo& cls, const QString& declaration, NativeFunction fn);
  // "property Name: Type" or "property Name[Index: Type]: Type", optionally followed by "; default"
  ClassInfo::Member& addProperty(ClassInfo& cls, const QString& declaration, NativeFunction getter,
                                 NativeSetter setter = {});
  // An enumeration type; its values become constants.
  const TypeInfo* addEnum(const QString& typeName, const QStringList& names);
  const TypeInfo* addSetType(const QString& typeName, const QString& elementTypeName);
  // A record type from its fields, each "Name: Type".
  const TypeInfo* addRecordType(const QString& typeName, const QStringList& fields);
  // A named dynamic array type ("TStringDynArray" for array of string).
  const TypeInfo* addArrayType(const QString& typeName, const QString& elementTypeName);
  void addConstant(const QString& name, const Value& value, const QString& typeName);
  void addTypeAlias(const QString& name, const QString& existingType);

  // Lookups by name in any letter case; null when missing.
  const TypeInfo* findType(const QString& name) const;
  const HostFunction* findFunction(const QString& name) const;
  const HostVariable* findVariable(const QString& name) const;
  const HostConstant* findConstant(const QString& name) const;
  const ClassInfo* findClass(const QString& name) const;
  // A registered class to add members to (also the library's, such as TStringList); null when missing.
  ClassInfo* editClass(const QString& name);

  // Resolves the type names of a signature (types may be registered after the entries using them).
  void resolve(const Signature& signature);
  // A type from its declared name, "array of T" and "array of const" included; Variant when unknown.
  const TypeInfo* typeFromName(const QString& name);

  const TypeInfo* integerType() const { return integer_; }
  const TypeInfo* int64Type() const { return int64_; }
  const TypeInfo* doubleType() const { return double_; }
  const TypeInfo* dateTimeType() const { return dateTime_; }
  const TypeInfo* booleanType() const { return boolean_; }
  const TypeInfo* charType() const { return char_; }
  const TypeInfo* stringType() const { return string_; }
  const TypeInfo* variantType() const { return variant_; }
  const TypeInfo* voidType() const { return void_; }
  const TypeInfo* nilType() const { return nil_; }
  const ClassInfo* objectClass() const { return objectClass_; }

  // Changes with every registration, so a compiled program knows when it is out of date.
  int generation() const { return generation_; }

 private:
  TypeInfo* makeType(TypeKind kind, const QString& name);
  void addIntegerType(const QString& name, IntSize size, qint64 low, qint64 high);
  Signature parseDeclaration(const QString& declaration, bool property = false, bool* isDefault = nullptr);

  std::vector<std::unique_ptr<TypeInfo>> types_;
  QHash<QString, const TypeInfo*> typesByName_;
  std::vector<std::unique_ptr<ClassInfo>> classes_;
  QHash<QString, ClassInfo*> classesByName_;
  QHash<QString, std::shared_ptr<HostFunction>> functions_;
  QHash<QString, std::shared_ptr<HostVariable>> variables_;
  QHash<QString, std::shared_ptr<HostConstant>> constants_;
  int generation_ = 0;

  const TypeInfo* integer_ = nullptr;
  const TypeInfo* int64_ = nullptr;
  const TypeInfo* double_ = nullptr;
  const TypeInfo* dateTime_ = nullptr;
  const TypeInfo* boolean_ = nullptr;
  const TypeInfo* char_ = nullptr;
  const TypeInfo* string_ = nullptr;
  const TypeInfo* variant_ = nullptr;
  const TypeInfo* void_ = nullptr;
  const TypeInfo* nil_ = nullptr;
  ClassInfo* objectClass_ = nullptr;
};

}  // namespace vd::script
