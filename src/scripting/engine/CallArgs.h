#pragma once

#include "scripting/engine/Value.h"

#include <QString>

namespace vd::script {

class ClassInfo;
class Interpreter;
class Object;
class ScriptUi;
class TypeInfo;
struct FormatSettings;

// The arguments of a call into host code: functions, methods, constructors
// and property accessors (whose arguments are the indexes). Arguments arrive
// converted to the declared parameter types; var parameters refer to the
// caller's variables and are written with setVar.
class CallArgs {
 public:
  CallArgs(Interpreter& interpreter, Value* const* args, const TypeInfo* const* types, int count)
      : interpreter_(interpreter), args_(args), types_(types), count_(count) {}

  int count() const { return count_; }
  bool has(int i) const { return i < count_; }
  const Value& operator[](int i) const { return *args_[i]; }

  // Typed readers that convert as a Variant would.
  QString string(int i) const;
  qint64 integer(int i) const { return args_[i]->isInt() ? args_[i]->asInt() : convertInteger(i); }
  double real(int i) const { return args_[i]->isDouble() ? args_[i]->asDouble() : convertReal(i); }
  bool boolean(int i) const;
  // The object argument, or null for nil.
  Object* object(int i) const;

  // Writes through a var parameter, converting to the variable's type.
  void setVar(int i, const Value& value);
  // The declared type of the variable passed to a var parameter (null for other parameters).
  const TypeInfo* varType(int i) const { return types_ ? types_[i] : nullptr; }

  // The object of a method or property call.
  Object* self() const { return self_; }
  template <class T>
  T* selfAs() const {
    return static_cast<T*>(self_);
  }
  void setSelf(Object* self) { self_ = self; }
  // The class a constructor was called on (a subclass may use its parent's constructor).
  const ClassInfo* targetClass() const { return class_; }
  void setTargetClass(const ClassInfo* cls) { class_ = cls; }

  Interpreter& interpreter() const { return interpreter_; }
  ScriptUi& ui() const;
  const FormatSettings& formats() const;

 private:
  qint64 convertInteger(int i) const;
  double convertReal(int i) const;

  Interpreter& interpreter_;
  Value* const* args_;
  const TypeInfo* const* types_;
  int count_;
  Object* self_ = nullptr;
  const ClassInfo* class_ = nullptr;
};

}  // namespace vd::script
