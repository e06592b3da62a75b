#pragma once

#include "scripting/engine/Value.h"

#include <QString>

namespace vd::script {

class ClassInfo;
class Interpreter;
class Object;
class ScriptUi;
class TypeInfo;
struct FormatSettings;

// The arguments of a call into host code: functions, methods, constructors
// and property accessors (whose arguments are the indexes). Arguments arrive
// converted to the declared parameter types; var parameters refer to the
// caller's variables and are written with setVar.
class CallArgs {
public:
    CallArgs(Interpreter& interpreter, Value* const* args, const TypeInfo* const* types, int count)
        : m_interpreter(interpreter), m_args(args), m_types(types), m_count(count)
    {
    }

    int count() const { return m_count; }
    bool has(int i) const { return i < m_count; }
    const Value& operator[](int i) const { return *m_args[i]; }

    // Typed readers that convert as a Variant would.
    QString string(int i) const;
    qint64 integer(int i) const;
    double real(int i) const;
    bool boolean(int i) const;
    // The object argument, or null for nil.
    Object* object(int i) const;

    // Writes through a var parameter, converting to the variable's type.
    void setVar(int i, const Value& value);
    // The declared type of the variable passed to a var parameter (null for other parameters).
    const TypeInfo* varType(int i) const { return m_types ? m_types[i] : nullptr; }

    // The object of a method or property call.
    Object* self() const { return m_self; }
    template <class T> T* selfAs() const { return static_cast<T*>(m_self); }
    void setSelf(Object* self) { m_self = self; }
    // The class a constructor was called on (a subclass may use its parent's constructor).
    const ClassInfo* targetClass() const { return m_class; }
    void setTargetClass(const ClassInfo* cls) { m_class = cls; }

    Interpreter& interpreter() const { return m_interpreter; }
    ScriptUi& ui() const;
    const FormatSettings& formats() const;

private:
    Interpreter& m_interpreter;
    Value* const* m_args;
    const TypeInfo* const* m_types;
    int m_count;
    Object* m_self = nullptr;
    const ClassInfo* m_class = nullptr;
};

} // namespace vd::script
