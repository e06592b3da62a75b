#pragma once

#include "scripting/engine/RefCounted.h"

#include <QtGlobal>

namespace vd::script {

// The members of a small set: ordinal values 0..255. Never changed once a
// Value holds it, so sets can be shared freely.
class SetData : public RefCounted {
 public:
  static constexpr int Capacity = 256;

  bool contains(qint64 element) const {
    return element >= 0 && element < Capacity && (bits[element >> 6] >> (element & 63)) & 1;
  }
  void insert(qint64 element) { bits[element >> 6] |= quint64(1) << (element & 63); }
  void remove(qint64 element) { bits[element >> 6] &= ~(quint64(1) << (element & 63)); }
  bool isEmpty() const { return !(bits[0] | bits[1] | bits[2] | bits[3]); }

  quint64 bits[4] = {0, 0, 0, 0};
};

}  // namespace vd::script
