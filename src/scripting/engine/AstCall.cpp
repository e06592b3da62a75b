/*
 * Evaluates the call-shaped expressions of the script AST: calls of script routines, native host
 * functions and constructors, members of host objects, and indexing of Variant values. A script
 * routine runs in a frame from the interpreter, with each argument written into the slot its
 * ParamPass names, and the result is read out before the frame is released. Native calls go
 * through callNative, which fills an ArgBuffer with one Value pointer per parameter and hands the
 * buffer to CallArgs. Member lookups are cached per expression by the object's class. Every native
 * call and setter annotates a ScriptException with the call position and rethrows it.
 */
#include "scripting/engine/AstCall.h"

#include "scripting/engine/CallArgs.h"
#include "scripting/engine/Convert.h"
#include "scripting/engine/HostEntries.h"
#include "scripting/engine/HostRegistry.h"
#include "scripting/engine/Interpreter.h"
#include "scripting/engine/Object.h"
#include "scripting/engine/Routine.h"
#include "scripting/engine/ScriptException.h"
#include "scripting/engine/TypeInfo.h"
#include "scripting/engine/ValueList.h"

#include <memory>

namespace vd::script {

namespace {

constexpr int InlineArgs = 8;

// Storage for the arguments of one native call, on the stack for short lists.
class ArgBuffer {
 public:
  // Up to eight arguments use the inline arrays. Longer lists use the vectors, whose resize gives
  // default Values and null pointers.
  explicit ArgBuffer(size_t n) : n_(n) {
    if (n > InlineArgs) {
      heapValues_.resize(n);
      heapPointers_.resize(n);
      heapTypes_.resize(n);
      values_ = heapValues_.data();
      pointers_ = heapPointers_.data();
      types_ = heapTypes_.data();
      return;
    }
    // only the values in use are made and destroyed
    values_ = reinterpret_cast<Value*>(inlineValues_);
    for (size_t i = 0; i < n; ++i) {
      new (values_ + i) Value();
      inlineTypes_[i] = nullptr;
    }
    pointers_ = inlinePointers_;
    types_ = inlineTypes_;
  }
  ~ArgBuffer() {
    // Heap-backed values belong to the vectors, which destroy them on their own.
    if (n_ > InlineArgs) return;
    // Destroys in reverse order exactly the n Values the constructor built in place.
    for (size_t i = n_; i-- > 0;) values_[i].~Value();
  }
  // Copying is deleted because values_, pointers_ and types_ may point into the object's own
  // inline arrays.
  ArgBuffer(const ArgBuffer&) = delete;
  ArgBuffer& operator=(const ArgBuffer&) = delete;
  Value* values() { return values_; }
  Value** pointers() { return pointers_; }
  const TypeInfo** types() { return types_; }

 private:
  size_t n_;
  alignas(Value) unsigned char inlineValues_[InlineArgs * sizeof(Value)];
  Value* inlinePointers_[InlineArgs];
  const TypeInfo* inlineTypes_[InlineArgs];
  std::vector<Value> heapValues_;
  std::vector<Value*> heapPointers_;
  std::vector<const TypeInfo*> heapTypes_;
  Value* values_;
  Value** pointers_;
  const TypeInfo** types_;
};

// slot := coerce(type, arg), numbers and booleans without building a Value.
void passValue(Interpreter& in, Value& slot, const TypeInfo* type, const Expr& arg) {
  switch (type->kind) {
    // Integers are wrapped to the parameter's declared size; enum values are stored unwrapped.
    case TypeKind::Integer: slot.setInt(Convert::wrap(arg.evalInt(in), type->intSize)); return;
    case TypeKind::Enum: slot.setInt(arg.evalInt(in)); return;
    case TypeKind::Double: slot.setDouble(arg.evalReal(in)); return;
    case TypeKind::Boolean: slot.setBool(arg.evalBool(in)); return;
    default: slot = Convert::coerce(type, arg.eval(in)); return;
  }
}

[[noreturn]] void nilAccess(Interpreter& in, const QString& name, SourcePos pos) {
  in.raise(QStringLiteral("EAccessViolation"), QStringLiteral("Access violation: %1 called on a nil object").arg(name),
           pos);
}

}  // namespace

Value callNative(Interpreter& in, const Signature& signature, const NativeFunction& fn,
                 const std::vector<ExprPtr>& args, Object* self, const ClassInfo* cls, SourcePos pos) {
  const size_t n = signature.params.size();
  // Too many arguments, or fewer than the count of parameters without a default, raises before
  // anything is evaluated.
  if (args.size() > n || int(args.size()) < signature.minArgs()) {
    in.raise(QStringLiteral("EScriptError"), QStringLiteral("Wrong number of arguments for %1").arg(signature.name),
             pos);
  }
  ArgBuffer buffer(n);
  Value* values = buffer.values();
  Value** pointers = buffer.pointers();
  const TypeInfo** types = buffer.types();
  try {
    for (size_t i = 0; i < n; ++i) {
      const Signature::Param& p = signature.params[i];
      if (i < args.size()) {
        if (p.byReference()) {
          // A by-reference parameter needs a variable as its argument. The native receives a
          // pointer to the dereferenced variable, so its writes land in the caller's storage, and
          // types[i] carries the argument's own static type.
          if (!args[i]->isAddressable())
            in.raise(QStringLiteral("EScriptError"), QStringLiteral("Variable required for parameter %1").arg(p.name),
                     args[i]->pos);
          pointers[i] = &args[i]->ref(in).value->deref();
          types[i] = args[i]->type;
          continue;
        }
        passValue(in, values[i], p.type, *args[i]);
      } else {
        // Omitted trailing arguments take the parameter's default, coerced to its type.
        values[i] = Convert::coerce(p.type, p.defaultValue);
      }
      pointers[i] = &values[i];
    }
    CallArgs callArgs(in, pointers, types, int(n));
    callArgs.setSelf(self);
    callArgs.setTargetClass(cls);
    Value result = fn(callArgs);
    // A procedure always yields an empty Value, whatever the native returned; a function's result
    // is coerced to the declared result type.
    if (!signature.isFunction) return Value();
    return Convert::coerce(signature.resultType, std::move(result));
  } catch (ScriptException& e) {
    in.annotate(e, pos);
    throw;
  }
}

namespace {

// The index arguments of a property, evaluated for a setter call.
void callSetter(Interpreter& in, const ClassInfo::Member& m, const std::vector<ExprPtr>& args, Object* self,
                Value value, SourcePos pos) {
  const Signature& sig = m.signature;
  const size_t n = sig.params.size();
  // Index arguments must match the parameter count exactly; defaults are not used for setters.
  if (args.size() != n)
    in.raise(QStringLiteral("EScriptError"), QStringLiteral("Wrong number of indexes for %1").arg(sig.name), pos);
  ArgBuffer buffer(n);
  try {
    for (size_t i = 0; i < n; ++i) {
      buffer.values()[i] = Convert::coerce(sig.params[i].type, args[i]->eval(in));
      buffer.pointers()[i] = &buffer.values()[i];
    }
    CallArgs callArgs(in, buffer.pointers(), buffer.types(), int(n));
    callArgs.setSelf(self);
    // The assigned value is coerced to the property's type before the setter sees it. types()
    // stays null for every index.
    m.setter(callArgs, Convert::coerce(sig.resultType, std::move(value)));
  } catch (ScriptException& e) {
    in.annotate(e, pos);
    throw;
  }
}

}  // namespace

template <class Read>
auto CallExpr::call(Interpreter& in, Read read) const {
  const Routine& r = *routine;
  // The frame always has at least one slot, even for a routine without parameters, locals or
  // result.
  Interpreter::FrameScope scope(in, size_t(r.frameSize > 0 ? r.frameSize : 1));
  Value* frame = scope.values();
  const ParamPass* pass = r.passes.data();
  const size_t given = args.size();
  // passes runs in step with signature.params, and pass->slot says where in the frame each
  // parameter lives.
  for (size_t i = 0, n = r.passes.size(); i < n; ++i, ++pass) {
    Value& slot = frame[pass->slot];
    const Signature::Param& p = r.signature.params[i];
    if (i >= given) {
      slot = Convert::coerce(p.type, p.defaultValue);
      continue;
    }
    const Expr& arg = *args[i];
    try {
      switch (pass->mode) {
        case ParamPass::Mode::Integer:
          slot.setInt(Convert::wrap(arg.evalInt(in), static_cast<IntSize>(pass->intSize)));
          break;
        case ParamPass::Mode::Ordinal: slot.setInt(arg.evalInt(in)); break;
        case ParamPass::Mode::Real: slot.setDouble(arg.evalReal(in)); break;
        case ParamPass::Mode::Boolean: slot.setBool(arg.evalBool(in)); break;
        case ParamPass::Mode::Converted: slot = Convert::coerce(p.type, arg.eval(in)); break;
        case ParamPass::Mode::Reference: {
          const LRef target = arg.ref(in);
          // A reference slot holds a pointer to the dereferenced target together with its owner.
          slot = Value::makeRef(&target.value->deref(), target.owner);
          break;
        }
      }
    } catch (ScriptException& e) {
      // Errors from evaluating a reference argument are rethrown without adding the argument's
      // position.
      if (pass->mode != ParamPass::Mode::Reference) in.annotate(e, arg.pos);
      throw;
    }
  }
  // Locals are reset on every call, to zero, false or the type's default, so a frame slot never
  // starts with a value from an earlier call.
  for (const auto& [index, slotType] : r.localSlots) {
    Value& slot = frame[size_t(index)];
    switch (slotType->kind) {
      case TypeKind::Integer: slot.setInt(0); break;
      case TypeKind::Double: slot.setDouble(0.0); break;
      case TypeKind::Boolean: slot.setBool(false); break;
      default: slot = slotType->defaultValue(); break;
    }
  }
  in.run(r, frame);
  // read runs while the frame still exists; the scope releases it on return.
  return read(frame);
}

Value CallExpr::eval(Interpreter& in) const {
  const int slot = routine->resultSlot;
  // The result is moved out of the slot, since the frame is discarded right after; a routine
  // without a result slot gives an empty Value.
  return call(in, [slot](Value* frame) { return slot >= 0 ? std::move(frame[slot]) : Value(); });
}

qint64 CallExpr::evalInt(Interpreter& in) const {
  const int slot = routine->resultSlot;
  // Without a result slot there is nothing to read, so the call goes through the generic
  // Expr::evalInt.
  if (slot < 0) return Expr::evalInt(in);
  return call(in, [slot](Value* frame) {
    const Value& v = frame[slot];
    // If the result is already an integer it is returned directly; otherwise it goes through
    // Convert::toInt.
    return v.isInt() ? v.asInt() : Convert::toInt(v);
  });
}

double CallExpr::evalReal(Interpreter& in) const {
  const int slot = routine->resultSlot;
  if (slot < 0) return Expr::evalReal(in);
  return call(in, [slot](Value* frame) {
    const Value& v = frame[slot];
    return v.isDouble() ? v.asDouble() : Convert::toDouble(v);
  });
}

bool CallExpr::evalBool(Interpreter& in) const {
  const int slot = routine->resultSlot;
  if (slot < 0) return Expr::evalBool(in);
  return call(in, [slot](Value* frame) {
    const Value& v = frame[slot];
    return v.isBool() ? v.asBool() : Convert::toBool(v);
  });
}

Value NativeCallExpr::eval(Interpreter& in) const {
  return callNative(in, function->signature, function->call, args, nullptr, nullptr, pos);
}

Object* MemberExpr::target(Interpreter& in, Value& holder) const {
  // holder keeps the evaluated value alive while the returned raw pointer is in use; deref looks
  // through a reference to the object value.
  holder = object->eval(in);
  const Value& v = holder.deref();
  if (!v.isObject())
    in.raise(QStringLiteral("EInvalidCast"),
             QStringLiteral("Object expected for member %1, got %2").arg(name, Value::kindName(v.kind())), pos);
  return v.object();
}

const ClassInfo::Member* MemberExpr::member(Interpreter& in, Object* o) const {
  // A freed object raises here, before any lookup, so a cached member is never used on a freed
  // object.
  if (o->isDestroyed())
    in.raise(QStringLiteral("EAccessViolation"),
             QStringLiteral("Access violation: %1 used after the object was freed").arg(name), pos);
  const ClassInfo* cls = o->classInfo();
  // The cache is keyed by the runtime class. For example, if the expression runs on a TA, then a
  // TB, then a TB again, the member is looked up and its signature resolved twice, and the third
  // run uses the cache.
  if (cls != cachedClass_) {
    const ClassInfo::Member* m = cls->findMember(name);
    if (!m)
      in.raise(QStringLiteral("EScriptError"), QStringLiteral("%1 has no member named %2").arg(cls->name(), name), pos);
    in.registry().resolve(m->signature);
    cachedClass_ = cls;
    cachedMember_ = m;
  }
  return cachedMember_;
}

Value MemberExpr::eval(Interpreter& in) const {
  Value holder;
  Object* o = target(in, holder);
  if (!o) {
    // Free on nil does nothing, as in the compiled language
    if (name.compare(QLatin1String("Free"), Qt::CaseInsensitive) == 0) return Value();
    nilAccess(in, name, pos);
  }
  // Free on an already freed object also does nothing. This check must come before member(), which
  // would raise for the freed object.
  if (o->isDestroyed() && name.compare(QLatin1String("Free"), Qt::CaseInsensitive) == 0) return Value();
  const ClassInfo::Member* m = member(in, o);
  return callNative(in, m->signature, m->call, args, o, o->classInfo(), pos);
}

void MemberExpr::assign(Interpreter& in, Value value) const {
  Value holder;
  Object* o = target(in, holder);
  if (!o) nilAccess(in, name, pos);
  const ClassInfo::Member* m = member(in, o);
  // Only a property with a setter can be assigned; methods and read-only properties raise.
  if (m->kind != ClassInfo::Member::Kind::Property || !m->setter)
    in.raise(QStringLiteral("EScriptError"), QStringLiteral("%1 cannot be assigned").arg(name), pos);
  callSetter(in, *m, args, o, std::move(value), pos);
}

Value ConstructorExpr::eval(Interpreter& in) const {
  return callNative(in, constructor->signature, constructor->call, args, nullptr, cls, pos);
}

Value DynamicIndexExpr::eval(Interpreter& in) const {
  const Value holder = base->eval(in);
  const Value& v = holder.deref();
  if (v.isObject()) {
    Object* o = v.object();
    // An object base takes any number of indexes, all passed to its default property.
    if (!o) nilAccess(in, QStringLiteral("[]"), pos);
    const ClassInfo::Member* m = o->classInfo()->defaultProperty();
    if (!m)
      in.raise(QStringLiteral("EScriptError"), QStringLiteral("%1 has no default property").arg(o->classInfo()->name()),
               pos);
    in.registry().resolve(m->signature);
    return callNative(in, m->signature, m->call, indexes, o, o->classInfo(), pos);
  }
  if (indexes.size() != 1) in.raise(QStringLiteral("EScriptError"), QStringLiteral("One index expected"), pos);
  const qint64 i = Convert::toOrdinal(indexes[0]->eval(in));
  if (v.isString() || v.isChar()) {
    const QString s = Convert::toString(v);
    // Strings are 1-based. For example, 'abc'[3] gives 'c', while 'abc'[0] or 'abc'[4] raises
    // ERangeError.
    if (i < 1 || i > s.size()) in.raise(QStringLiteral("ERangeError"), QStringLiteral("Range check error"), pos);
    return Value::fromChar(s.at(i - 1).unicode());
  }
  if (v.kind() == ValueKind::Array && v.list()) {
    // Array indexes are shifted by the array's low bound. With low 5, index 7 reads item 2, and
    // index 4 gives k = -1, a range error.
    const qint64 k = i - v.list()->low;
    if (k < 0 || k >= qint64(v.list()->items.size()))
      in.raise(QStringLiteral("ERangeError"), QStringLiteral("Range check error"), pos);
    return v.list()->items[size_t(k)];
  }
  in.raise(QStringLiteral("EVariantError"),
           QStringLiteral("Value of type %1 cannot be indexed").arg(Value::kindName(v.kind())), pos);
}

void DynamicIndexExpr::assign(Interpreter& in, Value value) const {
  // Without a variable behind the base, the only assignable target is an object's default property
  // with a setter; a character or array item would have nowhere to be stored.
  if (!base->isAddressable()) {
    const Value holder = base->eval(in);
    const Value& v = holder.deref();
    if (v.isObject() && v.object()) {
      const ClassInfo::Member* m = v.object()->classInfo()->defaultProperty();
      if (m && m->setter) {
        in.registry().resolve(m->signature);
        callSetter(in, *m, indexes, v.object(), std::move(value), pos);
        return;
      }
    }
    in.raise(QStringLiteral("EScriptError"), QStringLiteral("Left side cannot be assigned to"), pos);
  }
  // With a variable as the base, v is that variable's own value, so the string edit and the array
  // store below change it in place.
  const LRef r = base->ref(in);
  Value& v = r.value->deref();
  if (v.isObject() && v.object()) {
    const ClassInfo::Member* m = v.object()->classInfo()->defaultProperty();
    if (!m || !m->setter)
      in.raise(QStringLiteral("EScriptError"), QStringLiteral("Left side cannot be assigned to"), pos);
    in.registry().resolve(m->signature);
    callSetter(in, *m, indexes, v.object(), std::move(value), pos);
    return;
  }
  const qint64 i = Convert::toOrdinal(indexes[0]->eval(in));
  if (v.isString()) {
    if (i < 1 || i > v.asString().size())
      in.raise(QStringLiteral("ERangeError"), QStringLiteral("Range check error"), pos);
    // The value is converted to a single character, which replaces position i of the string, with
    // the same 1-based range as reading.
    const QChar c(Convert::toChar(value));
    v.editString([&](QString& s) { s[i - 1] = c; });
    return;
  }
  if (v.kind() == ValueKind::Array && v.list()) {
    const qint64 k = i - v.list()->low;
    if (k < 0 || k >= qint64(v.list()->items.size()))
      in.raise(QStringLiteral("ERangeError"), QStringLiteral("Range check error"), pos);
    // The stored value goes through Convert::unshared before it replaces the item at the
    // low-bound-adjusted index.
    v.list()->items[size_t(k)] = Convert::unshared(std::move(value));
    return;
  }
  in.raise(QStringLiteral("EVariantError"),
           QStringLiteral("Value of type %1 cannot be indexed").arg(Value::kindName(v.kind())), pos);
}

}  // namespace vd::script
