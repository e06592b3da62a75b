/*
 * Implements the parts of Value that own references or strings. fromList, fromSet, fromObject and
 * makeRef retain what they store, and releaseSlow() gives it back. copyFrom() retains again, while
 * moveFrom() hands the reference over and leaves the source Empty. String text is reported to
 * MemoryMeter when a String value is made and again when it is released.
 */
#include "scripting/engine/Value.h"

#include "scripting/engine/MemoryMeter.h"
#include "scripting/engine/Object.h"
#include "scripting/engine/SetData.h"
#include "scripting/engine/ValueList.h"

namespace vd::script {

Value Value::fromList(ValueKind kind, ValueList* list) {
  Value v;
  v.kind_ = kind;
  v.p_ = list;
  // The Value takes its own reference; a null list stays a nil array.
  if (list) list->retain();
  return v;
}

Value Value::fromSet(SetData* set) {
  Value v;
  v.kind_ = ValueKind::Set;
  v.p_ = set;
  if (set) set->retain();
  return v;
}

Value Value::fromObject(Object* object) {
  Value v;
  v.kind_ = ValueKind::Object;
  v.p_ = object;
  if (object) object->retain();
  return v;
}

Value Value::makeRef(Value* target, RefCounted* owner) {
  Value v;
  v.kind_ = ValueKind::Ref;
  v.ref_.target = target;
  v.ref_.owner = owner;
  // Only the owner is retained, never the target.
  if (owner) owner->retain();
  return v;
}

void Value::releaseSlow() noexcept {
  // Reached from reset() only for String and later kinds.
  switch (kind_) {
    case ValueKind::String:
      MemoryMeter::dropText(s_);
      s_.~QString();
      break;
    case ValueKind::Ref:
      if (ref_.owner) ref_.owner->release();
      break;
    default:
      if (p_) p_->release();
      break;
  }
}

void Value::copyFrom(const Value& other) {
  // this is Empty when called, so nothing is released first.
  switch (other.kind_) {
    case ValueKind::String:
      new (&s_) QString(other.s_);
      kind_ = ValueKind::String;
      MemoryMeter::holdText(s_);  // last, so that the other kinds need no call
      return;
    case ValueKind::Ref:
      ref_ = other.ref_;
      if (ref_.owner) ref_.owner->retain();
      break;
    case ValueKind::Array:
    case ValueKind::Record:
    case ValueKind::Set:
    case ValueKind::Object:
      p_ = other.p_;
      if (p_) p_->retain();
      break;
    // i_ spans the whole 8-byte payload, so it also carries bool, double and char.
    default: i_ = other.i_; break;
  }
  kind_ = other.kind_;
}

void Value::moveFrom(Value&& other) noexcept {
  // No meter call here: the counted text only changes hands.
  if (other.kind_ == ValueKind::String) {
    new (&s_) QString(std::move(other.s_));
    other.s_.~QString();
  } else if (other.kind_ == ValueKind::Ref) {
    ref_ = other.ref_;
  } else {
    i_ = other.i_;
    // Array and later kinds carry p_; i_ has already been copied for the scalars.
    if (other.kind_ >= ValueKind::Array) p_ = other.p_;
  }
  kind_ = other.kind_;
  // The source ends Empty so its destructor releases nothing; the reference now belongs to this
  // value.
  other.kind_ = ValueKind::Empty;
  other.i_ = 0;
}

void Value::holdText() noexcept { MemoryMeter::holdText(s_); }

void Value::dropText() noexcept { MemoryMeter::dropText(s_); }

QString Value::kindName(ValueKind kind) {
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
  // Fallback for a kind outside the enum.
  return QString();
}

}  // namespace vd::script
