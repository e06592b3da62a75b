#pragma once

#include <QtGlobal>
#include <cstring>
#include <string_view>

namespace vd::data {

// The hashing of the in-memory tables: texts a word at a time (the last word overlaps the
// one before it, so the usual short texts need no byte-wise copy), numbers by their bits,
// both finished by one mixing step.
inline quint64 mezclarBits(quint64 x) {
  x ^= x >> 30;
  x *= 0xBF58476D1CE4E5B9ull;
  x ^= x >> 27;
  x *= 0x94D049BB133111EBull;
  x ^= x >> 31;
  return x;
}

inline quint64 palabraEn(const char* p) {
  quint64 k;
  std::memcpy(&k, p, 8);
  return k;
}

// The last bytes of a text (fewer than 8) as one word, without reading past its end.
inline quint64 colaDeTexto(const char* p, size_t n) {
  const auto media = [](const char* q) {
    quint32 k;
    std::memcpy(&k, q, 4);
    return quint64(k);
  };
  if (n >= 4) return media(p) | (media(p + n - 4) << 32);
  quint64 k = 0;
  for (size_t i = 0; i < n; ++i) k |= quint64(quint8(p[i])) << (8 * i);
  return k;
}

inline quint64 hashTexto(std::string_view s) {
  constexpr quint64 kMezcla = 0x9E3779B97F4A7C15ull;
  const char* p = s.data();
  const size_t n = s.size();
  quint64 h = kMezcla ^ n;
  if (n >= 8) {
    for (size_t i = 0; i + 8 < n; i += 8) {
      h = (h ^ palabraEn(p + i)) * kMezcla;
      h ^= h >> 32;
    }
    h = (h ^ palabraEn(p + n - 8)) * kMezcla;
  } else {
    h = (h ^ colaDeTexto(p, n)) * kMezcla;
  }
  return mezclarBits(h);
}

// Equal bytes, compared a word at a time for short texts.
inline bool mismosBytes(std::string_view a, std::string_view b) {
  const size_t n = a.size();
  if (n != b.size()) return false;
  if (n >= 8 && n <= 16)
    return palabraEn(a.data()) == palabraEn(b.data()) && palabraEn(a.data() + n - 8) == palabraEn(b.data() + n - 8);
  if (n < 8) return colaDeTexto(a.data(), n) == colaDeTexto(b.data(), n);
  return std::memcmp(a.data(), b.data(), n) == 0;
}

}  // namespace vd::data
