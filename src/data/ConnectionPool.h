#pragma once

#include "Connection.h"

#include <QString>
#include <memory>
#include <vector>

namespace vd::data {

// The shared connections of the UNIDAC back-end, one per distinct connect string, so
// that many query objects share few connections. Ten are kept; an eleventh string
// retires the one used least recently (it holds no state: it opens per operation).
class ConnectionPool {
 public:
  static constexpr int kSlots = 10;

  std::shared_ptr<Connection> acquire(const QString& connectString);
  int size() const { return static_cast<int>(slots_.size()); }
  void clear() { slots_.clear(); }

  // Makes the connection a UniDAC connect string asks for ("Provider Name=...").
  static std::shared_ptr<Connection> create(const QString& connectString);

 private:
  struct Slot {
    std::shared_ptr<Connection> connection;
    quint64 lastUse = 0;
  };
  std::vector<Slot> slots_;
  quint64 clock_ = 0;
};

}  // namespace vd::data
