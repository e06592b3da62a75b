#pragma once

#include "scripting/engine/SourcePos.h"
#include "scripting/engine/Value.h"

#include <QHash>
#include <QString>

namespace vd::script {

class TypeInfo;
struct HostFunction;
struct HostVariable;
struct Routine;

// What a name stands for while compiling.
struct Symbol {
  enum class Kind { Const, Type, Var, Routine, HostFunction, HostVariable, Intrinsic };
  Kind kind = Kind::Const;
  const TypeInfo* type = nullptr;
  Value value;    // constants
  int level = 0;  // variables: frame level and slot
  int slot = -1;
  bool byReference = false;  // var parameters
  Routine* routine = nullptr;
  const HostFunction* function = nullptr;
  const HostVariable* variable = nullptr;
  int intrinsic = 0;
  SourcePos pos;
};

// One level of name visibility: the globals, a routine, the variable of an
// exception handler, or the fields and members a with statement opens.
class Scope {
 public:
  enum class Kind { Global, Routine, Block, With };

  Scope(Kind kind, int level, Routine* routine) : kind(kind), level(level), routine(routine) {}

  const Symbol* find(const QString& lowerName) const {
    const auto it = symbols.constFind(lowerName);
    return it == symbols.constEnd() ? nullptr : &it.value();
  }

  Kind kind;
  int level;
  Routine* routine;  // the routine whose frame this scope's variables live in
  QHash<QString, Symbol> symbols;
  // with scopes: the value opened and the hidden slot holding it
  const TypeInfo* withType = nullptr;
  int withSlot = -1;
  bool withByReference = false;
};

}  // namespace vd::script
