#pragma once

#include "scripting/engine/Object.h"

#include <QString>

namespace vd::script {

// An instance of Exception or one of its subclasses.
class ExceptionObject : public Object {
 public:
  ExceptionObject(const ClassInfo* classInfo, const QString& message) : Object(classInfo), message(message) {}

  QString message;
};

}  // namespace vd::script
