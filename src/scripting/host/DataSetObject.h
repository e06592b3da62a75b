#pragma once

#include "scripting/host/ComponentObject.h"

namespace vd::data {
class TMemDataSet;
}

namespace vd::script {

class ClassInfo;
class HostRegistry;

// What TvdQuery and TvdTable have in common for scripts: rows walked with
// First/Next/Eof and read with FieldByName. The rows are an in-memory
// dataset of the data layer, owned by the script object or lent by a viewer.
class DataSetObject : public ComponentObject {
 public:
  using ComponentObject::ComponentObject;

  // The rows; raises EAccessViolation when the object was freed or its
  // viewer took the dataset back.
  virtual vd::data::TMemDataSet& dataSet() = 0;
  // Whether scripts may change the values of a field (tables loaded from a
  // table text are read-only).
  virtual bool isReadOnly(const QString& fieldName) const;

  // First, Last, Next, Prior, Eof, RecordCount and FieldByName on a class
  // made of DataSetObject.
  static void registerNavigation(HostRegistry& registry, ClassInfo& cls);
  // Edit, Append, Post, Cancel and Delete, for tables that scripts fill.
  static void registerEditing(HostRegistry& registry, ClassInfo& cls);

 protected:
  [[noreturn]] void raiseGone() const;
};

}  // namespace vd::script
