#pragma once

namespace vd::script {

// Base of the heap parts of script values (arrays, records, sets, objects).
// A script runs on one thread, so the count is a plain integer.
class RefCounted {
 public:
  RefCounted() = default;
  RefCounted(const RefCounted&) = delete;
  RefCounted& operator=(const RefCounted&) = delete;
  virtual ~RefCounted() = default;

  void retain() noexcept { ++refs_; }
  void release() noexcept {
    if (--refs_ == 0) delete this;
  }
  int refCount() const noexcept { return refs_; }

 private:
  int refs_ = 0;
};

}  // namespace vd::script
