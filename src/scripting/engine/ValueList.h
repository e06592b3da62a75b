#pragma once

#include "scripting/engine/RefCounted.h"
#include "scripting/engine/Value.h"

#include <vector>

namespace vd::script {

// The items of an array or the fields of a record. Static arrays and records
// copy on assignment (valueSemantics); dynamic arrays are shared references.
// A list keeps the size it is made with: the memory meter counts it then
// (EOutOfMemory when the running script has no room for it).
class ValueList : public RefCounted {
 public:
  ValueList(qsizetype size, bool valueSemantics, qint64 low = 0);
  ~ValueList() override;

  // A copy that shares no static array or record with this one.
  ValueList* deepCopy() const;

  std::vector<Value> items;
  qint64 low;  // index of the first item (static arrays)
  bool valueSemantics;

 private:
  qint64 bytes_;
};

}  // namespace vd::script
