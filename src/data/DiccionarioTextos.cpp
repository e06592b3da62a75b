/*
 * Interns the texts of a column. codigo hashes a text and probes the slot table linearly from the
 * hash's low bits. A new text's bytes are appended to one shared buffer, with its start, length
 * and low hash half kept beside it, and its number is stored in the empty slot the probe ended on.
 * Once more than half the slots are in use, crecer doubles the table. soltarTextos moves the byte
 * buffer out and clears everything else, so the numbers handed out before it no longer resolve.
 */
#include "DiccionarioTextos.h"

#include "HashTexto.h"

#include <cstring>

namespace vd::data {

namespace {

constexpr quint32 kLibre = 0xFFFFFFFFu;
constexpr size_t kTablaInicial = 64;

}  // namespace

quint64 DiccionarioTextos::hash(std::string_view texto) { return hashTexto(texto); }

quint32 DiccionarioTextos::codigo(std::string_view texto, bool& nueva) {
  // The slot table is built on the first lookup, so an unused dictionary allocates nothing; its
  // size must stay a power of two for the mask to pick a slot.
  if (tabla_.empty()) {
    tabla_.reserve(kTablaInicial);
    for (size_t i = 0; i < kTablaInicial; ++i) tabla_.push_back(kLibre);
  }
  const auto h = static_cast<quint32>(hash(texto));
  // With 64 slots the mask is 63, so a hash whose low bits give 65 starts probing at slot 1.
  const size_t mascara = tabla_.size() - 1;
  size_t ranura = h & mascara;
  for (;;) {
    const quint32 c = tabla_[ranura];
    // The table is kept at most half full, so some slot is always empty and the probe always ends
    // here or on a match.
    if (c == kLibre) break;
    // The stored hash and the length are compared before memcmp, so most mismatches cost no byte
    // compare; an empty text matches on length alone.
    if (hashes_[c] == h && largos_[c] == texto.size() &&
        (texto.empty() || std::memcmp(textos_.data() + inicios_[c], texto.data(), texto.size()) == 0)) {
      nueva = false;
      return c;
    }
    ranura = (ranura + 1) & mascara;
  }
  const quint32 c = entradas();
  inicios_.push_back(textos_.size());
  largos_.push_back(static_cast<quint32>(texto.size()));
  hashes_.push_back(h);
  textos_.append(texto.data(), texto.size());
  tabla_[ranura] = c;
  // Growing right after the insert keeps the table at most half full: the 33rd entry in 64 slots
  // doubles it to 128.
  if (size_t(entradas()) * 2 > tabla_.size()) crecer();
  nueva = true;
  return c;
}

void DiccionarioTextos::crecer() {
  const size_t tamano = tabla_.size() * 2;
  PodBuffer<quint32> tabla;
  tabla.reserve(tamano);
  for (size_t i = 0; i < tamano; ++i) tabla.push_back(kLibre);
  const size_t mascara = tamano - 1;
  for (quint32 c = 0; c < entradas(); ++c) {
    // Entries are placed again from their stored hashes, so no text is rehashed and every entry
    // keeps its number.
    size_t ranura = hashes_[c] & mascara;
    while (tabla[ranura] != kLibre) ranura = (ranura + 1) & mascara;
    tabla[ranura] = c;
  }
  tabla_ = std::move(tabla);
}

PodBuffer<char> DiccionarioTextos::soltarTextos() {
  PodBuffer<char> textos = std::move(textos_);
  clear();
  return textos;
}

void DiccionarioTextos::clear() {
  // Assigning fresh buffers, rather than clearing them, also gives their memory back.
  textos_ = PodBuffer<char>();
  inicios_ = PodBuffer<quint64>();
  largos_ = PodBuffer<quint32>();
  hashes_ = PodBuffer<quint32>();
  tabla_ = PodBuffer<quint32>();
}

void DiccionarioTextos::shrink() {
  // The slot table is not shrunk, since its size must stay a power of two and at least twice the
  // entries.
  textos_.shrink_to_fit();
  inicios_.shrink_to_fit();
  largos_.shrink_to_fit();
  hashes_.shrink_to_fit();
}

qsizetype DiccionarioTextos::memoryBytes() const {
  return static_cast<qsizetype>(textos_.capacity() + inicios_.capacity() * sizeof(quint64) +
                                largos_.capacity() * sizeof(quint32) + hashes_.capacity() * sizeof(quint32) +
                                tabla_.capacity() * sizeof(quint32));
}

}  // namespace vd::data
