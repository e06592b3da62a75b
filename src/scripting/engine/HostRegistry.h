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

    const TypeInfo* integerType() const { return m_integer; }
    const TypeInfo* int64Type() const { return m_int64; }
    const TypeInfo* doubleType() const { return m_double; }
    const TypeInfo* dateTimeType() const { return m_dateTime; }
    const TypeInfo* booleanType() const { return m_boolean; }
    const TypeInfo* charType() const { return m_char; }
    const TypeInfo* stringType() const { return m_string; }
    const TypeInfo* variantType() const { return m_variant; }
    const TypeInfo* voidType() const { return m_void; }
    const TypeInfo* nilType() const { return m_nil; }
    const ClassInfo* objectClass() const { return m_objectClass; }

    // Changes with every registration, so a compiled program knows when it is out of date.
    int generation() const { return m_generation; }

private:
    TypeInfo* makeType(TypeKind kind, const QString& name);
    void addIntegerType(const QString& name, IntSize size, qint64 low, qint64 high);
    Signature parseDeclaration(const QString& declaration, bool property = false, bool* isDefault = nullptr);

    std::vector<std::unique_ptr<TypeInfo>> m_types;
    QHash<QString, const TypeInfo*> m_typesByName;
    std::vector<std::unique_ptr<ClassInfo>> m_classes;
    QHash<QString, ClassInfo*> m_classesByName;
    QHash<QString, std::shared_ptr<HostFunction>> m_functions;
    QHash<QString, std::shared_ptr<HostVariable>> m_variables;
    QHash<QString, std::shared_ptr<HostConstant>> m_constants;
    int m_generation = 0;

    const TypeInfo* m_integer = nullptr;
    const TypeInfo* m_int64 = nullptr;
    const TypeInfo* m_double = nullptr;
    const TypeInfo* m_dateTime = nullptr;
    const TypeInfo* m_boolean = nullptr;
    const TypeInfo* m_char = nullptr;
    const TypeInfo* m_string = nullptr;
    const TypeInfo* m_variant = nullptr;
    const TypeInfo* m_void = nullptr;
    const TypeInfo* m_nil = nullptr;
    ClassInfo* m_objectClass = nullptr;
};

} // namespace vd::script
