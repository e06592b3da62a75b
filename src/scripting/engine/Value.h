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
  Empty,  // an unassigned Variant
  Null,   // the Variant Null
  Boolean,
  Integer,  // every integer type and enumerations, as 64 bits
  Double,   // Double, Extended, Currency and TDateTime
  Char,
  String,
  // kinds from here on own a reference
  Array,  // static and dynamic arrays (a nil dynamic array holds no list)
  Record,
  Set,     // no data means the empty set
  Object,  // no data means nil
  Ref      // a var parameter or a with target: points at another value
};

// The compact value the interpreter works on: 32 bytes, no allocation for
// scalars, strings as implicitly shared QString.
class Value {
 public:
  Value() noexcept : kind_(ValueKind::Empty), i_(0) {}
  ~Value() { reset(); }

  Value(const Value& other) : kind_(ValueKind::Empty), i_(0) { copyFrom(other); }
  Value(Value&& other) noexcept : kind_(ValueKind::Empty), i_(0) { moveFrom(std::move(other)); }
  Value& operator=(const Value& other) {
    if (this != &other) {
      Value copy(other);
      reset();
      moveFrom(std::move(copy));
    }
    return *this;
  }
  Value& operator=(Value&& other) noexcept {
    if (this != &other) {
      reset();
      moveFrom(std::move(other));
    }
    return *this;
  }

  static Value null() {
    Value v;
    v.kind_ = ValueKind::Null;
    return v;
  }
  static Value fromBool(bool b) {
    Value v;
    v.kind_ = ValueKind::Boolean;
    v.b_ = b;
    return v;
  }
  static Value fromInt(qint64 i) {
    Value v;
    v.kind_ = ValueKind::Integer;
    v.i_ = i;
    return v;
  }
  static Value fromDouble(double d) {
    Value v;
    v.kind_ = ValueKind::Double;
    v.d_ = d;
    return v;
  }
  static Value fromChar(char16_t c) {
    Value v;
    v.kind_ = ValueKind::Char;
    v.c_ = c;
    return v;
  }
  static Value fromString(const QString& s) {
    Value v;
    new (&v.s_) QString(s);
    v.kind_ = ValueKind::String;
    v.holdText();
    return v;
  }
  static Value fromString(QString&& s) {
    Value v;
    new (&v.s_) QString(std::move(s));
    v.kind_ = ValueKind::String;
    v.holdText();
    return v;
  }
  // kind is Array or Record; takes a reference to list (which may be null for a nil array)
  static Value fromList(ValueKind kind, ValueList* list);
  static Value fromSet(SetData* set);
  static Value fromObject(Object* object);
  static Value nilObject() { return fromObject(nullptr); }
  // owner (may be null) is kept alive as long as the reference exists
  static Value makeRef(Value* target, RefCounted* owner);

  ValueKind kind() const { return kind_; }
  bool isEmpty() const { return kind_ == ValueKind::Empty; }
  bool isNull() const { return kind_ == ValueKind::Null; }
  bool isInt() const { return kind_ == ValueKind::Integer; }
  bool isDouble() const { return kind_ == ValueKind::Double; }
  bool isNumber() const { return kind_ == ValueKind::Integer || kind_ == ValueKind::Double; }
  bool isBool() const { return kind_ == ValueKind::Boolean; }
  bool isChar() const { return kind_ == ValueKind::Char; }
  bool isString() const { return kind_ == ValueKind::String; }
  bool isText() const { return kind_ == ValueKind::String || kind_ == ValueKind::Char; }
  bool isObject() const { return kind_ == ValueKind::Object; }
  bool isRef() const { return kind_ == ValueKind::Ref; }

  // Raw accessors; the caller has checked the kind.
  bool asBool() const { return b_; }
  qint64 asInt() const { return i_; }
  double asDouble() const { return d_; }
  char16_t asChar() const { return c_; }
  const QString& asString() const { return s_; }
  // Changes the text of a String value in place (appends stay linear); the
  // memory meter counts the text again afterwards.
  template <class F>
  void editString(F&& edit) {
    dropText();
    struct Recount {
      Value& value;
      ~Recount() { value.holdText(); }
    } recount{*this};
    edit(s_);
  }
  ValueList* list() const { return reinterpret_cast<ValueList*>(p_); }
  SetData* setData() const { return reinterpret_cast<SetData*>(p_); }
  Object* object() const { return reinterpret_cast<Object*>(p_); }
  Value* refTarget() const { return ref_.target; }
  RefCounted* refOwner() const { return ref_.owner; }
  RefCounted* heap() const { return p_; }

  // Back to an unassigned Variant, releasing what the value held.
  void clear() noexcept { reset(); }
  void setInt(qint64 i) {
    if (kind_ != ValueKind::Integer) {
      reset();
      kind_ = ValueKind::Integer;
    }
    i_ = i;
  }
  void setDouble(double d) {
    if (kind_ != ValueKind::Double) {
      reset();
      kind_ = ValueKind::Double;
    }
    d_ = d;
  }
  void setBool(bool b) {
    if (kind_ != ValueKind::Boolean) {
      reset();
      kind_ = ValueKind::Boolean;
      i_ = 0;
    }
    b_ = b;
  }

  // Follows a Ref to the value it points at.
  const Value& deref() const { return kind_ == ValueKind::Ref ? *ref_.target : *this; }
  Value& deref() { return kind_ == ValueKind::Ref ? *ref_.target : *this; }

  // Text for diagnostics ("Integer", "String", ...).
  static QString kindName(ValueKind kind);

 private:
  void reset() noexcept {
    if (kind_ >= ValueKind::String) releaseSlow();
    kind_ = ValueKind::Empty;
  }
  void releaseSlow() noexcept;
  void holdText() noexcept;
  void dropText() noexcept;
  void copyFrom(const Value& other);
  void moveFrom(Value&& other) noexcept;

  ValueKind kind_;
  union {
    bool b_;
    qint64 i_;
    double d_;
    char16_t c_;
    QString s_;
    RefCounted* p_;
    struct {
      Value* target;
      RefCounted* owner;
    } ref_;
  };
};

}  // namespace vd::script
