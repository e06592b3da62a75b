#pragma once

#include <cstdlib>
#include <cstring>
#include <new>
#include <type_traits>

#include <sys/mman.h>

namespace vd::data {

// A growable array of plain values. Small arrays live on the heap; from a megabyte on the
// array has pages mapped of its own, which grow by remapping instead of copying and go
// back to the system when freed, so loading a million rows neither copies a column at
// every doubling nor holds two copies of it at its peak.
template <typename T>
class PodBuffer {
  static_assert(std::is_trivially_copyable_v<T>, "PodBuffer holds plain values only");

 public:
  PodBuffer() = default;
  PodBuffer(const PodBuffer&) = delete;
  PodBuffer& operator=(const PodBuffer&) = delete;
  PodBuffer(PodBuffer&& other) noexcept : data_(other.data_), size_(other.size_), capacity_(other.capacity_) {
    other.data_ = nullptr;
    other.size_ = other.capacity_ = 0;
  }
  PodBuffer& operator=(PodBuffer&& other) noexcept {
    if (this != &other) {
      release();
      data_ = other.data_;
      size_ = other.size_;
      capacity_ = other.capacity_;
      other.data_ = nullptr;
      other.size_ = other.capacity_ = 0;
    }
    return *this;
  }
  ~PodBuffer() { release(); }

  size_t size() const { return size_; }
  size_t capacity() const { return capacity_; }
  bool empty() const { return size_ == 0; }
  T* data() { return data_; }
  const T* data() const { return data_; }
  T& operator[](size_t i) { return data_[i]; }
  const T& operator[](size_t i) const { return data_[i]; }

  void push_back(T value) {
    if (size_ == capacity_) grow(size_ + 1);
    data_[size_++] = value;
  }
  // Appends n values from p (p must not point into this buffer).
  void append(const T* p, size_t n) {
    if (n == 0) return;
    if (size_ + n > capacity_) grow(size_ + n);
    std::memcpy(data_ + size_, p, n * sizeof(T));
    size_ += n;
  }
  void insert(size_t at, T value) {
    if (size_ == capacity_) grow(size_ + 1);
    std::memmove(data_ + at + 1, data_ + at, (size_ - at) * sizeof(T));
    data_[at] = value;
    ++size_;
  }
  void erase(size_t at) {
    std::memmove(data_ + at, data_ + at + 1, (size_ - at - 1) * sizeof(T));
    --size_;
  }
  void clear() { size_ = 0; }
  void reserve(size_t n) {
    if (n > capacity_) setCapacity(n);
  }
  void shrink_to_fit() {
    if (capacity_ > size_) setCapacity(size_);
  }

 private:
  void grow(size_t needed) {
    size_t next = capacity_ < 16 ? 16 : capacity_ * 2;
    if (next < needed) next = needed;
    setCapacity(next);
  }
  static constexpr size_t kMappedBytes = size_t(1) << 20;
  static size_t pageRounded(size_t bytes) {
    const size_t page = 4096;
    return (bytes + page - 1) / page * page;
  }
  bool mapped() const { return capacity_ * sizeof(T) >= kMappedBytes; }

  void release() {
    if (!data_) return;
    if (mapped())
      munmap(data_, capacity_ * sizeof(T));
    else
      std::free(data_);
    data_ = nullptr;
  }

  void setCapacity(size_t n) {
    const size_t bytes = n * sizeof(T);
    if (n == 0) {
      release();
      capacity_ = 0;
      return;
    }
    if (bytes < kMappedBytes) {
      if (mapped()) {  // a mapped array given back down to heap size
        void* p = std::malloc(bytes);
        if (!p) throw std::bad_alloc();
        std::memcpy(p, data_, size_ * sizeof(T));
        release();
        data_ = static_cast<T*>(p);
      } else {
        void* p = std::realloc(data_, bytes);
        if (!p) throw std::bad_alloc();
        data_ = static_cast<T*>(p);
      }
      capacity_ = n;
      return;
    }
    // Mapped sizes are whole pages; the capacity takes up the rounding.
    const size_t mappedBytes = pageRounded(bytes);
    void* p;
    if (mapped()) {
      p = mremap(data_, capacity_ * sizeof(T), mappedBytes, MREMAP_MAYMOVE);
      if (p == MAP_FAILED) throw std::bad_alloc();
    } else {
      p = mmap(nullptr, mappedBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
      if (p == MAP_FAILED) throw std::bad_alloc();
      // Large pages where the system offers them: far fewer faults while a column fills.
      madvise(p, mappedBytes, MADV_HUGEPAGE);
      if (data_) std::memcpy(p, data_, size_ * sizeof(T));
      std::free(data_);
    }
    data_ = static_cast<T*>(p);
    capacity_ = mappedBytes / sizeof(T);
  }

  T* data_ = nullptr;
  size_t size_ = 0;
  size_t capacity_ = 0;
};

}  // namespace vd::data
