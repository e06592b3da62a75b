#pragma once

#include "scripting/engine/Signature.h"

#include <QHash>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

namespace vd::script {

class CallArgs;
class TypeInfo;

using NativeFunction = std::function<Value(CallArgs&)>;
using NativeSetter = std::function<void(CallArgs&, const Value&)>;

// A host class as scripts see it: constructors, methods and properties,
// implemented by native callbacks, inherited from the parent class.
class ClassInfo {
public:
    struct Member {
        enum class Kind { Method, Constructor, Property };
        Kind kind = Kind::Method;
        Signature signature;   // properties: index parameters and the property type
        NativeFunction call;   // method or constructor body, property getter
        NativeSetter setter;   // properties; empty for read-only ones
        const ClassInfo* owner = nullptr;
    };

    ClassInfo(const QString& name, const ClassInfo* parent) : m_name(name), m_parent(parent) {}

    const QString& name() const { return m_name; }
    const ClassInfo* parent() const { return m_parent; }
    const TypeInfo* type() const { return m_type; }
    void setType(const TypeInfo* type) { m_type = type; }

    Member& addMember(Member member);
    void setDefaultProperty(const QString& name) { m_defaultProperty = name.toLower(); }

    // Own or inherited member by name (any letter case).
    const Member* findMember(const QString& name) const;
    // The property that "object[index]" reaches.
    const Member* defaultProperty() const;
    bool inheritsFrom(const ClassInfo* other) const;

private:
    QString m_name;
    const ClassInfo* m_parent;
    const TypeInfo* m_type = nullptr;
    std::vector<std::unique_ptr<Member>> m_members;
    QHash<QString, Member*> m_byName;
    QString m_defaultProperty;
};

} // namespace vd::script
