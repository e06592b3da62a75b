#include "scripting/engine/RefCounted.h"

namespace vd::script {

void RefCounted::destroy() noexcept {
  // Deleting an array or an object releases what it holds; that waits in this list
  // instead of being deleted from inside the destructor that released them.
  thread_local RefCounted* waiting = nullptr;
  thread_local bool deleting = false;
  nextDead_ = waiting;
  waiting = this;
  if (deleting) return;
  deleting = true;
  while (waiting) {
    RefCounted* dead = waiting;
    waiting = dead->nextDead_;
    delete dead;
  }
  deleting = false;
}

}  // namespace vd::script
