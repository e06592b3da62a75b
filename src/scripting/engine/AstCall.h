#pragma once

#include "scripting/engine/AstExpr.h"
#include "scripting/engine/ClassInfo.h"

#include <QString>
#include <vector>

namespace vd::script {

struct HostFunction;
struct Routine;

// A call of a script routine. The routine may be declared after the call;
// the parser fills it in when the declaration arrives.
class CallExpr : public Expr {
 public:
  CallExpr(SourcePos pos, const TypeInfo* type, const Routine* routine) : Expr(pos, type), routine(routine) {}
  Value eval(Interpreter& in) const override;
  qint64 evalInt(Interpreter& in) const override;
  double evalReal(Interpreter& in) const override;
  bool evalBool(Interpreter& in) const override;
  const Routine* routine;
  std::vector<ExprPtr> args;

 private:
  // Runs the routine; read takes the result from the frame before the frame goes.
  template <class Read>
  auto call(Interpreter& in, Read read) const;
};

class NativeCallExpr : public Expr {
 public:
  NativeCallExpr(SourcePos pos, const TypeInfo* type, const HostFunction* function)
      : Expr(pos, type), function(function) {}
  Value eval(Interpreter& in) const override;
  const HostFunction* function;
  std::vector<ExprPtr> args;
};

// object.Name, object.Name(args) and object.Name[indexes]: a method or a
// property of a host object, looked up by the object's class when it runs
// (a subclass may provide its own member), remembered for the next time.
class MemberExpr : public Expr {
 public:
  MemberExpr(SourcePos pos, const TypeInfo* type, ExprPtr object, const QString& name)
      : Expr(pos, type), object(std::move(object)), name(name) {}
  Value eval(Interpreter& in) const override;
  bool isAssignable() const override { return true; }
  void assign(Interpreter& in, Value value) const override;
  ExprPtr object;
  QString name;
  std::vector<ExprPtr> args;

 private:
  Object* target(Interpreter& in, Value& holder) const;
  const ClassInfo::Member* member(Interpreter& in, Object* o) const;
  mutable const ClassInfo* cachedClass_ = nullptr;
  mutable const ClassInfo::Member* cachedMember_ = nullptr;
};

// TClass.Create(args)
class ConstructorExpr : public Expr {
 public:
  ConstructorExpr(SourcePos pos, const TypeInfo* type, const ClassInfo* cls, const ClassInfo::Member* constructor)
      : Expr(pos, type), cls(cls), constructor(constructor) {}
  Value eval(Interpreter& in) const override;
  const ClassInfo* cls;
  const ClassInfo::Member* constructor;
  std::vector<ExprPtr> args;
};

// base[index] where the base is a Variant: a character, an array item or the
// default property of an object, decided by the value.
class DynamicIndexExpr : public Expr {
 public:
  DynamicIndexExpr(SourcePos pos, const TypeInfo* type, ExprPtr base) : Expr(pos, type), base(std::move(base)) {}
  Value eval(Interpreter& in) const override;
  bool isAssignable() const override { return true; }
  void assign(Interpreter& in, Value value) const override;
  ExprPtr base;
  std::vector<ExprPtr> indexes;
};

// Calls native code with arguments evaluated for its signature.
Value callNative(Interpreter& in, const Signature& signature, const NativeFunction& fn,
                 const std::vector<ExprPtr>& args, Object* self, const ClassInfo* cls, SourcePos pos);

}  // namespace vd::script
