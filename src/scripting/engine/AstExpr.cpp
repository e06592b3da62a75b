/*
 * Evaluates the expression nodes of the syntax tree against the interpreter's frames. Every node
 * has a general eval that builds a Value. Nodes whose yields kind is known also answer evalInt,
 * evalReal or evalBool directly; the Expr versions of these evaluate the Value and then convert
 * it. Variables, array items and record fields return an LRef through ref, so assignments, var
 * parameters and with can write in place. Host variables, string characters and host record fields
 * override assign instead. ScriptExceptions from conversions and operators get the node's pos
 * through annotate before they are rethrown, so errors point at the expression or operator.
 */
#include "scripting/engine/AstExpr.h"

#include "scripting/engine/AstTyped.h"
#include "scripting/engine/ClassInfo.h"
#include "scripting/engine/Convert.h"
#include "scripting/engine/HostEntries.h"
#include "scripting/engine/Interpreter.h"
#include "scripting/engine/Limits.h"
#include "scripting/engine/Object.h"
#include "scripting/engine/ScriptException.h"
#include "scripting/engine/TypeInfo.h"
#include "scripting/engine/ValueList.h"

#include <cmath>

namespace vd::script {

namespace {

// Never returns, so the index checks below need no path that continues after it.
[[noreturn]] void rangeError(Interpreter& in, SourcePos pos) {
  in.raise(QStringLiteral("ERangeError"), QStringLiteral("Range check error"), pos);
}

}  // namespace

Expr::~Expr() = default;
Stmt::~Stmt() = default;

// Fallback for nodes without a typed path: it builds the whole Value and converts only when the
// Value is not already an integer, so an Integer result skips Convert.
qint64 Expr::evalInt(Interpreter& in) const {
  const Value v = eval(in);
  return v.isInt() ? v.asInt() : Convert::toInt(v);
}

double Expr::evalReal(Interpreter& in) const {
  const Value v = eval(in);
  return v.isDouble() ? v.asDouble() : Convert::toDouble(v);
}

bool Expr::evalBool(Interpreter& in) const {
  const Value v = eval(in);
  return v.isBool() ? v.asBool() : Convert::toBool(v);
}

// Integer and Enum types share the Integer representation. Strings, records and every other kind
// give Empty, so no typed path is assumed for them.
ValueKind storedKind(const TypeInfo* t) {
  switch (t->kind) {
    case TypeKind::Integer:
    case TypeKind::Enum: return ValueKind::Integer;
    case TypeKind::Double: return ValueKind::Double;
    case TypeKind::Boolean: return ValueKind::Boolean;
    default: return ValueKind::Empty;
  }
}

namespace {

// Gives the kind of a constant for use as yields: only the three scalar kinds qualify, and any
// other value reports Empty.
ValueKind scalarKind(const Value& v) {
  switch (v.kind()) {
    case ValueKind::Integer:
    case ValueKind::Double:
    case ValueKind::Boolean: return v.kind();
    default: return ValueKind::Empty;
  }
}

// intOf, realOf and boolOf back the typed accessors below. Each returns the value directly when it
// already holds the wanted kind, and otherwise converts it as an assignment would.
inline qint64 intOf(const Value& v) { return v.isInt() ? v.asInt() : Convert::toInt(v); }

// An integer is widened directly rather than through Convert, so 3 becomes 3.0 without a
// conversion call.
inline double realOf(const Value& v) {
  if (v.isDouble()) return v.asDouble();
  return v.isInt() ? double(v.asInt()) : Convert::toDouble(v);
}

inline bool boolOf(const Value& v) { return v.isBool() ? v.asBool() : Convert::toBool(v); }

}  // namespace

// yields comes from the literal's own kind, so a constant 5 answers evalInt without building a
// Value.
ConstExpr::ConstExpr(SourcePos pos, const TypeInfo* type, Value value) : Expr(pos, type), value(std::move(value)) {
  yields = scalarKind(this->value);
}

qint64 ConstExpr::evalInt(Interpreter&) const { return intOf(value); }

double ConstExpr::evalReal(Interpreter&) const { return realOf(value); }

bool ConstExpr::evalBool(Interpreter&) const { return boolOf(value); }

// yields relies on every store converting to the declared type, so the slot of a Double variable
// always holds a double.
VarExpr::VarExpr(SourcePos pos, const TypeInfo* type, int level, int slot) : Expr(pos, type), level(level), slot(slot) {
  yields = storedKind(type);
}

// display[level] selects the frame and slot the variable in it; the slot is read in place without
// copying a Value.
qint64 VarExpr::evalInt(Interpreter& in) const { return intOf(in.display[level][slot]); }

double VarExpr::evalReal(Interpreter& in) const { return realOf(in.display[level][slot]); }

bool VarExpr::evalBool(Interpreter& in) const { return boolOf(in.display[level][slot]); }

// The slot holds a reference, and refTarget follows it to the variable, item or field it
// designates.
qint64 RefVarExpr::evalInt(Interpreter& in) const { return intOf(*in.display[level][slot].refTarget()); }

double RefVarExpr::evalReal(Interpreter& in) const { return realOf(*in.display[level][slot].refTarget()); }

bool RefVarExpr::evalBool(Interpreter& in) const { return boolOf(*in.display[level][slot].refTarget()); }

// Reached only for nodes that have no address; it raises EScriptError at the expression instead of
// returning an address.
LRef Expr::ref(Interpreter& in) const {
  in.raise(QStringLiteral("EScriptError"), QStringLiteral("Variable required"), pos);
}

// The default assignment goes through ref, so a node without an address and without its own assign
// raises the same Variable required error.
void Expr::assign(Interpreter& in, Value value) const {
  LRef r = ref(in);
  *r.value = std::move(value);
}

Value VarExpr::eval(Interpreter& in) const { return in.display[level][slot]; }

// owner stays null for a frame slot, unlike items and fields, which pass their list as owner.
LRef VarExpr::ref(Interpreter& in) const { return LRef{&in.display[level][slot], nullptr}; }

Value RefVarExpr::eval(Interpreter& in) const { return *in.display[level][slot].refTarget(); }

// Passes on both the target address and the owner stored with the reference, so a var parameter
// bound to an array item still holds that array's list.
LRef RefVarExpr::ref(Interpreter& in) const {
  const Value& r = in.display[level][slot];
  return LRef{r.refTarget(), r.refOwner()};
}

// Reads through the host getter and coerces the result to the declared type; host errors are
// rethrown with this node's position.
Value HostVarExpr::eval(Interpreter& in) const {
  try {
    return Convert::coerce(type, variable->get());
  } catch (ScriptException& e) {
    in.annotate(e, pos);
    throw;
  }
}

// Assignable only when the host variable has a setter.
bool HostVarExpr::isAssignable() const { return bool(variable->set); }

void HostVarExpr::assign(Interpreter& in, Value value) const {
  try {
    variable->set(value);
  } catch (ScriptException& e) {
    in.annotate(e, pos);
    throw;
  }
}

// Resolves an item address for both eval and ref. deref follows a reference, the index becomes an
// ordinal, and the offset depends on the array type. A value that is not an array, an array with
// no list (as SetLength to 0 leaves it), and an offset outside 0..size-1 all raise ERangeError.
// The index is evaluated before any of these checks.
Value* IndexExpr::item(Interpreter& in, const Value& array) const {
  const Value& a = array.deref();
  const Value i = index->eval(in);
  const qint64 n = Convert::toOrdinal(i);
  ValueList* list = a.kind() == ValueKind::Array ? a.list() : nullptr;
  if (!list) rangeError(in, pos);
  // A static array subtracts its low bound and an open array counts from 0. Example: with low 1,
  // index 3 gives k = 2; in an open array, index 3 gives k = 3.
  const qint64 k = base->type->kind == TypeKind::OpenArray ? n : n - list->low;
  if (k < 0 || k >= qint64(list->items.size())) rangeError(in, pos);
  return &list->items[size_t(k)];
}

// With an addressable base, the item is read through the base's address instead of from an
// evaluated base Value.
Value IndexExpr::eval(Interpreter& in) const {
  if (base->isAddressable()) {
    const LRef r = base->ref(in);
    return *item(in, *r.value);
  }
  // array stays a local so the list it holds lives while item returns a pointer into it.
  const Value array = base->eval(in);
  return *item(in, array);
}

// The array's list becomes the LRef owner, which holds it while the item address is in use.
LRef IndexExpr::ref(Interpreter& in) const {
  const LRef r = base->ref(in);
  Value* v = item(in, *r.value);
  return LRef{v, r.value->deref().list()};
}

// Strings count from 1. A single Char counts as a string of length one, so only index 1 is allowed
// for it. Example: 'abc'[2] gives the Char 'b', while index 0 or 4 raises ERangeError.
Value StringIndexExpr::eval(Interpreter& in) const {
  const Value s = base->eval(in);
  const qint64 i = Convert::toInt(index->eval(in));
  const Value& str = s.deref();
  if (str.isChar()) {
    if (i != 1) rangeError(in, pos);
    return str;
  }
  const QString& text = str.asString();
  if (i < 1 || i > text.size()) rangeError(in, pos);
  return Value::fromChar(text.at(i - 1).unicode());
}

// The index is evaluated before the address of the target is taken. A target that is not a string,
// such as a Char, is first made a string in place so that one of its characters can be replaced,
// and the range is checked against the resulting length.
void StringIndexExpr::assign(Interpreter& in, Value value) const {
  const qint64 i = Convert::toInt(index->eval(in));
  const LRef r = base->ref(in);
  Value& target = r.value->deref();
  if (!target.isString()) target = Value::fromString(Convert::toString(target));
  if (i < 1 || i > target.asString().size()) rangeError(in, pos);
  const QChar c(Convert::toChar(value));
  target.editString([&](QString& text) { text[i - 1] = c; });
}

// Records are stored as ValueLists, and field is the position of the item in that list.
Value FieldExpr::eval(Interpreter& in) const {
  if (base->isAddressable()) {
    const LRef r = base->ref(in);
    return r.value->deref().list()->items[size_t(field)];
  }
  const Value record = base->eval(in);
  return record.deref().list()->items[size_t(field)];
}

// A field is assignable when its record has an address, or when a chain of FieldExprs ends in an
// assignable host variable; assign then writes the whole record back.
bool FieldExpr::isAssignable() const {
  if (base->isAddressable()) return true;
  if (dynamic_cast<const HostVarExpr*>(base.get())) return base->isAssignable();
  const auto* outer = dynamic_cast<const FieldExpr*>(base.get());
  return outer && outer->isAssignable();
}

// A record without an address is evaluated, passed through Convert::unshared, changed and handed
// to base->assign. For a nested field this repeats up the chain until the host setter receives the
// outer record.
void FieldExpr::assign(Interpreter& in, Value value) const {
  if (base->isAddressable()) {
    Expr::assign(in, std::move(value));
    return;
  }
  Value record = Convert::unshared(base->eval(in));
  record.deref().list()->items[size_t(field)] = std::move(value);
  base->assign(in, std::move(record));
}

// The record's list is the owner, as with array items.
LRef FieldExpr::ref(Interpreter& in) const {
  const LRef r = base->ref(in);
  ValueList* list = r.value->deref().list();
  return LRef{&list->items[size_t(field)], list};
}

// yields is set only for cases the typed paths handle: any operator on an Integer, Negate or Plus
// on a Double, and Not on a Boolean. Not on a Double leaves it Empty.
UnaryExpr::UnaryExpr(SourcePos pos, const TypeInfo* type, UnaryOp op, ExprPtr operand)
    : Expr(pos, type), op(op), operand(std::move(operand)) {
  const ValueKind k = this->operand->yields;
  if (k == ValueKind::Integer || (k == ValueKind::Double && op != UnaryOp::Not) ||
      (k == ValueKind::Boolean && op == UnaryOp::Not))
    yields = k;
}

// The typed path runs only for an Integer operand. Negate goes through subInt, so Operators deals
// with overflow, and Not is the bitwise complement, so not 0 gives -1.
qint64 UnaryExpr::evalInt(Interpreter& in) const {
  if (operand->yields != ValueKind::Integer) return Expr::evalInt(in);
  const qint64 v = operand->evalInt(in);
  switch (op) {
    case UnaryOp::Negate: return Operators::subInt(0, v);
    case UnaryOp::Plus: return v;
    case UnaryOp::Not: return ~v;
  }
  return v;
}

// An Integer result is computed as an integer and then widened. A Double operand is negated, or
// passed through unchanged for Plus.
double UnaryExpr::evalReal(Interpreter& in) const {
  if (yields == ValueKind::Integer) return double(evalInt(in));
  if (yields != ValueKind::Double) return Expr::evalReal(in);
  const double v = operand->evalReal(in);
  return op == UnaryOp::Negate ? -v : v;
}

// yields is Boolean only for Not on a Boolean operand, so negating is the only case.
bool UnaryExpr::evalBool(Interpreter& in) const {
  if (yields == ValueKind::Boolean) return !operand->evalBool(in);
  return Expr::evalBool(in);
}

// The two commonest operators are checked on the runtime kind first; Operators::unary handles
// every other case and its errors are placed at the node.
Value UnaryExpr::eval(Interpreter& in) const {
  Value v = operand->eval(in);
  if (op == UnaryOp::Negate && v.isInt()) return Value::fromInt(Operators::subInt(0, v.asInt()));
  if (op == UnaryOp::Not && v.isBool()) return Value::fromBool(!v.asBool());
  try {
    return Operators::unary(op, v);
  } catch (ScriptException& e) {
    in.annotate(e, pos);
    throw;
  }
}

namespace {

// Integers and booleans take a short way; the rest goes through Operators.
Q_ALWAYS_INLINE Value applyBinary(Interpreter& in, BinaryOp op, const Value& a, const Value& b, SourcePos pos) {
  // Only Add, Sub, Mul and the comparisons take the integer shortcut. Division, Mod, shifts and
  // mixed operands such as 1 + 2.5 fall through to Operators::binary.
  if (a.isInt() && b.isInt()) {
    const qint64 x = a.asInt();
    const qint64 y = b.asInt();
    switch (op) {
      case BinaryOp::Add: return Value::fromInt(Operators::addInt(x, y));
      case BinaryOp::Sub: return Value::fromInt(Operators::subInt(x, y));
      case BinaryOp::Mul: return Value::fromInt(Operators::mulInt(x, y));
      case BinaryOp::Equal: return Value::fromBool(x == y);
      case BinaryOp::NotEqual: return Value::fromBool(x != y);
      case BinaryOp::Less: return Value::fromBool(x < y);
      case BinaryOp::Greater: return Value::fromBool(x > y);
      case BinaryOp::LessEqual: return Value::fromBool(x <= y);
      case BinaryOp::GreaterEqual: return Value::fromBool(x >= y);
      default: break;
    }
  } else if (a.isBool() && b.isBool()) {
    switch (op) {
      case BinaryOp::And: return Value::fromBool(a.asBool() && b.asBool());
      case BinaryOp::Or: return Value::fromBool(a.asBool() || b.asBool());
      default: break;
    }
  }
  try {
    return Operators::binary(op, a, b);
  } catch (ScriptException& e) {
    in.annotate(e, pos);
    throw;
  }
}

}  // namespace

// Left is evaluated before right, and both are always evaluated.
Value BinaryExpr::eval(Interpreter& in) const {
  const Value a = left->eval(in);
  const Value b = right->eval(in);
  return applyBinary(in, op, a, b, pos);
}

// Gives ChainExpr::combine the same shortcuts and error placement as BinaryExpr.
Value BinaryExpr::apply(Interpreter& in, BinaryOp op, const Value& a, const Value& b, SourcePos pos) {
  return applyBinary(in, op, a, b, pos);
}

// A chain is constant only when its first operand and every linked operand are constant.
bool ChainExpr::isConstant() const {
  if (!first->isConstant()) return false;
  for (const Link& link : links) {
    if (!link.operand->isConstant()) return false;
  }
  return true;
}

namespace {

// Operators that BinaryOp allows to keep an integer chain typed; comparisons and any operator not
// listed return false.
bool isIntOperator(BinaryOp op) {
  switch (op) {
    case BinaryOp::Add:
    case BinaryOp::Sub:
    case BinaryOp::Mul:
    case BinaryOp::IntDiv:
    case BinaryOp::Mod:
    case BinaryOp::And:
    case BinaryOp::Or:
    case BinaryOp::Xor:
    case BinaryOp::Shl:
    case BinaryOp::Shr: return true;
    default: return false;
  }
}

}  // namespace

// Must run after links is filled. It returns at the first operand of another kind or the first
// operator outside the allowed set, leaving yields Empty. Example: i + j - k over Integers sets
// Integer, while i + x with x a Double returns early.
void ChainExpr::settleKind() {
  const ValueKind k = first->yields;
  if (k != ValueKind::Integer && k != ValueKind::Boolean) return;
  for (const Link& link : links) {
    if (link.operand->yields != k) return;
    const bool ok = k == ValueKind::Integer
                        ? isIntOperator(link.op)
                        : link.op == BinaryOp::And || link.op == BinaryOp::Or || link.op == BinaryOp::Xor;
    if (!ok) return;
  }
  yields = k;
}

// Folds from the left through intOperation, each step placed at its operator's pos: 10 - 3 - 2
// computes (10 - 3) - 2 = 5.
qint64 ChainExpr::evalInt(Interpreter& in) const {
  if (yields != ValueKind::Integer) return Expr::evalInt(in);
  qint64 acc = first->evalInt(in);
  for (const Link& link : links) acc = intOperation(in, link.op, acc, link.operand->evalInt(in), link.pos);
  return acc;
}

// Every operand is evaluated even once the result is decided. An operator other than And or Or is
// taken as Xor (acc != b).
bool ChainExpr::evalBool(Interpreter& in) const {
  if (yields != ValueKind::Boolean) return Expr::evalBool(in);
  bool acc = first->evalBool(in);
  for (const Link& link : links) {
    const bool b = link.operand->evalBool(in);
    acc = link.op == BinaryOp::And ? acc && b : link.op == BinaryOp::Or ? acc || b : acc != b;
  }
  return acc;
}

// Without a settled kind the chain folds Values through combine, which may append to acc in place.
Value ChainExpr::eval(Interpreter& in) const {
  if (yields == ValueKind::Integer) return Value::fromInt(evalInt(in));
  if (yields == ValueKind::Boolean) return Value::fromBool(evalBool(in));
  Value acc = first->eval(in);
  for (const Link& link : links) combine(in, link.op, acc, link.operand->eval(in), link.pos);
  return acc;
}

// When acc is a string and b is text, Limits::checkText gets the new length and the added count
// before acc is changed in place. Example: 10 characters plus a 3-character string checks 13 and
// 3. Every other pair goes through BinaryExpr::apply with the original b.
void ChainExpr::combine(Interpreter& in, BinaryOp op, Value& acc, const Value& b, SourcePos pos) {
  const Value& x = b.deref();
  if (op == BinaryOp::Add && acc.isString() && x.isText()) {
    const qsizetype added = x.isString() ? x.asString().size() : 1;
    try {
      Limits::checkText(qint64(acc.asString().size()) + added, added);
    } catch (ScriptException& e) {
      in.annotate(e, pos);
      throw;
    }
    acc.editString([&](QString& text) {
      if (x.isString())
        text.append(x.asString());
      else
        text.append(QChar(x.asChar()));
    });
    return;
  }
  acc = BinaryExpr::apply(in, op, acc, b, pos);
}

// A Char counts by its code and an Integer by itself; anything else goes through toOrdinal.
// Ordinals outside 0..Capacity-1 are simply not members and raise no error. Bit n lives in word n
// >> 6 at position n & 63, so 70 is bit 6 of word 1.
Value InConstSetExpr::eval(Interpreter& in) const {
  const Value v = element->eval(in);
  qint64 n = 0;
  if (v.isChar())
    n = v.asChar();
  else if (v.isInt())
    n = v.asInt();
  else
    n = Convert::toOrdinal(v);
  const bool member = n >= 0 && n < SetData::Capacity && (set.bits[n >> 6] >> (n & 63)) & 1;
  return Value::fromBool(member);
}

bool SetConstructorExpr::isConstant() const {
  for (const Element& e : elements) {
    if (!e.low->isConstant() || (e.high && !e.high->isConstant())) return false;
  }
  return true;
}

// An empty constructor gives a set with no SetData. Otherwise each element's bounds are turned
// into ordinals, a range with high below low adds nothing, and any value outside 0..Capacity-1
// raises ERangeError at the first such value.
Value SetConstructorExpr::eval(Interpreter& in) const {
  if (elements.empty()) return Value::fromSet(nullptr);
  auto* set = new SetData;
  Value result = Value::fromSet(set);
  for (const Element& e : elements) {
    const qint64 low = Convert::toOrdinal(e.low->eval(in));
    const qint64 high = e.high ? Convert::toOrdinal(e.high->eval(in)) : low;
    for (qint64 i = low; i <= high; ++i) {
      if (i < 0 || i >= SetData::Capacity)
        in.raise(QStringLiteral("ERangeError"), QStringLiteral("Set element out of range 0..255"), pos);
      set->insert(i);
    }
  }
  return result;
}

// Each element is coerced to the array's element type, so [1, 2.5] for an array of Double stores
// two doubles.
Value ArrayConstructorExpr::eval(Interpreter& in) const {
  auto* list = new ValueList(qsizetype(elements.size()), false);
  Value result = Value::fromList(ValueKind::Array, list);
  for (size_t i = 0; i < elements.size(); ++i) list->items[i] = Convert::coerce(type->element, elements[i]->eval(in));
  return result;
}

// For Integer and Enum targets, a double is truncated toward zero and then wrapped to intSize, and
// an object yields its address as an integer. Char and Boolean go through the ordinal, so
// Boolean(2) is true. A class cast checks inheritance only for a non-nil object, so casting nil
// succeeds, and a value that is not an object is coerced.
Value CastExpr::eval(Interpreter& in) const {
  Value v = operand->eval(in);
  const Value& x = v.deref();
  try {
    switch (type->kind) {
      case TypeKind::Integer:
      case TypeKind::Enum:
        if (x.isDouble()) return Value::fromInt(Convert::wrap(qint64(x.asDouble()), type->intSize));
        if (x.isObject()) return Value::fromInt(qint64(reinterpret_cast<quintptr>(x.object())));
        return Value::fromInt(Convert::wrap(Convert::toOrdinal(x), type->intSize));
      case TypeKind::Char: return Value::fromChar(char16_t(Convert::toOrdinal(x)));
      case TypeKind::Boolean: return Value::fromBool(Convert::toOrdinal(x) != 0);
      case TypeKind::Class: {
        if (!x.isObject()) return Convert::coerce(type, x);
        Object* o = x.object();
        if (o && !o->classInfo()->inheritsFrom(type->classInfo))
          in.raise(QStringLiteral("EInvalidCast"), QStringLiteral("Invalid class typecast"), pos);
        return x;
      }
      default: return Convert::coerce(type, x);
    }
  } catch (ScriptException& e) {
    in.annotate(e, pos);
    throw;
  }
}

// nil and values that are not objects give false rather than an error.
Value IsExpr::eval(Interpreter& in) const {
  const Value v = operand->eval(in);
  const Value& x = v.deref();
  return Value::fromBool(x.isObject() && x.object() && x.object()->classInfo()->inheritsFrom(cls));
}

// Succ and Pred convert back to the result type through fromOrdinal. Length counts the characters
// of a string, gives 1 for a Char, counts the items of an array (0 with no list), gives 0 for
// Empty, and otherwise counts the characters of the value's string form.
Value BuiltinExpr::eval(Interpreter& in) const {
  const Value v = operand->eval(in);
  const Value& x = v.deref();
  try {
    switch (kind) {
      case Kind::Ord: return Value::fromInt(Convert::toOrdinal(x));
      case Kind::Succ: return Convert::fromOrdinal(type, Convert::toOrdinal(x) + 1);
      case Kind::Pred: return Convert::fromOrdinal(type, Convert::toOrdinal(x) - 1);
      case Kind::Length:
        if (x.isString()) return Value::fromInt(x.asString().size());
        if (x.isChar()) return Value::fromInt(1);
        if (x.kind() == ValueKind::Array) return Value::fromInt(x.list() ? qint64(x.list()->items.size()) : 0);
        if (x.isEmpty()) return Value::fromInt(0);
        return Value::fromInt(Convert::toString(x).size());
      case Kind::Abs:
        // Negation uses subInt, so the most negative integer is left to its overflow handling.
        if (x.isInt()) return Value::fromInt(x.asInt() < 0 ? Operators::subInt(0, x.asInt()) : x.asInt());
        return Value::fromDouble(std::fabs(Convert::toDouble(x)));
      case Kind::Sqr:
        if (x.isInt()) return Value::fromInt(Operators::mulInt(x.asInt(), x.asInt()));
        return Value::fromDouble(Convert::toDouble(x) * Convert::toDouble(x));
      // An array with no list gives 0 and -1. A static array with low 5 and 3 items gives 5 and 7.
      // A string gives 1 and its length.
      case Kind::Low:
      case Kind::High:
        if (x.kind() == ValueKind::Array) {
          const ValueList* list = x.list();
          // an open array counts from 0, also when a var parameter refers to a static array
          const qint64 low = list && operand->type->kind != TypeKind::OpenArray ? list->low : 0;
          const qint64 size = list ? qint64(list->items.size()) : 0;
          return Value::fromInt(kind == Kind::Low ? low : low + size - 1);
        }
        if (x.isString()) return Value::fromInt(kind == Kind::Low ? 1 : x.asString().size());
        break;
    }
  } catch (ScriptException& e) {
    in.annotate(e, pos);
    throw;
  }
  // Reached only when Low or High gets neither an array nor a string; every other kind returns
  // inside the switch.
  in.raise(QStringLiteral("EInvalidCast"), QStringLiteral("Array or string expected"), pos);
}

}  // namespace vd::script
