/*
 * Makes and copies the item lists behind script arrays and records. Each list charges its bytes to
 * the memory meter when it is built and gives them back when it is destroyed. deepCopy walks
 * nested value-semantics lists with an explicit work stack: it makes a fresh list for each one and
 * shares every other item.
 */
#include "scripting/engine/ValueList.h"

#include "scripting/engine/MemoryMeter.h"

#include <memory>

namespace vd::script {

namespace {

// True only for a record or array item whose list exists and has valueSemantics. deepCopy copies
// those items and shares all others, dynamic arrays included.
bool copiedByValue(const Value& item) {
  return (item.kind() == ValueKind::Record || item.kind() == ValueKind::Array) && item.list() &&
         item.list()->valueSemantics;
}

}  // namespace

ValueList::ValueList(qsizetype size, bool valueSemantics, qint64 low)
    : low(low),
      valueSemantics(valueSemantics),
      bytes_(qint64(sizeof(ValueList)) + size * qint64(sizeof(Value)) + 2 * MemoryMeter::AllocationOverhead) {
  // The check runs before resize, so a list too large for the script fails before its items are
  // allocated. For 10 items the charge is sizeof(ValueList) + 10 * sizeof(Value) + 2 *
  // AllocationOverhead.
  MemoryMeter::require(bytes_);
  items.resize(size_t(size));
  MemoryMeter::add(bytes_);
}

ValueList::~ValueList() { MemoryMeter::remove(bytes_); }

ValueList* ValueList::deepCopy() const {
  // records in records in records...: a list of what is left to copy, not recursion
  auto copy = std::make_unique<ValueList>(qsizetype(items.size()), valueSemantics, low);
  std::vector<std::pair<const ValueList*, ValueList*>> work{{this, copy.get()}};
  while (!work.empty()) {
    const auto [from, to] = work.back();
    work.pop_back();
    for (size_t i = 0; i < from->items.size(); ++i) {
      const Value& item = from->items[i];
      if (!copiedByValue(item)) {
        to->items[i] = item;
        continue;
      }
      const ValueList* inner = item.list();
      // Lists reached here always have valueSemantics, so the copy is made with true. Its items
      // stay default until this pair is popped from work.
      auto* innerCopy = new ValueList(qsizetype(inner->items.size()), true, inner->low);
      to->items[i] = Value::fromList(item.kind(), innerCopy);
      work.emplace_back(inner, innerCopy);
    }
  }
  // Ownership passes to the caller. Until this line, the unique_ptr frees the top copy if an
  // allocation throws.
  return copy.release();
}

}  // namespace vd::script
