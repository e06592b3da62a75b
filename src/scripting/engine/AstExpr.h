#pragma once

#include "scripting/engine/AstNode.h"
#include "scripting/engine/Operators.h"
#include "scripting/engine/SetData.h"

#include <memory>
#include <vector>

namespace vd::script {

class ClassInfo;
struct HostVariable;

using ExprPtr = std::unique_ptr<Expr>;

// The kind a value of type t always has once stored (Integer, Double or
// Boolean), Empty for the other types.
ValueKind storedKind(const TypeInfo* t);

class ConstExpr : public Expr {
 public:
  ConstExpr(SourcePos pos, const TypeInfo* type, Value value);
  Value eval(Interpreter&) const override { return value; }
  qint64 evalInt(Interpreter& in) const override;
  double evalReal(Interpreter& in) const override;
  bool evalBool(Interpreter& in) const override;
  bool isConstant() const override { return true; }
  Value value;
};

// A variable in a frame: level selects the frame, slot the variable. Every
// store converts to the variable's type, so the slot holds its stored kind.
class VarExpr : public Expr {
 public:
  VarExpr(SourcePos pos, const TypeInfo* type, int level, int slot);
  Value eval(Interpreter& in) const override;
  qint64 evalInt(Interpreter& in) const override;
  double evalReal(Interpreter& in) const override;
  bool evalBool(Interpreter& in) const override;
  bool isAddressable() const override { return true; }
  LRef ref(Interpreter& in) const override;
  int level;
  int slot;
};

// A slot holding a reference: var parameters and the targets of with.
class RefVarExpr : public VarExpr {
 public:
  RefVarExpr(SourcePos pos, const TypeInfo* type, int level, int slot) : VarExpr(pos, type, level, slot) {
    yields = ValueKind::Empty;  // the target may be a host's record field
  }
  Value eval(Interpreter& in) const override;
  qint64 evalInt(Interpreter& in) const override;
  double evalReal(Interpreter& in) const override;
  bool evalBool(Interpreter& in) const override;
  LRef ref(Interpreter& in) const override;
};

class HostVarExpr : public Expr {
 public:
  HostVarExpr(SourcePos pos, const TypeInfo* type, const HostVariable* variable)
      : Expr(pos, type), variable(variable) {}
  Value eval(Interpreter& in) const override;
  bool isAssignable() const override;
  void assign(Interpreter& in, Value value) const override;
  const HostVariable* variable;
};

// An item of a static or dynamic array.
class IndexExpr : public Expr {
 public:
  IndexExpr(SourcePos pos, const TypeInfo* type, ExprPtr base, ExprPtr index)
      : Expr(pos, type), base(std::move(base)), index(std::move(index)) {}
  Value eval(Interpreter& in) const override;
  bool isAddressable() const override { return base->isAddressable(); }
  LRef ref(Interpreter& in) const override;
  ExprPtr base;
  ExprPtr index;

 private:
  Value* item(Interpreter& in, const Value& array) const;
};

// A character of a string, counted from 1.
class StringIndexExpr : public Expr {
 public:
  StringIndexExpr(SourcePos pos, const TypeInfo* type, ExprPtr base, ExprPtr index)
      : Expr(pos, type), base(std::move(base)), index(std::move(index)) {}
  Value eval(Interpreter& in) const override;
  bool isAssignable() const override { return base->isAddressable(); }
  void assign(Interpreter& in, Value value) const override;
  ExprPtr base;
  ExprPtr index;
};

// A field of a record. The record of a host variable (FormatSettings) is
// not addressable: assigning a field reads the record, changes the field and
// writes the record back.
class FieldExpr : public Expr {
 public:
  FieldExpr(SourcePos pos, const TypeInfo* type, ExprPtr base, int field)
      : Expr(pos, type), base(std::move(base)), field(field) {}
  Value eval(Interpreter& in) const override;
  bool isAddressable() const override { return base->isAddressable(); }
  bool isAssignable() const override;
  void assign(Interpreter& in, Value value) const override;
  LRef ref(Interpreter& in) const override;
  ExprPtr base;
  int field;
};

class UnaryExpr : public Expr {
 public:
  UnaryExpr(SourcePos pos, const TypeInfo* type, UnaryOp op, ExprPtr operand);
  Value eval(Interpreter& in) const override;
  qint64 evalInt(Interpreter& in) const override;
  double evalReal(Interpreter& in) const override;
  bool evalBool(Interpreter& in) const override;
  bool isConstant() const override { return operand->isConstant(); }
  UnaryOp op;
  ExprPtr operand;
};

// Both operands are always evaluated: boolean expressions are evaluated
// completely, as the scripts were written for.
class BinaryExpr : public Expr {
 public:
  BinaryExpr(SourcePos pos, const TypeInfo* type, BinaryOp op, ExprPtr left, ExprPtr right)
      : Expr(pos, type), op(op), left(std::move(left)), right(std::move(right)) {}
  Value eval(Interpreter& in) const override;
  bool isConstant() const override { return left->isConstant() && right->isConstant(); }
  // a op b; errors are placed at pos (the operator).
  static Value apply(Interpreter& in, BinaryOp op, const Value& a, const Value& b, SourcePos pos);
  BinaryOp op;
  ExprPtr left;
  ExprPtr right;
};

// "a + b - c + ...", "x * y div z ...": operators of one precedence level
// applied from left to right, kept flat so that a chain of any length
// compiles, runs and is freed without a nested call per operator.
class ChainExpr : public Expr {
 public:
  struct Link {
    BinaryOp op;
    ExprPtr operand;
    SourcePos pos;  // of the operator
  };
  ChainExpr(SourcePos pos, const TypeInfo* type, ExprPtr first) : Expr(pos, type), first(std::move(first)) {}
  Value eval(Interpreter& in) const override;
  qint64 evalInt(Interpreter& in) const override;
  bool evalBool(Interpreter& in) const override;
  bool isConstant() const override;
  // Sets yields when every operand and operator is an integer or a boolean one.
  void settleKind();
  // acc := acc op b, appending in place when acc is a string and b text, so
  // that a long concatenation copies each character once.
  static void combine(Interpreter& in, BinaryOp op, Value& acc, const Value& b, SourcePos pos);
  ExprPtr first;
  std::vector<Link> links;
};

// "x in [constant set]", the common test of characters and enumerations.
class InConstSetExpr : public Expr {
 public:
  InConstSetExpr(SourcePos pos, const TypeInfo* type, ExprPtr element, const SetData& set)
      : Expr(pos, type), element(std::move(element)), set(set.bits) {
    yields = ValueKind::Boolean;
  }
  Value eval(Interpreter& in) const override;
  bool isConstant() const override { return element->isConstant(); }
  ExprPtr element;
  struct Bits {
    explicit Bits(const quint64* b) : bits{b[0], b[1], b[2], b[3]} {}
    quint64 bits[4];
  } set;
};

// "[a, b..c]" as a set.
class SetConstructorExpr : public Expr {
 public:
  struct Element {
    ExprPtr low;
    ExprPtr high;  // null for a single value
  };
  SetConstructorExpr(SourcePos pos, const TypeInfo* type) : Expr(pos, type) {}
  Value eval(Interpreter& in) const override;
  bool isConstant() const override;
  std::vector<Element> elements;
};

// "[a, b, c]" as an open or dynamic array.
class ArrayConstructorExpr : public Expr {
 public:
  ArrayConstructorExpr(SourcePos pos, const TypeInfo* type) : Expr(pos, type) {}
  Value eval(Interpreter& in) const override;
  std::vector<ExprPtr> elements;
};

// Type(expression): value casts between ordinal types, strings and classes.
class CastExpr : public Expr {
 public:
  CastExpr(SourcePos pos, const TypeInfo* type, ExprPtr operand, bool checked)
      : Expr(pos, type), operand(std::move(operand)), checked(checked) {}
  Value eval(Interpreter& in) const override;
  bool isConstant() const override { return operand->isConstant(); }
  ExprPtr operand;
  bool checked;  // "as": raise EInvalidCast on a mismatch
};

class IsExpr : public Expr {
 public:
  IsExpr(SourcePos pos, const TypeInfo* type, ExprPtr operand, const ClassInfo* cls)
      : Expr(pos, type), operand(std::move(operand)), cls(cls) {}
  Value eval(Interpreter& in) const override;
  ExprPtr operand;
  const ClassInfo* cls;
};

// Built-in functions whose result type follows the argument: Succ, Pred,
// Low, High, Length, Ord, Abs and Sqr.
class BuiltinExpr : public Expr {
 public:
  enum class Kind { Succ, Pred, Ord, Low, High, Length, Abs, Sqr };
  BuiltinExpr(SourcePos pos, const TypeInfo* type, Kind kind, ExprPtr operand)
      : Expr(pos, type), kind(kind), operand(std::move(operand)) {}
  Value eval(Interpreter& in) const override;
  bool isConstant() const override { return kind != Kind::Low && kind != Kind::High && operand->isConstant(); }
  Kind kind;
  ExprPtr operand;
};

}  // namespace vd::script
