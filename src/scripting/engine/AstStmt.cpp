/*
 * Executes statements. Each exec returns a Flow that tells the enclosing block or loop to go on,
 * break, continue or exit. Blocks and loops call tick before each statement or pass and check the
 * memory ceiling after it. Script errors travel as C++ ScriptExceptions and are annotated with the
 * statement they pass through. try/except pushes the exception it is handling onto the
 * interpreter's handling stack, where a bare raise finds it; simple statements run their work
 * inside placed.
 */
#include "scripting/engine/AstStmt.h"

#include "scripting/engine/ClassInfo.h"
#include "scripting/engine/Convert.h"
#include "scripting/engine/ExceptionObject.h"
#include "scripting/engine/HostRegistry.h"
#include "scripting/engine/Interpreter.h"
#include "scripting/engine/Limits.h"
#include "scripting/engine/MemoryMeter.h"
#include "scripting/engine/ScriptException.h"
#include "scripting/engine/ScriptUi.h"
#include "scripting/engine/TypeInfo.h"
#include "scripting/engine/ValueList.h"

#include <typeinfo>

namespace vd::script {

namespace {

// Slow path of truth, kept out of line: a non-boolean condition is converted by Convert::toBool,
// with errors placed at the condition.
Q_NEVER_INLINE bool convertedTruth(Interpreter& in, const Expr& condition) {
  const Value v = condition.eval(in);
  if (v.isBool()) return v.asBool();
  try {
    return Convert::toBool(v);
  } catch (ScriptException& e) {
    in.annotate(e, condition.pos);
    throw;
  }
}

// A condition known to yield Boolean skips building a Value.
inline bool truth(Interpreter& in, const Expr& condition) {
  if (condition.yields == ValueKind::Boolean) return condition.evalBool(in);
  return convertedTruth(in, condition);
}

// Records the overrun with MemoryMeter, then throws the out-of-memory error placed at the
// statement that left the memory behind.
[[noreturn]] Q_NEVER_INLINE void outOfMemoryAfter(Interpreter& in, const Stmt& last) {
  MemoryMeter::ranOut();
  ScriptException e = Limits::outOfMemoryError();
  in.annotateStatement(e, last.pos);
  throw e;
}

// What a statement left behind must fit under the memory ceiling of the run:
// library functions that make text do not ask for room first.
inline void checkMemory(Interpreter& in, const Stmt& last) {
  if (MemoryMeter::exceeded()) [[unlikely]]
    outOfMemoryAfter(in, last);
}

// Runs a simple statement; its errors are placed at it.
template <class F>
Flow placed(Interpreter& in, SourcePos pos, F&& body) {
  try {
    body();
  } catch (ScriptException& e) {
    in.annotateStatement(e, pos);
    throw;
  }
  return Flow::Normal;
}

// Keeps an exception on the handling stack while its handler runs.
struct Handling {
  Interpreter& in;
  // Pushing in the constructor and popping in the destructor keeps the stack balanced even when
  // the handler itself throws.
  Handling(Interpreter& in, ScriptException* e) : in(in) { in.handling().push_back(e); }
  ~Handling() { in.handling().pop_back(); }
};

}  // namespace

// statement records the position before each statement runs. A Flow other than Normal ends the
// block at once and goes up to the enclosing loop or routine. A std::bad_alloc is turned into the
// script's out-of-memory ScriptException, so script try blocks see it like any other error.
Flow BlockStmt::exec(Interpreter& in) const {
  for (const StmtPtr& s : statements) {
    in.tick();
    try {
      in.statement(s->pos);
      const Flow f = s->exec(in);
      checkMemory(in, *s);
      if (f != Flow::Normal) return f;
    } catch (ScriptException& e) {
      in.annotateStatement(e, s->pos);
      throw;
    } catch (const std::bad_alloc&) {
      ScriptException e = Limits::outOfMemoryError();
      in.annotateStatement(e, s->pos);
      throw e;
    }
  }
  return Flow::Normal;
}

// The value is coerced to the target's type first, because assign expects a value that is already
// converted.
Flow AssignStmt::exec(Interpreter& in) const {
  return placed(in, pos, [&] { target->assign(in, Convert::coerce(target->type, value->eval(in))); });
}

// The value is evaluated before the target's address is taken. A target that is not a string
// becomes one, and Limits::checkText checks the new total and the added count before the text
// grows in place.
Flow AppendStmt::exec(Interpreter& in) const {
  return placed(in, pos, [&] {
    const Value v = value->eval(in);
    const LRef r = target->ref(in);
    Value& t = r.value->deref();
    if (!t.isString()) t = Value::fromString(Convert::toString(t));
    const QString added = v.isString() ? v.asString() : v.isChar() ? QString(QChar(v.asChar())) : Convert::toString(v);
    Limits::checkText(qint64(t.asString().size()) + added.size(), added.size());
    t.editString([&](QString& text) { text.append(added); });
  });
}

Flow ExprStmt::exec(Interpreter& in) const {
  return placed(in, pos, [&] { expr->eval(in); });
}

// Only the body of the first true condition runs, and its Flow is returned so a break or exit
// inside reaches the enclosing loop or routine.
Flow IfStmt::exec(Interpreter& in) const {
  for (const Branch& b : branches) {
    if (truth(in, *b.condition)) return b.body->exec(in);
  }
  if (elseBranch) return elseBranch->exec(in);
  return Flow::Normal;
}

// In ordinal mode the selector's ordinal is compared against each label's precomputed bounds, so
// labels 1..3 match 2. Otherwise a single label is compared by equality and a range by compare at
// both ends. The first matching label in source order wins.
Flow CaseStmt::exec(Interpreter& in) const {
  const Value v = selector->eval(in);
  if (ordinal) {
    qint64 n = 0;
    try {
      n = Convert::toOrdinal(v);
    } catch (ScriptException& e) {
      in.annotate(e, selector->pos);
      throw;
    }
    for (const Branch& b : branches) {
      for (const Label& l : b.labels) {
        if (n >= l.lowOrdinal && n <= l.highOrdinal) return b.body->exec(in);
      }
    }
  } else {
    for (const Branch& b : branches) {
      for (const Label& l : b.labels) {
        if (l.high.isEmpty() ? Operators::equals(v, l.low)
                             : Operators::compare(v, l.low) >= 0 && Operators::compare(v, l.high) <= 0)
          return b.body->exec(in);
      }
    }
  }
  return elseBranch ? elseBranch->exec(in) : Flow::Normal;
}

// Both bounds are evaluated once, and an empty range runs nothing. The loop stops when k equals
// last instead of stepping past it, so k never steps beyond last; a bound at the qint64 limit does
// not overflow. The typeid test takes only a plain VarExpr, not a RefVarExpr, for the direct slot
// write. Other variables are reached through ref, taken again on each pass.
Flow ForStmt::exec(Interpreter& in) const {
  qint64 first = 0;
  qint64 last = 0;
  try {
    first = Convert::toOrdinal(start->eval(in));
    last = Convert::toOrdinal(finish->eval(in));
  } catch (ScriptException& e) {
    in.annotateStatement(e, pos);
    throw;
  }
  if (downto ? first < last : first > last) return Flow::Normal;
  const TypeInfo* t = variable->type;
  const bool plainInt = t->kind == TypeKind::Integer || t->kind == TypeKind::Enum;
  const auto* slotVar = typeid(*variable) == typeid(VarExpr) ? static_cast<const VarExpr*>(variable.get()) : nullptr;
  for (qint64 k = first;; k += downto ? -1 : 1) {
    Value* p = slotVar ? &in.display[slotVar->level][slotVar->slot] : variable->ref(in).value;
    if (plainInt)
      p->setInt(k);
    else
      *p = Convert::fromOrdinal(t, k);
    in.tick();
    const Flow f = body->exec(in);
    // Continue, like Normal, goes on to the next value; Exit is passed up to the routine.
    checkMemory(in, *body);
    if (f == Flow::Break) break;
    if (f == Flow::Exit) return f;
    if (k == last) break;
  }
  return Flow::Normal;
}

// Break ends only this loop, Exit is passed up, and Continue returns to the condition test.
Flow WhileStmt::exec(Interpreter& in) const {
  while (truth(in, *condition)) {
    in.tick();
    const Flow f = body->exec(in);
    checkMemory(in, *body);
    if (f == Flow::Break) break;
    if (f == Flow::Exit) return f;
  }
  return Flow::Normal;
}

// The body runs at least once, and the loop ends when the condition becomes true.
Flow RepeatStmt::exec(Interpreter& in) const {
  do {
    in.tick();
    const Flow f = body->exec(in);
    checkMemory(in, *body);
    if (f == Flow::Break) break;
    if (f == Flow::Exit) return f;
  } while (!truth(in, *condition));
  return Flow::Normal;
}

// A bare except catches everything. Otherwise the exception's object is matched against the
// handlers in order, and the first class it inherits from wins; a handler with a slot receives the
// object there first. An unmatched exception goes to the else branch, or is rethrown unchanged
// when there is none.
Flow TryExceptStmt::exec(Interpreter& in) const {
  try {
    return body->exec(in);
  } catch (ScriptException& e) {
    if (catchAll) {
      Handling h(in, &e);
      return catchAll->exec(in);
    }
    const Value object = in.exceptionObject(e);
    const ClassInfo* cls = object.object()->classInfo();
    for (const Handler& handler : handlers) {
      if (!cls->inheritsFrom(handler.cls)) continue;
      if (handler.slot >= 0) in.display[handler.level][handler.slot] = object;
      Handling h(in, &e);
      return handler.body->exec(in);
    }
    if (elseBranch) {
      Handling h(in, &e);
      return elseBranch->exec(in);
    }
    throw;
  }
}

// finallyBody runs on every way out of the body, and after a throw the original exception goes on.
// A Flow from finallyBody other than Normal overrides the body's: body Exit with a Normal finally
// returns Exit, while a finally that breaks returns Break.
Flow TryFinallyStmt::exec(Interpreter& in) const {
  Flow f = Flow::Normal;
  try {
    f = body->exec(in);
  } catch (...) {
    finallyBody->exec(in);
    throw;
  }
  const Flow g = finallyBody->exec(in);
  return g != Flow::Normal ? g : f;
}

// A bare raise rethrows a copy of the innermost exception being handled, and is an error outside a
// handler. Otherwise the value must be a non-nil object. Its class name becomes the exception
// type, and its message is used only when it is an ExceptionObject.
Flow RaiseStmt::exec(Interpreter& in) const {
  if (!exception) {
    if (in.handling().empty())
      in.raise(QStringLiteral("EScriptError"),
               QStringLiteral("Re-raising an exception only allowed in an exception handler"), pos);
    throw ScriptException(*in.handling().back());
  }
  const Value v = exception->eval(in);
  const Value& x = v.deref();
  if (!x.isObject() || !x.object())
    in.raise(QStringLiteral("EAccessViolation"), QStringLiteral("Access violation: raise of nil"), pos);
  auto* e = dynamic_cast<ExceptionObject*>(x.object());
  ScriptException thrown(x, x.object()->classInfo()->name(), e ? e->message : QString());
  thrown.setPosition(pos, in.routineName());
  throw thrown;
}

// Targets are bound into their slots, as references when byReference is set so field writes reach
// the original record, and as values otherwise. Clear empties every slot on any way out, including
// a throw, so no reference stays in a slot after the statement.
Flow WithStmt::exec(Interpreter& in) const {
  struct Clear {
    Interpreter& in;
    const std::vector<Target>& targets;
    ~Clear() {
      for (const Target& t : targets) in.display[t.level][t.slot] = Value();
    }
  } clear{in, targets};
  for (const Target& t : targets) {
    if (t.byReference) {
      const LRef r = t.expr->ref(in);
      in.display[t.level][t.slot] = Value::makeRef(&r.value->deref(), r.owner);
    } else {
      in.display[t.level][t.slot] = t.expr->eval(in);
    }
  }
  return body->exec(in);
}

// Stores the coerced value in result, then returns Exit, which every enclosing block and loop
// passes up.
Flow ExitStmt::exec(Interpreter& in) const {
  placed(in, pos, [&] { result->assign(in, Convert::coerce(result->type, value->eval(in))); });
  return Flow::Exit;
}

Flow IncDecStmt::exec(Interpreter& in) const {
  return placed(in, pos, [&] { step(in); });
}

// delta is amount or 1, negated for Dec. An addressable Integer variable holding an int is changed
// in place and wrapped to intSize. Other ordinals go through fromOrdinal, so Inc of the Char 'a'
// gives 'b'. A target without an address is read, stepped and written back through assign.
void IncDecStmt::step(Interpreter& in) const {
  qint64 delta = amount ? Convert::toInt(amount->eval(in)) : 1;
  if (!increment) delta = -delta;
  const TypeInfo* t = target->type;
  if (target->isAddressable()) {
    Value& v = target->ref(in).value->deref();
    if (v.isInt() && t->kind == TypeKind::Integer) {
      v.setInt(Convert::wrap(Operators::addInt(v.asInt(), delta), t->intSize));
      return;
    }
    // a Variant keeps the kind of ordinal it holds
    const TypeInfo* ordinalType = t->kind == TypeKind::Variant && v.isChar() ? in.registry().charType() : t;
    v = Convert::fromOrdinal(ordinalType, Convert::toOrdinal(v) + delta);
    return;
  }
  const Value v = target->eval(in);
  target->assign(in, Convert::coerce(t, Value::fromInt(Convert::toOrdinal(v) + delta)));
}

namespace {

// Builds a new list of lengths[dim] items. The first min(old size, n) items are copied from the
// old array and the rest get the element default, so [1, 2, 3] resized to 5 gives 1, 2, 3 and two
// defaults. With more dimensions, each dynamic-array item is resized in turn. A length of 0 or
// less gives an array with no list.
Value resized(const Value& current, const TypeInfo* arrayType, const std::vector<qint64>& lengths, size_t dim) {
  const qint64 n = lengths[dim];
  if (n <= 0) return Value::fromList(ValueKind::Array, nullptr);
  const ValueList* old = current.kind() == ValueKind::Array ? current.list() : nullptr;
  auto* list = new ValueList(qsizetype(n), false);
  Value result = Value::fromList(ValueKind::Array, list);
  const size_t keep = old ? qMin(old->items.size(), size_t(n)) : 0;
  for (size_t i = 0; i < size_t(n); ++i) {
    Value item = i < keep ? old->items[i] : arrayType->element->defaultValue();
    if (dim + 1 < lengths.size() && arrayType->element->kind == TypeKind::DynArray)
      item = resized(item, arrayType->element, lengths, dim + 1);
    list->items[i] = std::move(item);
  }
  return result;
}

}  // namespace

Flow SetLengthStmt::exec(Interpreter& in) const {
  return placed(in, pos, [&] { resize(in); });
}

// total is the product of the lengths, each clamped to 1..MaxArrayLength + 1 (so a zero or
// negative length counts as 1). It is checked after each dimension, before the target is touched.
void SetLengthStmt::resize(Interpreter& in) const {
  std::vector<qint64> n;
  qint64 total = 1;
  for (const ExprPtr& e : lengths) {
    n.push_back(Convert::toInt(e->eval(in)));
    total *= qMax<qint64>(1, qMin(n.back(), Limits::MaxArrayLength + 1));
    Limits::checkArray(total);
  }
  Value& v = target->ref(in).value->deref();
  // A string is truncated or padded with spaces, so 'ab' set to 4 gives 'ab  '. checkText gets the
  // new size and the growth, which is 0 when the string shrinks.
  if (target->type->kind == TypeKind::String || v.isString()) {
    const qint64 size = qMax<qint64>(0, n[0]);
    const qint64 current = v.asString().size();
    Limits::checkText(size, qMax<qint64>(0, size - current));
    v.editString([&](QString& s) {
      if (size < s.size())
        s.truncate(size);
      else
        s.append(QString(size - s.size(), QChar(u' ')));
    });
    return;
  }
  // a new list every time, so addresses taken into the old one stay valid
  v = resized(v, target->type, n, 0);
}

Flow WriteStmt::exec(Interpreter& in) const {
  return placed(in, pos, [&] { write(in); });
}

// With a target, only the first item is formatted, a boolean as TRUE or FALSE, and the text is
// assigned to the target instead of being written to the UI.
void WriteStmt::write(Interpreter& in) const {
  if (target) {
    const Item& item = items.front();
    const Value v = item.value->eval(in);
    const int width = item.width ? int(Convert::toInt(item.width->eval(in))) : -1;
    const int decimals = item.decimals ? int(Convert::toInt(item.decimals->eval(in))) : -1;
    QString text = Convert::writeText(v, item.value->type, width, decimals, in.formats());
    if (v.deref().isBool()) text = v.deref().asBool() ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
    target->assign(in, Convert::coerce(target->type, Value::fromString(text)));
    return;
  }
  // each item is written as soon as it is evaluated: a routine called by a
  // later item may write too, as in the compiled language
  for (size_t i = 0; i < items.size(); ++i) {
    const Item& item = items[i];
    const Value v = item.value->eval(in);
    const int width = item.width ? int(Convert::toInt(item.width->eval(in))) : -1;
    const int decimals = item.decimals ? int(Convert::toInt(item.decimals->eval(in))) : -1;
    QString text;
    try {
      text = Convert::writeText(v, item.value->type, width, decimals, in.formats());
    } catch (ScriptException& e) {
      in.annotate(e, item.value->pos);
      throw;
    }
    if (newLine && i + 1 == items.size()) text += QLatin1Char('\n');
    in.ui().write(text);
  }
  // A newLine statement with no items still writes a line break.
  if (newLine && items.empty()) in.ui().write(QStringLiteral("\n"));
}

}  // namespace vd::script
