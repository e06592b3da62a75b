/*
 * Lends database connections for one target under a cap on how many are out at once, reusing idle
 * ones by exact connect string. tomar waits until prestadas_ drops below maximo_, then takes a
 * matching idle connection or creates and prepares a new one. The Prestamo it returns hands the
 * connection back to devolver from its destructor, which keeps or drops it and wakes one waiter.
 * mutex_ guards the counter and the idle list.
 */
#include "TargetPool.h"

#include "data/Connection.h"
#include "data/ConnectionPool.h"

#include <algorithm>

namespace vd::tunnel {

TargetPool::TargetPool(int maximo, std::function<void(data::Connection&)> preparar)
    : maximo_(maximo), preparar_(std::move(preparar)) {}

TargetPool::~TargetPool() = default;

TargetPool::Prestamo::Prestamo(TargetPool& pool, std::shared_ptr<data::Connection> conexion)
    : pool_(pool), conexion_(std::move(conexion)) {}

TargetPool::Prestamo::~Prestamo() { pool_.devolver(std::move(conexion_), descartar_); }

std::unique_ptr<TargetPool::Prestamo> TargetPool::tomar(const QString& cadena, std::chrono::milliseconds espera) {
  std::unique_lock lock(mutex_);
  // The predicate is checked under the lock, so a spurious wakeup cannot let more than maximo_
  // out; a timeout changes nothing.
  if (!libre_.wait_for(lock, espera, [this] { return prestadas_ < maximo_; })) return nullptr;
  std::shared_ptr<data::Connection> conexion;
  const auto guardada = std::find_if(guardadas_.begin(), guardadas_.end(),
                                     [&cadena](const auto& c) { return c->connectString() == cadena; });
  if (guardada != guardadas_.end()) {
    conexion = *guardada;
    guardadas_.erase(guardada);
  } else {
    // Room for a new one: the connection idle longest (another user's) gives way.
    if (!guardadas_.empty() && prestadas_ + static_cast<int>(guardadas_.size()) >= maximo_)
      guardadas_.erase(guardadas_.begin());
    // If create or preparar_ throws, prestadas_ is not incremented, so the failed request takes no
    // slot.
    conexion = data::ConnectionPool::create(cadena);
    preparar_(*conexion);
  }
  ++prestadas_;
  return std::make_unique<Prestamo>(*this, std::move(conexion));
}

void TargetPool::devolver(std::shared_ptr<data::Connection> conexion, bool descartar) {
  {
    const std::lock_guard lock(mutex_);
    if (!descartar) guardadas_.push_back(std::move(conexion));
    --prestadas_;
  }
  libre_.notify_one();
  // A discarded connection closes here, outside the lock.
}

int TargetPool::prestadas() const {
  const std::lock_guard lock(mutex_);
  return prestadas_;
}

int TargetPool::guardadas() const {
  const std::lock_guard lock(mutex_);
  return static_cast<int>(guardadas_.size());
}

}  // namespace vd::tunnel
