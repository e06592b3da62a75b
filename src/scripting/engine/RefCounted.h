#pragma once

namespace vd::script {

// Base of the heap parts of script values (arrays, records, sets, objects).
// A script runs on one thread, so the count is a plain integer.
class RefCounted {
 public:
  RefCounted() : refs_(0) {}
  RefCounted(const RefCounted&) = delete;
  RefCounted& operator=(const RefCounted&) = delete;
  virtual ~RefCounted() = default;

  void retain() noexcept { ++refs_; }
  void release() noexcept {
    if (--refs_ == 0) destroy();
  }
  int refCount() const noexcept { return refs_; }

 private:
  // Deletes this and then, one at a time, whatever that deletion releases: a
  // value nested a million levels deep goes without a million nested calls.
  void destroy() noexcept;

  union {
    int refs_;
    RefCounted* nextDead_;  // once the count is zero: the next one waiting to be deleted
  };
};

}  // namespace vd::script
