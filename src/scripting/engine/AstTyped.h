#pragma once

#include "scripting/engine/AstStmt.h"
#include "scripting/engine/Interpreter.h"

namespace vd::script {

// Nodes for operands whose kind the parser knows (Expr::yields): integer,
// real and boolean operators and stores into Integer, Double and Boolean
// variables run on raw numbers, with the results, errors and error places
// the operators on Values give.

[[noreturn]] void divisionByZero(Interpreter& in, SourcePos pos);

// x op y on two integers, for the integer operators (+ - * div mod and or xor shl shr).
inline qint64 intOperation(Interpreter& in, BinaryOp op, qint64 x, qint64 y, SourcePos pos) {
  switch (op) {
    case BinaryOp::Add: return Operators::addInt(x, y);
    case BinaryOp::Sub: return Operators::subInt(x, y);
    case BinaryOp::Mul: return Operators::mulInt(x, y);
    case BinaryOp::IntDiv:
      if (y == 0) divisionByZero(in, pos);
      return y == -1 ? Operators::subInt(0, x) : x / y;
    case BinaryOp::Mod:
      if (y == 0) divisionByZero(in, pos);
      return y == -1 ? 0 : x % y;
    case BinaryOp::And: return x & y;
    case BinaryOp::Or: return x | y;
    case BinaryOp::Xor: return x ^ y;
    case BinaryOp::Shl: return y >= 64 || y < 0 ? 0 : qint64(quint64(x) << y);
    case BinaryOp::Shr: return y >= 64 || y < 0 ? 0 : qint64(quint64(x) >> y);
    default: return 0;
  }
}

// "left op right" on raw numbers or booleans when both operands allow it; null otherwise.
ExprPtr makeTypedBinary(BinaryOp op, ExprPtr& left, ExprPtr& right, const TypeInfo* type, SourcePos pos);

// "target := value": a store of the raw number when the target is a plain
// variable of an Integer, Double or Boolean type, else an AssignStmt.
StmtPtr makeAssignment(SourcePos pos, ExprPtr target, ExprPtr value);

}  // namespace vd::script
