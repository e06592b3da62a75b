#pragma once

#include "scripting/engine/ClassInfo.h"
#include "scripting/engine/Signature.h"

#include <QString>
#include <functional>

namespace vd::script {

class TypeInfo;

// A function or procedure that host code offers to scripts.
struct HostFunction {
  Signature signature;
  NativeFunction call;
  // the static result type is the first argument's (Copy of a string is a string, of an array an array)
  bool resultLikeFirstArgument = false;
};

// A variable that lives in the host: scripts read and write it through the
// accessors (an empty setter makes it read-only).
struct HostVariable {
  QString name;
  QString typeName;
  mutable const TypeInfo* type = nullptr;  // resolved when first compiled against
  std::function<Value()> get;
  std::function<void(const Value&)> set;
};

struct HostConstant {
  QString name;
  Value value;
  const TypeInfo* type = nullptr;
};

}  // namespace vd::script
