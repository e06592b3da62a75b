#pragma once

#include "scripting/engine/Object.h"

#include <QString>

namespace vd::data {
class TField;
}

namespace vd::script {

class DataSetObject;
class HostRegistry;

// TField as scripts see it: the column of a query or table under its cursor.
// It finds its field again by name at every use, so a field object kept
// across a new Open or LoadFromString reads the new rows (or fails cleanly
// when the column is gone) and never points at a freed field.
class FieldObject : public Object {
 public:
  FieldObject(const ClassInfo* classInfo, DataSetObject* owner, const QString& fieldName);
  ~FieldObject() override;

  vd::data::TField& field() const;
  // Raises when the field's values may not be changed.
  vd::data::TField& writableField() const;

  static void registerClass(HostRegistry& registry);

 private:
  DataSetObject* owner_;
  QString fieldName_;
};

}  // namespace vd::script
