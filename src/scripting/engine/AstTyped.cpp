/*
 * Builds expression and assignment nodes for operands whose value kind the parser already knows,
 * so arithmetic, comparisons and stores work on raw qint64, double or bool instead of on Values.
 * makeTypedBinary chooses the node class from the two operands' yields and the operator.
 * byOperands then picks a template instance whose operand readers either evaluate any child, read
 * a plain variable straight from the interpreter's display, or hold a constant converted once.
 * makeAssignment does the same for stores into plain Integer, Double and Boolean variables. On
 * success the builders move the operands into the new node; when makeTypedBinary returns null,
 * left and right are not moved, so the caller can still build the generic node from them.
 */
#include "scripting/engine/AstTyped.h"

#include "scripting/engine/Convert.h"
#include "scripting/engine/ScriptException.h"
#include "scripting/engine/TypeInfo.h"

#include <cmath>
#include <type_traits>
#include <typeinfo>

namespace vd::script {

// Shared by the div and mod cases of intOperation. The header declares it [[noreturn]], so
// in.raise is expected not to return here.
void divisionByZero(Interpreter& in, SourcePos pos) {
  in.raise(QStringLiteral("EDivByZero"), QStringLiteral("Division by zero"), pos);
}

namespace {

// Readers of an operand as a raw number: any expression, a plain variable
// read in place, or a constant taken once.
template <class T>
T numberOf(const Value& v);

// Fast path for a value that already holds an Int; anything else goes through Convert::toInt.
template <>
Q_ALWAYS_INLINE qint64 numberOf<qint64>(const Value& v) {
  return v.isInt() ? v.asInt() : Convert::toInt(v);
}

template <>
Q_ALWAYS_INLINE double numberOf<double>(const Value& v) {
  if (v.isDouble()) return v.asDouble();
  return v.isInt() ? double(v.asInt()) : Convert::toDouble(v);
}

// Fallback reader: calls the child's typed virtual evalInt or evalReal on every get, so any
// expression shape works.
template <class T>
struct AnyOperand {
  explicit AnyOperand(const Expr* e) : e(e) {}
  Q_ALWAYS_INLINE T get(Interpreter& in) const {
    if constexpr (std::is_same_v<T, qint64>)
      return e->evalInt(in);
    else
      return e->evalReal(in);
  }
  const Expr* e;
};

// Caches level and slot when the node is built and reads display[level][slot] on each get, so it
// always sees the variable's current value. The static_cast relies on byOperands having checked
// isPlainVar first.
template <class T>
struct SlotOperand {
  explicit SlotOperand(const Expr* e)
      : level(static_cast<const VarExpr*>(e)->level), slot(static_cast<const VarExpr*>(e)->slot) {}
  Q_ALWAYS_INLINE T get(Interpreter& in) const { return numberOf<T>(in.display[level][slot]); }
  int level;
  int slot;
};

// Converts the constant's Value once when the node is built, so get costs nothing at run time.
template <class T>
struct ConstOperand {
  explicit ConstOperand(const Expr* e) : c(numberOf<T>(static_cast<const ConstExpr*>(e)->value)) {}
  Q_ALWAYS_INLINE T get(Interpreter&) const { return c; }
  T c;
};

// These are exact dynamic-type tests: a class derived from VarExpr or ConstExpr does not match.
// That keeps the static_casts in SlotOperand and ConstOperand limited to these two exact types.
bool isPlainVar(const Expr* e) { return typeid(*e) == typeid(VarExpr); }
bool isConst(const Expr* e) { return typeid(*e) == typeid(ConstExpr); }

template <BinaryOp Op, class L, class R>
class IntArithExpr final : public BinaryExpr {
 public:
  // The base constructor runs first and moves the operands into left and right, so l_ and r_ read
  // pointers the base now owns.
  IntArithExpr(SourcePos pos, const TypeInfo* type, ExprPtr l, ExprPtr r)
      : BinaryExpr(pos, type, Op, std::move(l), std::move(r)), l_(left.get()), r_(right.get()) {
    yields = ValueKind::Integer;
  }
  Value eval(Interpreter& in) const override { return Value::fromInt(evalInt(in)); }
  // The left operand is always read before the right. Errors such as division by zero come from
  // intOperation, raised at this node's pos.
  qint64 evalInt(Interpreter& in) const override {
    const qint64 x = l_.get(in);
    const qint64 y = r_.get(in);
    return intOperation(in, Op, x, y, pos);
  }
  double evalReal(Interpreter& in) const override { return double(evalInt(in)); }

 private:
  L l_;
  R r_;
};

// Comparisons of integers, and of reals as the Variant comparison orders
// them: a NaN is neither less nor greater, so it counts as equal unless both
// sides are Doubles compared for equality.
template <class T>
bool compareNumbers(BinaryOp op, T x, T y, bool bothDouble) {
  // Every integral case returns inside this branch, so the switch below runs only for doubles.
  if constexpr (std::is_integral_v<T>) {
    switch (op) {
      case BinaryOp::Equal: return x == y;
      case BinaryOp::NotEqual: return x != y;
      case BinaryOp::Less: return x < y;
      case BinaryOp::Greater: return x > y;
      case BinaryOp::LessEqual: return x <= y;
      case BinaryOp::GreaterEqual: return x >= y;
      default: return false;
    }
  }
  switch (op) {
    // Worked case: x = NaN, y = 1. With bothDouble it gives false. Otherwise neither x < y nor y <
    // x holds, so the result is true.
    case BinaryOp::Equal: return bothDouble ? x == y : !(x < y) && !(y < x);
    case BinaryOp::NotEqual: return bothDouble ? x != y : (x < y) || (y < x);
    case BinaryOp::Less: return x < y;
    // Greater, LessEqual and GreaterEqual are all written with <, so NaN follows the same rule.
    // For example, NaN <= 1 gives true because 1 < NaN is false.
    case BinaryOp::Greater: return y < x;
    case BinaryOp::LessEqual: return !(y < x);
    case BinaryOp::GreaterEqual: return !(x < y);
    default: return false;
  }
}

template <BinaryOp Op, class L, class R, class T>
class CompareExpr final : public BinaryExpr {
 public:
  // bothDouble comes from Site and is true only when both operands yield Double.
  CompareExpr(SourcePos pos, const TypeInfo* type, ExprPtr l, ExprPtr r, bool bothDouble)
      : BinaryExpr(pos, type, Op, std::move(l), std::move(r)),
        l_(left.get()),
        r_(right.get()),
        bothDouble_(bothDouble) {
    yields = ValueKind::Boolean;
  }
  Value eval(Interpreter& in) const override { return Value::fromBool(evalBool(in)); }
  bool evalBool(Interpreter& in) const override {
    const T x = l_.get(in);
    const T y = r_.get(in);
    return compareNumbers<T>(Op, x, y, bothDouble_);
  }

 private:
  L l_;
  R r_;
  bool bothDouble_;
};

// Divide has no case of its own and falls into the default branch.
template <BinaryOp Op, class L, class R>
class RealArithExpr final : public BinaryExpr {
 public:
  RealArithExpr(SourcePos pos, const TypeInfo* type, ExprPtr l, ExprPtr r)
      : BinaryExpr(pos, type, Op, std::move(l), std::move(r)), l_(left.get()), r_(right.get()) {
    yields = ValueKind::Double;
  }
  Value eval(Interpreter& in) const override { return Value::fromDouble(evalReal(in)); }
  double evalReal(Interpreter& in) const override {
    const double x = l_.get(in);
    const double y = r_.get(in);
    switch (Op) {
      case BinaryOp::Add: return x + y;
      case BinaryOp::Sub: return x - y;
      case BinaryOp::Mul: return x * y;
      default:
        // Examples: 0/0 or NaN/0 raises EInvalidOp, and 5/0 raises EZeroDivide. A divisor of -0.0
        // also compares equal to 0.0 and takes this path.
        if (y == 0.0) [[unlikely]] {
          if (x == 0.0 || std::isnan(x))
            in.raise(QStringLiteral("EInvalidOp"), QStringLiteral("Invalid floating point operation"), pos);
          in.raise(QStringLiteral("EZeroDivide"), QStringLiteral("Floating point division by zero"), pos);
        }
        return x / y;
    }
  }

 private:
  L l_;
  R r_;
};

// Used only for two Boolean operands. Both sides are always evaluated, with no short-circuit, and
// the left side is evaluated first.
class BoolBinaryExpr final : public BinaryExpr {
 public:
  using BinaryExpr::BinaryExpr;
  Value eval(Interpreter& in) const override { return Value::fromBool(evalBool(in)); }
  bool evalBool(Interpreter& in) const override {
    const bool x = left->evalBool(in);
    const bool y = right->evalBool(in);
    switch (op) {
      case BinaryOp::And: return x && y;
      case BinaryOp::Or: return x || y;
      case BinaryOp::Equal: return x == y;
      // Only Xor and NotEqual reach this case, because makeTypedBinary builds this node just for
      // And, Or, Xor, Equal and NotEqual.
      default: return x != y;  // xor, <>
    }
  }
};

// The node for the operand shapes: a plain variable on the left, a variable or a constant on the right.
struct Site {
  SourcePos pos;
  const TypeInfo* type;
  // Chooses the strict IEEE equality in compareNumbers.
  bool bothDouble;
};

// Maps each operand to its cheapest reader, giving six combinations. Example: i < 10 with i a
// plain variable becomes SlotOperand on the left and ConstOperand on the right. A constant on the
// left is not specialised and uses AnyOperand.
template <class T, template <class, class> class Make>
ExprPtr byOperands(const Site& site, ExprPtr& l, ExprPtr& r) {
  const bool lv = isPlainVar(l.get());
  const bool rv = isPlainVar(r.get());
  const bool rc = isConst(r.get());
  if (lv) {
    if (rc) return Make<SlotOperand<T>, ConstOperand<T>>::make(site, l, r);
    if (rv) return Make<SlotOperand<T>, SlotOperand<T>>::make(site, l, r);
    return Make<SlotOperand<T>, AnyOperand<T>>::make(site, l, r);
  }
  if (rc) return Make<AnyOperand<T>, ConstOperand<T>>::make(site, l, r);
  if (rv) return Make<AnyOperand<T>, SlotOperand<T>>::make(site, l, r);
  return Make<AnyOperand<T>, AnyOperand<T>>::make(site, l, r);
}

// Wraps the node class in a two-parameter Make template, so that byOperands can accept IntArith,
// RealArith and Compare through the same template-template parameter.
template <BinaryOp Op>
struct IntArith {
  template <class L, class R>
  struct Make {
    static ExprPtr make(const Site& site, ExprPtr& l, ExprPtr& r) {
      return std::make_unique<IntArithExpr<Op, L, R>>(site.pos, site.type, std::move(l), std::move(r));
    }
  };
};

template <BinaryOp Op>
struct RealArith {
  template <class L, class R>
  struct Make {
    static ExprPtr make(const Site& site, ExprPtr& l, ExprPtr& r) {
      return std::make_unique<RealArithExpr<Op, L, R>>(site.pos, site.type, std::move(l), std::move(r));
    }
  };
};

template <BinaryOp Op, class T>
struct Compare {
  template <class L, class R>
  struct Make {
    static ExprPtr make(const Site& site, ExprPtr& l, ExprPtr& r) {
      return std::make_unique<CompareExpr<Op, L, R, T>>(site.pos, site.type, std::move(l), std::move(r),
                                                        site.bothDouble);
    }
  };
};

template <BinaryOp Op>
ExprPtr intArith(const Site& site, ExprPtr& l, ExprPtr& r) {
  return byOperands<qint64, IntArith<Op>::template Make>(site, l, r);
}

template <BinaryOp Op>
ExprPtr realArith(const Site& site, ExprPtr& l, ExprPtr& r) {
  return byOperands<double, RealArith<Op>::template Make>(site, l, r);
}

// Turns the run-time op into a template argument. Any operator that is not a comparison returns
// null with l and r untouched. For example, mod on two reals reaches compare<double> and gets
// null.
template <class T>
ExprPtr compare(const Site& site, BinaryOp op, ExprPtr& l, ExprPtr& r) {
  switch (op) {
    case BinaryOp::Equal: return byOperands<T, Compare<BinaryOp::Equal, T>::template Make>(site, l, r);
    case BinaryOp::NotEqual: return byOperands<T, Compare<BinaryOp::NotEqual, T>::template Make>(site, l, r);
    case BinaryOp::Less: return byOperands<T, Compare<BinaryOp::Less, T>::template Make>(site, l, r);
    case BinaryOp::Greater: return byOperands<T, Compare<BinaryOp::Greater, T>::template Make>(site, l, r);
    case BinaryOp::LessEqual: return byOperands<T, Compare<BinaryOp::LessEqual, T>::template Make>(site, l, r);
    case BinaryOp::GreaterEqual: return byOperands<T, Compare<BinaryOp::GreaterEqual, T>::template Make>(site, l, r);
    default: return nullptr;
  }
}

bool isNumberKind(ValueKind k) { return k == ValueKind::Integer || k == ValueKind::Double; }

}  // namespace

ExprPtr makeTypedBinary(BinaryOp op, ExprPtr& left, ExprPtr& right, const TypeInfo* type, SourcePos pos) {
  const ValueKind a = left->yields;
  const ValueKind b = right->yields;
  // Both operands count as double only when each one yields Double; an Integer mixed with a Double
  // gives false.
  const Site site{pos, type, a == ValueKind::Double && b == ValueKind::Double};
  if (a == ValueKind::Integer && b == ValueKind::Integer) {
    switch (op) {
      case BinaryOp::Add: return intArith<BinaryOp::Add>(site, left, right);
      case BinaryOp::Sub: return intArith<BinaryOp::Sub>(site, left, right);
      case BinaryOp::Mul: return intArith<BinaryOp::Mul>(site, left, right);
      case BinaryOp::IntDiv: return intArith<BinaryOp::IntDiv>(site, left, right);
      case BinaryOp::Mod: return intArith<BinaryOp::Mod>(site, left, right);
      case BinaryOp::And: return intArith<BinaryOp::And>(site, left, right);
      case BinaryOp::Or: return intArith<BinaryOp::Or>(site, left, right);
      case BinaryOp::Xor: return intArith<BinaryOp::Xor>(site, left, right);
      case BinaryOp::Shl: return intArith<BinaryOp::Shl>(site, left, right);
      case BinaryOp::Shr: return intArith<BinaryOp::Shr>(site, left, right);
      // "/" on two Integers is real division, so the node yields Double. Example: 7 / 2 gives 3.5.
      case BinaryOp::Divide: return realArith<BinaryOp::Divide>(site, left, right);
      default: return compare<qint64>(site, op, left, right);
    }
  }
  // At least one operand is Double here, and the Integer side is widened when it is read.
  if (isNumberKind(a) && isNumberKind(b)) {
    switch (op) {
      case BinaryOp::Add: return realArith<BinaryOp::Add>(site, left, right);
      case BinaryOp::Sub: return realArith<BinaryOp::Sub>(site, left, right);
      case BinaryOp::Mul: return realArith<BinaryOp::Mul>(site, left, right);
      case BinaryOp::Divide: return realArith<BinaryOp::Divide>(site, left, right);
      default: return compare<double>(site, op, left, right);
    }
  }
  if (a == ValueKind::Boolean && b == ValueKind::Boolean) {
    switch (op) {
      case BinaryOp::And:
      case BinaryOp::Or:
      case BinaryOp::Xor:
      case BinaryOp::Equal:
      case BinaryOp::NotEqual: {
        auto e = std::make_unique<BoolBinaryExpr>(pos, type, op, std::move(left), std::move(right));
        e->yields = ValueKind::Boolean;
        return e;
      }
      default: break;
    }
  }
  // Any other kind pair, and any operator that the switches above do not handle, comes here with
  // both operands still in place.
  return nullptr;
}

namespace {

// Stores into a plain variable convert as Convert::coerce does: an Integer
// wraps to its width, an enumeration keeps the number; Double and Boolean
// variables take the raw value.
template <ValueKind Kind>
class AssignTypedStmt final : public AssignStmt {
 public:
  // The target has been checked by makeAssignment to be a plain VarExpr. wraps_ holds only for
  // Integer types narrower than S64, so enumerations and 64-bit integers are stored unchanged.
  AssignTypedStmt(SourcePos pos, ExprPtr target, ExprPtr value) : AssignStmt(pos, std::move(target), std::move(value)) {
    const auto* v = static_cast<const VarExpr*>(this->target.get());
    level_ = v->level;
    slot_ = v->slot;
    size_ = v->type->intSize;
    wraps_ = v->type->kind == TypeKind::Integer && size_ != IntSize::S64;
  }
  Flow exec(Interpreter& in) const override {
    try {
      // The value first: evaluating it may call routines that rebind the display.
      if constexpr (Kind == ValueKind::Integer) {
        qint64 v = value->evalInt(in);
        if (wraps_) v = Convert::wrap(v, size_);
        in.display[level_][slot_].setInt(v);
      } else if constexpr (Kind == ValueKind::Double) {
        const double v = value->evalReal(in);
        in.display[level_][slot_].setDouble(v);
      } else {
        const bool v = value->evalBool(in);
        in.display[level_][slot_].setBool(v);
      }
    } catch (ScriptException& e) {
      // Passes the exception and this statement's pos to annotateStatement, then rethrows the same
      // object.
      in.annotateStatement(e, pos);
      throw;
    }
    return Flow::Normal;
  }

 private:
  int level_;
  int slot_;
  IntSize size_;
  bool wraps_;
};

}  // namespace

// The choice depends on the target's stored kind, not on the value's yields, because the value is
// read with evalInt, evalReal or evalBool, which convert it. Targets of any other kind, and
// targets that are not plain variables, get the generic AssignStmt.
StmtPtr makeAssignment(SourcePos pos, ExprPtr target, ExprPtr value) {
  if (isPlainVar(target.get())) {
    switch (storedKind(target->type)) {
      case ValueKind::Integer:
        return std::make_unique<AssignTypedStmt<ValueKind::Integer>>(pos, std::move(target), std::move(value));
      case ValueKind::Double:
        return std::make_unique<AssignTypedStmt<ValueKind::Double>>(pos, std::move(target), std::move(value));
      case ValueKind::Boolean:
        return std::make_unique<AssignTypedStmt<ValueKind::Boolean>>(pos, std::move(target), std::move(value));
      default: break;
    }
  }
  return std::make_unique<AssignStmt>(pos, std::move(target), std::move(value));
}

}  // namespace vd::script
