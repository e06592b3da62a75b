#include "scripting/engine/Value.h"

#include "scripting/engine/Object.h"
#include "scripting/engine/SetData.h"
#include "scripting/engine/ValueList.h"

namespace vd::script {

Value Value::fromList(ValueKind kind, ValueList* list)
{
    Value v;
    v.m_kind = kind;
    v.m_p = list;
    if (list)
        list->retain();
    return v;
}

Value Value::fromSet(SetData* set)
{
    Value v;
    v.m_kind = ValueKind::Set;
    v.m_p = set;
    if (set)
        set->retain();
    return v;
}

Value Value::fromObject(Object* object)
{
    Value v;
    v.m_kind = ValueKind::Object;
    v.m_p = object;
    if (object)
        object->retain();
    return v;
}

Value Value::makeRef(Value* target, RefCounted* owner)
{
    Value v;
    v.m_kind = ValueKind::Ref;
    v.m_ref.target = target;
    v.m_ref.owner = owner;
    if (owner)
        owner->retain();
    return v;
}

void Value::releaseSlow() noexcept
{
    switch (m_kind) {
    case ValueKind::String:
        m_s.~QString();
        break;
    case ValueKind::Ref:
        if (m_ref.owner)
            m_ref.owner->release();
        break;
    default:
        if (m_p)
            m_p->release();
        break;
    }
}

void Value::copyFrom(const Value& other)
{
    switch (other.m_kind) {
    case ValueKind::String:
        new (&m_s) QString(other.m_s);
        break;
    case ValueKind::Ref:
        m_ref = other.m_ref;
        if (m_ref.owner)
            m_ref.owner->retain();
        break;
    case ValueKind::Array:
    case ValueKind::Record:
    case ValueKind::Set:
    case ValueKind::Object:
        m_p = other.m_p;
        if (m_p)
            m_p->retain();
        break;
    default:
        m_i = other.m_i;
        break;
    }
    m_kind = other.m_kind;
}

void Value::moveFrom(Value&& other) noexcept
{
    if (other.m_kind == ValueKind::String) {
        new (&m_s) QString(std::move(other.m_s));
        other.m_s.~QString();
    } else if (other.m_kind == ValueKind::Ref) {
        m_ref = other.m_ref;
    } else {
        m_i = other.m_i;
        if (other.m_kind >= ValueKind::Array)
            m_p = other.m_p;
    }
    m_kind = other.m_kind;
    other.m_kind = ValueKind::Empty;
    other.m_i = 0;
}

QString Value::kindName(ValueKind kind)
{
    switch (kind) {
    case ValueKind::Empty: return QStringLiteral("Empty");
    case ValueKind::Null: return QStringLiteral("Null");
    case ValueKind::Boolean: return QStringLiteral("Boolean");
    case ValueKind::Integer: return QStringLiteral("Integer");
    case ValueKind::Double: return QStringLiteral("Double");
    case ValueKind::Char: return QStringLiteral("Char");
    case ValueKind::String: return QStringLiteral("String");
    case ValueKind::Array: return QStringLiteral("Array");
    case ValueKind::Record: return QStringLiteral("Record");
    case ValueKind::Set: return QStringLiteral("Set");
    case ValueKind::Object: return QStringLiteral("Object");
    case ValueKind::Ref: return QStringLiteral("Reference");
    }
    return QString();
}

} // namespace vd::script
