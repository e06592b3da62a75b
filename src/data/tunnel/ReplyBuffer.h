#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace vd::data {

// The bytes of a large reply, written once from front to back. Its address space is reserved
// up front (as much as the reply may take), so it never moves nor copies as it grows, and
// the system backs it with huge pages where it can: a reply of many megabytes costs a few
// page faults instead of one per 4 KiB, and no copy at each doubling as a string would.
//
// A gap left before the first byte takes a header written last (its row count is known only
// then) without moving what follows it.
class ReplyBuffer {
 public:
  // Raises EDatabaseError "La respuesta supera el límite del túnel (N bytes)" when the
  // bytes after the gap would pass `limite`.
  ReplyBuffer(size_t hueco, size_t limite);
  ~ReplyBuffer();
  ReplyBuffer(const ReplyBuffer&) = delete;
  ReplyBuffer& operator=(const ReplyBuffer&) = delete;

  void append(const char* datos, size_t n) {
    if (fin_ + n > capacidad_) sinEspacio();
    std::char_traits<char>::copy(base_ + fin_, datos, n);
    fin_ += n;
  }
  void append(std::string_view texto) { append(texto.data(), texto.size()); }
  ReplyBuffer& operator+=(char c) {
    if (fin_ + 1 > capacidad_) sinEspacio();
    base_[fin_++] = c;
    return *this;
  }
  // Bytes written after the gap.
  size_t size() const { return fin_ - hueco_; }

  // Puts a text right before the first byte, in the gap; false when it does not fit.
  bool anteponer(std::string_view texto);
  std::string_view view() const { return {base_ + inicio_, fin_ - inicio_}; }

 private:
  [[noreturn]] void sinEspacio() const;

  char* base_ = nullptr;
  size_t reservado_ = 0;  // bytes of address space
  size_t capacidad_ = 0;  // the gap and the limit
  size_t hueco_ = 0;
  size_t inicio_ = 0;  // where the reply starts: the gap's end until a header goes before it
  size_t fin_ = 0;
  size_t limite_ = 0;
};

}  // namespace vd::data
