/*
 * An in-memory table for scripts, owned by the object or lent by a viewer. Access raises once
 * onDestroy has cleared table_.
 */
#include "scripting/host/TableObject.h"

#include "data/TMemDataSet.h"

namespace vd::script {

TableObject::TableObject(const ClassInfo* classInfo)
    : DataSetObject(classInfo, QStringLiteral("vdQuery1")),
      owned_(std::make_unique<vd::data::TMemDataSet>()),
      table_(owned_.get()) {}

TableObject::TableObject(const ClassInfo* classInfo, vd::data::TMemDataSet& lent, const QString& name)
    : DataSetObject(classInfo, name), table_(&lent) {}

TableObject::~TableObject() = default;

vd::data::TMemDataSet& TableObject::dataSet() {
  // table_ is null only after onDestroy, so a freed table raises instead of being reached.
  if (!table_) raiseGone();
  return *table_;
}

// One flag applies to every field, whatever its name.
bool TableObject::isReadOnly(const QString&) const { return readOnly_; }

// Only an owned table is freed; a lent one stays with its viewer.
void TableObject::onDestroy() {
  table_ = nullptr;
  owned_.reset();
}

}  // namespace vd::script
