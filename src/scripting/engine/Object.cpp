/*
 * destroy() runs onDestroy only the first time; later calls return at once.
 */
#include "scripting/engine/Object.h"

namespace vd::script {

Object::~Object() = default;

void Object::destroy() {
  if (destroyed_) return;
  destroyed_ = true;
  onDestroy();
}

}  // namespace vd::script
