#pragma once

#include "scripting/host/DataSetObject.h"

#include <memory>

namespace vd::script {

// TvdTable as scripts see it: an in-memory table that the script made
// (TvdTable.Create) or that a viewer lends to its host (the form runtime's
// record "ConjuntoDeDatos").
class TableObject : public DataSetObject {
 public:
  // A new, empty table of the script's own.
  explicit TableObject(const ClassInfo* classInfo);
  TableObject(const ClassInfo* classInfo, vd::data::TMemDataSet& lent, const QString& name);
  ~TableObject() override;

  vd::data::TMemDataSet& dataSet() override;
  bool isReadOnly(const QString& fieldName) const override;
  // Fields made by LoadFromString are read-only; any other structure is not.
  void setFieldsReadOnly(bool readOnly) { readOnly_ = readOnly; }

 protected:
  void onDestroy() override;

 private:
  std::unique_ptr<vd::data::TMemDataSet> owned_;
  vd::data::TMemDataSet* table_;
  bool readOnly_ = false;
};

}  // namespace vd::script
