#pragma once

#include "scripting/engine/SourcePos.h"
#include "scripting/engine/Value.h"

namespace vd::script {

class Interpreter;
class TypeInfo;

// Where a statement list continues after a statement.
enum class Flow : unsigned char { Normal, Break, Continue, Exit };

// The address of a variable, an array item or a record field; owner keeps
// the array or record alive while the address is in use.
struct LRef {
  Value* value = nullptr;
  RefCounted* owner = nullptr;
};

// An expression of the syntax tree, with its static type and names already
// resolved to frame slots, routines and host entries.
class Expr {
 public:
  Expr(SourcePos pos, const TypeInfo* type) : pos(pos), type(type) {}
  Expr(const Expr&) = delete;
  Expr& operator=(const Expr&) = delete;
  virtual ~Expr();

  virtual Value eval(Interpreter& in) const = 0;
  // The value converted as an assignment to Integer, Double or Boolean would
  // convert it; typed nodes answer without building a Value.
  virtual qint64 evalInt(Interpreter& in) const;
  virtual double evalReal(Interpreter& in) const;
  virtual bool evalBool(Interpreter& in) const;

  // Variables, items and fields have an address (var parameters, with, in-place updates).
  virtual bool isAddressable() const { return false; }
  virtual LRef ref(Interpreter& in) const;
  // Properties, host variables and string characters can be assigned without an address.
  virtual bool isAssignable() const { return isAddressable(); }
  // Stores a value already converted to this expression's type.
  virtual void assign(Interpreter& in, Value value) const;
  virtual bool isConstant() const { return false; }

  SourcePos pos;
  const TypeInfo* type;
  int depth = 1;  // height of the tree below, bounded by the parser
  // The kind every value of this expression has (Integer, Double or Boolean),
  // Empty when it is not known; typed operators are built on it.
  ValueKind yields = ValueKind::Empty;
};

class Stmt {
 public:
  explicit Stmt(SourcePos pos) : pos(pos) {}
  Stmt(const Stmt&) = delete;
  Stmt& operator=(const Stmt&) = delete;
  virtual ~Stmt();

  virtual Flow exec(Interpreter& in) const = 0;

  SourcePos pos;
};

}  // namespace vd::script
