#pragma once

#include "scripting/engine/RefCounted.h"

namespace vd::script {

class ClassInfo;

// An instance of a host class as scripts see it. Hosts derive from it to carry
// their native data. Scripts free objects with Free; the memory itself goes
// when the last value that refers to it does, so a script that uses an object
// after freeing it gets an error, never a dangling pointer.
class Object : public RefCounted {
 public:
  explicit Object(const ClassInfo* classInfo) : class_(classInfo) {}
  ~Object() override;

  const ClassInfo* classInfo() const { return class_; }
  void setClassInfo(const ClassInfo* classInfo) { class_ = classInfo; }

  bool isDestroyed() const { return destroyed_; }
  // Free/Destroy: releases what the object holds; later use raises an error.
  void destroy();

 protected:
  // Releases native resources; called once, by destroy() or on deletion.
  virtual void onDestroy() {}

 private:
  const ClassInfo* class_;
  bool destroyed_ = false;
};

}  // namespace vd::script
