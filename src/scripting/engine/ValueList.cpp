#include "scripting/engine/ValueList.h"

namespace vd::script {

ValueList* ValueList::deepCopy() const {
  auto* copy = new ValueList(0, valueSemantics, low);
  copy->items.reserve(items.size());
  for (const Value& item : items) {
    if ((item.kind() == ValueKind::Record || item.kind() == ValueKind::Array) && item.list() &&
        item.list()->valueSemantics) {
      copy->items.push_back(Value::fromList(item.kind(), item.list()->deepCopy()));
    } else {
      copy->items.push_back(item);
    }
  }
  return copy;
}

}  // namespace vd::script
