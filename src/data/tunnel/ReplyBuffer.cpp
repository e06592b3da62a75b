/*
 * Backs ReplyBuffer with one private anonymous mapping, sized for the gap plus the limit and
 * unmapped whole in the destructor. It is asked with MAP_NORESERVE, so pages take memory only once
 * written. The madvise result is not checked, so without huge pages the mapping simply keeps
 * normal ones.
 */
#include "ReplyBuffer.h"

#include "data/EDatabaseError.h"

#include <sys/mman.h>
#include <QString>
#include <new>

namespace vd::data {

namespace {
constexpr size_t kSinLimite = size_t(8) << 30;  // what a reply without a limit may reserve
constexpr size_t kPagina = size_t(2) << 20;
}  // namespace

ReplyBuffer::ReplyBuffer(size_t hueco, size_t limite) : hueco_(hueco), inicio_(hueco), fin_(hueco), limite_(limite) {
  capacidad_ = hueco + (limite == 0 ? kSinLimite : limite);
  // Rounds up to whole 2 MiB units: a gap of 64 with a 1 MiB limit gives a capacity of 1048640 and
  // reserves 2097152 bytes.
  reservado_ = (capacidad_ + kPagina - 1) / kPagina * kPagina;
  void* p = ::mmap(nullptr, reservado_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  if (p == MAP_FAILED) throw std::bad_alloc();
  base_ = static_cast<char*>(p);
  ::madvise(base_, reservado_, MADV_HUGEPAGE);
}

ReplyBuffer::~ReplyBuffer() { ::munmap(base_, reservado_); }

bool ReplyBuffer::anteponer(std::string_view texto) {
  if (texto.size() > inicio_) return false;
  inicio_ -= texto.size();
  std::char_traits<char>::copy(base_ + inicio_, texto.data(), texto.size());
  return true;
}

void ReplyBuffer::sinEspacio() const {
  throw EDatabaseError(QStringLiteral("La respuesta supera el límite del túnel (%1 bytes)").arg(qulonglong(limite_)));
}

}  // namespace vd::data
