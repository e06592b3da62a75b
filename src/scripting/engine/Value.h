#pragma once

#include "scripting/engine/RefCounted.h"

#include <QString>
#include <new>
#include <utility>

namespace vd::script {

class ValueList;
class SetData;
class Object;

enum class ValueKind : unsigned char {
    Empty,   // an unassigned Variant
    Null,    // the Variant Null
    Boolean,
    Integer, // every integer type and enumerations, as 64 bits
    Double,  // Double, Extended, Currency and TDateTime
    Char,
    String,
    // kinds from here on own a reference
    Array,   // static and dynamic arrays (a nil dynamic array holds no list)
    Record,
    Set,     // no data means the empty set
    Object,  // no data means nil
    Ref      // a var parameter or a with target: points at another value
};

// The compact value the interpreter works on: 32 bytes, no allocation for
// scalars, strings as implicitly shared QString.
class Value {
public:
    Value() noexcept : m_kind(ValueKind::Empty), m_i(0) {}
    ~Value() { reset(); }

    Value(const Value& other) : m_kind(ValueKind::Empty), m_i(0) { copyFrom(other); }
    Value(Value&& other) noexcept : m_kind(ValueKind::Empty), m_i(0) { moveFrom(std::move(other)); }
    Value& operator=(const Value& other)
    {
        if (this != &other) {
            Value copy(other);
            reset();
            moveFrom(std::move(copy));
        }
        return *this;
    }
    Value& operator=(Value&& other) noexcept
    {
        if (this != &other) {
            reset();
            moveFrom(std::move(other));
        }
        return *this;
    }

    static Value null()
    {
        Value v;
        v.m_kind = ValueKind::Null;
        return v;
    }
    static Value fromBool(bool b)
    {
        Value v;
        v.m_kind = ValueKind::Boolean;
        v.m_b = b;
        return v;
    }
    static Value fromInt(qint64 i)
    {
        Value v;
        v.m_kind = ValueKind::Integer;
        v.m_i = i;
        return v;
    }
    static Value fromDouble(double d)
    {
        Value v;
        v.m_kind = ValueKind::Double;
        v.m_d = d;
        return v;
    }
    static Value fromChar(char16_t c)
    {
        Value v;
        v.m_kind = ValueKind::Char;
        v.m_c = c;
        return v;
    }
    static Value fromString(const QString& s)
    {
        Value v;
        new (&v.m_s) QString(s);
        v.m_kind = ValueKind::String;
        return v;
    }
    static Value fromString(QString&& s)
    {
        Value v;
        new (&v.m_s) QString(std::move(s));
        v.m_kind = ValueKind::String;
        return v;
    }
    // kind is Array or Record; takes a reference to list (which may be null for a nil array)
    static Value fromList(ValueKind kind, ValueList* list);
    static Value fromSet(SetData* set);
    static Value fromObject(Object* object);
    static Value nilObject() { return fromObject(nullptr); }
    // owner (may be null) is kept alive as long as the reference exists
    static Value makeRef(Value* target, RefCounted* owner);

    ValueKind kind() const { return m_kind; }
    bool isEmpty() const { return m_kind == ValueKind::Empty; }
    bool isNull() const { return m_kind == ValueKind::Null; }
    bool isInt() const { return m_kind == ValueKind::Integer; }
    bool isDouble() const { return m_kind == ValueKind::Double; }
    bool isNumber() const { return m_kind == ValueKind::Integer || m_kind == ValueKind::Double; }
    bool isBool() const { return m_kind == ValueKind::Boolean; }
    bool isChar() const { return m_kind == ValueKind::Char; }
    bool isString() const { return m_kind == ValueKind::String; }
    bool isText() const { return m_kind == ValueKind::String || m_kind == ValueKind::Char; }
    bool isObject() const { return m_kind == ValueKind::Object; }
    bool isRef() const { return m_kind == ValueKind::Ref; }

    // Raw accessors; the caller has checked the kind.
    bool asBool() const { return m_b; }
    qint64 asInt() const { return m_i; }
    double asDouble() const { return m_d; }
    char16_t asChar() const { return m_c; }
    const QString& asString() const { return m_s; }
    QString& stringRef() { return m_s; }
    ValueList* list() const { return reinterpret_cast<ValueList*>(m_p); }
    SetData* setData() const { return reinterpret_cast<SetData*>(m_p); }
    Object* object() const { return reinterpret_cast<Object*>(m_p); }
    Value* refTarget() const { return m_ref.target; }
    RefCounted* refOwner() const { return m_ref.owner; }
    RefCounted* heap() const { return m_p; }

    void setInt(qint64 i)
    {
        if (m_kind != ValueKind::Integer) {
            reset();
            m_kind = ValueKind::Integer;
        }
        m_i = i;
    }

    // Follows a Ref to the value it points at.
    const Value& deref() const { return m_kind == ValueKind::Ref ? *m_ref.target : *this; }
    Value& deref() { return m_kind == ValueKind::Ref ? *m_ref.target : *this; }

    // Text for diagnostics ("Integer", "String", ...).
    static QString kindName(ValueKind kind);

private:
    void reset() noexcept
    {
        if (m_kind >= ValueKind::String)
            releaseSlow();
        m_kind = ValueKind::Empty;
    }
    void releaseSlow() noexcept;
    void copyFrom(const Value& other);
    void moveFrom(Value&& other) noexcept;

    ValueKind m_kind;
    union {
        bool m_b;
        qint64 m_i;
        double m_d;
        char16_t m_c;
        QString m_s;
        RefCounted* m_p;
        struct {
            Value* target;
            RefCounted* owner;
        } m_ref;
    };
};

} // namespace vd::script
