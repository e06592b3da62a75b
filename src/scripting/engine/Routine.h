#pragma once

#include "scripting/engine/AstNode.h"
#include "scripting/engine/Signature.h"

#include <QString>
#include <memory>
#include <vector>

namespace vd::script {

class TypeInfo;

// How a call hands one argument to its parameter's slot, decided once when the
// routine is declared so that the call path reads one small record per argument.
struct ParamPass {
  enum class Mode : unsigned char { Integer, Ordinal, Real, Boolean, Converted, Reference };
  Mode mode = Mode::Converted;
  unsigned char intSize = 0;  // IntSize of an Integer parameter
  int slot = 0;
};

// A procedure or function of the script: its frame layout and its body.
struct Routine {
  QString name;
  SourcePos pos;
  int level = 1;  // globals are level 0
  Signature signature;
  std::vector<int> paramSlots;    // one per parameter
  std::vector<ParamPass> passes;  // one per parameter
  int resultSlot = -1;            // functions only
  int frameSize = 0;
  std::vector<std::pair<int, const TypeInfo*>> localSlots;  // slots set to their type's default on entry
  std::unique_ptr<Stmt> body;
  bool declaredForward = false;
  bool defined = false;
  // The frame's named variables (parameters, Result, locals) in declaration order, for a
  // debugger showing them; a var parameter's slot holds a reference to its target.
  struct Variable {
    QString name;
    int slot = 0;
    const TypeInfo* type = nullptr;
    bool byReference = false;
  };
  std::vector<Variable> variables;
};

}  // namespace vd::script
