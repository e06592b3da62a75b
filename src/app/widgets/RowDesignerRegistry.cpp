/*
 * Keeps designers in a hash keyed by operation and table, so lookups ignore the table's letter
 * case. Adding the same pair again replaces the earlier designer.
 */
#include "app/widgets/RowDesignerRegistry.h"

namespace vd::app {

QString RowDesignerRegistry::key(DocumentOperation operation, const QString& tabla) {
  // Example: an operation with value 3 on table "Cubo" gives the key "3/cubo".
  return QString::number(int(operation)) + QLatin1Char('/') + tabla.toLower();
}

void RowDesignerRegistry::add(DocumentOperation operation, const QString& tabla, Designer designer) {
  designers_.insert(key(operation, tabla), std::move(designer));
}

const RowDesignerRegistry::Designer* RowDesignerRegistry::find(DocumentOperation operation,
                                                               const QString& tabla) const {
  const auto it = designers_.constFind(key(operation, tabla));
  return it == designers_.constEnd() ? nullptr : &it.value();
}

}  // namespace vd::app
