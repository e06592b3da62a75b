#pragma once

#include "scripting/engine/AstNode.h"
#include "scripting/engine/Routine.h"
#include "scripting/engine/TypeInfo.h"

#include <QHash>
#include <QString>
#include <memory>
#include <vector>

namespace vd::script {

// A compiled script: its types, routines, global variables and main block.
struct Program {
  struct Global {
    QString name;
    int slot = 0;
    const TypeInfo* type = nullptr;
  };

  std::vector<std::unique_ptr<TypeInfo>> types;
  std::vector<std::unique_ptr<Routine>> routines;
  QHash<QString, Routine*> globalRoutines;  // top-level routines by lower-case name
  QHash<QString, Global> globals;           // global variables by lower-case name
  int globalFrameSize = 0;
  std::vector<std::pair<int, const TypeInfo*>> globalSlots;        // set to their default before the first run
  std::vector<std::pair<int, std::unique_ptr<Expr>>> globalInits;  // "var X: T = value" and typed constants
  std::unique_ptr<Stmt> mainBody;                                  // null when the script has no main block
};

}  // namespace vd::script
