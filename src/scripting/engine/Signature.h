#pragma once

#include "scripting/engine/Value.h"

#include <QString>
#include <vector>

namespace vd::script {

class TypeInfo;

enum class ParamMode : unsigned char { Value, Const, Var, Out };

// Parameters and result of a routine, a host function, a method or a
// property (whose parameters are its indexes).
struct Signature {
  struct Param {
    QString name;
    ParamMode mode = ParamMode::Value;
    QString typeName;                        // as declared, resolved into type
    mutable const TypeInfo* type = nullptr;  // host entries resolve it when first compiled against
    bool hasDefault = false;
    Value defaultValue;

    bool byReference() const { return mode == ParamMode::Var || mode == ParamMode::Out; }
  };

  QString name;
  std::vector<Param> params;
  QString resultTypeName;  // empty for procedures
  mutable const TypeInfo* resultType = nullptr;
  bool isFunction = false;

  int minArgs() const {
    int n = 0;
    for (const Param& p : params) {
      if (p.hasDefault) break;
      ++n;
    }
    return n;
  }
  int maxArgs() const { return int(params.size()); }
  bool hasByReference() const {
    for (const Param& p : params) {
      if (p.byReference()) return true;
    }
    return false;
  }
};

}  // namespace vd::script
