#pragma once

#include "scripting/engine/Object.h"

#include <QString>

namespace vd::script {

class HostRegistry;

// A script object that stands for a component: it has the Name and Tag every
// component of the forms has. Host classes (queries, tables, mail clients, the
// tab page, later editors and grids) derive from it.
class ComponentObject : public Object {
 public:
  ComponentObject(const ClassInfo* classInfo, const QString& name) : Object(classInfo), name_(name) {}

  virtual QString name() const { return name_; }
  virtual void setName(const QString& name) { name_ = name; }
  virtual qint64 tag() const { return tag_; }
  virtual void setTag(qint64 tag) { tag_ = tag; }

  // TComponent with Name and Tag; the host's classes derive from it.
  static void registerClass(HostRegistry& registry);

 private:
  QString name_;
  qint64 tag_ = 0;
};

}  // namespace vd::script
