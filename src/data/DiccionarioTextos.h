#pragma once

#include "PodBuffer.h"

#include <QtGlobal>
#include <string_view>

namespace vd::data {

// The distinct texts of a column, each kept once and numbered from 0 in the order they
// were added. An open-addressing table of numbers (a power of two of slots, at most half
// full) finds the number of a text from its bytes, so a column of cities or product names
// holds a four-byte number per row and each name once.
class DiccionarioTextos {
 public:
  quint32 entradas() const { return static_cast<quint32>(largos_.size()); }
  std::string_view entrada(quint32 codigo) const {
    return std::string_view(textos_.data() + inicios_[codigo], largos_[codigo]);
  }
  // Where an entry lies in textos().
  quint64 inicio(quint32 codigo) const { return inicios_[codigo]; }
  quint32 largo(quint32 codigo) const { return largos_[codigo]; }
  const PodBuffer<char>& textos() const { return textos_; }

  // The number of a text; a text not yet held is added and nueva says so.
  quint32 codigo(std::string_view texto, bool& nueva);

  // Hands over the bytes of every entry (at inicio/largo) and forgets them.
  PodBuffer<char> soltarTextos();
  void clear();   // forgets every entry and gives the memory back
  void shrink();  // gives back spare capacity left by loading
  qsizetype memoryBytes() const;

 private:
  static quint64 hash(std::string_view texto);
  void crecer();

  PodBuffer<char> textos_;
  PodBuffer<quint64> inicios_;
  PodBuffer<quint32> largos_;
  PodBuffer<quint32> hashes_;  // the low half of each entry's hash: a cheap first test, and the slot
  PodBuffer<quint32> tabla_;   // entry numbers by slot, all bits set in an empty one
};

}  // namespace vd::data
