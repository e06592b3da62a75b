#pragma once

#include "scripting/engine/Value.h"

namespace vd::script {

enum class BinaryOp : unsigned char {
  Add,
  Sub,
  Mul,
  Divide,
  IntDiv,
  Mod,
  And,
  Or,
  Xor,
  Shl,
  Shr,
  Equal,
  NotEqual,
  Less,
  Greater,
  LessEqual,
  GreaterEqual,
  In
};

enum class UnaryOp : unsigned char { Negate, Plus, Not };

// The operators of the language on runtime values. Static types already
// ruled out most mismatches; what reaches here mixed (through Variants)
// follows the Variant rules: a string meeting a number is read as a number.
class Operators {
 public:
  static Value binary(BinaryOp op, const Value& a, const Value& b);
  static Value unary(UnaryOp op, const Value& a);

  // -1, 0 or 1; raises when the values cannot be ordered.
  static int compare(const Value& a, const Value& b);
  static bool equals(const Value& a, const Value& b);
  static bool inSet(const Value& element, const Value& set);

  static qint64 addInt(qint64 a, qint64 b) { return qint64(quint64(a) + quint64(b)); }
  static qint64 subInt(qint64 a, qint64 b) { return qint64(quint64(a) - quint64(b)); }
  static qint64 mulInt(qint64 a, qint64 b) { return qint64(quint64(a) * quint64(b)); }

 private:
  static Value arithmetic(BinaryOp op, const Value& a, const Value& b);
  static Value setOperation(BinaryOp op, const Value& a, const Value& b);
  static Value numericOf(const Value& v);
  [[noreturn]] static void notApplicable(BinaryOp op, const Value& a, const Value& b);
};

}  // namespace vd::script
