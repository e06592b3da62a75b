#pragma once

#include "scripting/engine/AstNode.h"
#include "scripting/engine/Signature.h"

#include <QString>
#include <memory>
#include <vector>

namespace vd::script {

class TypeInfo;

// A procedure or function of the script: its frame layout and its body.
struct Routine {
  QString name;
  SourcePos pos;
  int level = 1;  // globals are level 0
  Signature signature;
  std::vector<int> paramSlots;  // one per parameter
  int resultSlot = -1;          // functions only
  int frameSize = 0;
  std::vector<std::pair<int, const TypeInfo*>> localSlots;  // slots set to their type's default on entry
  std::unique_ptr<Stmt> body;
  bool declaredForward = false;
  bool defined = false;
};

}  // namespace vd::script
