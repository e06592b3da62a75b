/*
 * Runs one background thread that cancels statements once they pass their deadline. vigilar adds a
 * Vigilancia to a shared list under mutex_ and wakes the thread, and the Turno it returns removes
 * that entry when destroyed. vigilarEnHilo sleeps until the earliest deadline, cancels one expired
 * statement at a time with the lock released, and moves its deadline one second on. The statement
 * is therefore cancelled again while it stays listed. cancelarTodas pulls every deadline to now.
 */
#include "StatementWatchdog.h"

#include "data/Connection.h"

namespace vd::tunnel {

namespace {

constexpr std::chrono::seconds kReintento{1};

}  // namespace

// The thread starts in the initializer list. hilo_ is declared last, so every member it touches is
// already constructed.
StatementWatchdog::StatementWatchdog() : hilo_([this] { vigilarEnHilo(); }) {}

// fin_ is set under the lock before notifying, so a waiting thread sees it. join then waits out
// any cancellation in progress.
StatementWatchdog::~StatementWatchdog() {
  {
    const std::lock_guard lock(mutex_);
    fin_ = true;
  }
  cambio_.notify_all();
  hilo_.join();
}

StatementWatchdog::Turno::Turno(StatementWatchdog& perro, std::list<Vigilancia>::iterator vigilancia)
    : perro_(perro), vigilancia_(vigilancia) {}

StatementWatchdog::Turno::~Turno() {
  std::unique_lock lock(perro_.mutex_);
  // Waits until no cancelarSentencia is running for this entry, so the thread never holds a
  // pointer to an erased entry.
  perro_.cambio_.wait(lock, [this] { return !vigilancia_->cancelando; });
  perro_.vigiladas_.erase(vigilancia_);
}

bool StatementWatchdog::Turno::cancelada() const {
  const std::lock_guard lock(perro_.mutex_);
  return vigilancia_->cancelada;
}

bool StatementWatchdog::Turno::porDetencion() const {
  const std::lock_guard lock(perro_.mutex_);
  return vigilancia_->porDetencion;
}

std::unique_ptr<StatementWatchdog::Turno> StatementWatchdog::vigilar(data::Connection& conexion,
                                                                     std::chrono::milliseconds limite) {
  std::list<Vigilancia>::iterator v;
  {
    const std::lock_guard lock(mutex_);
    const auto ahora = std::chrono::steady_clock::now();
    // std::list iterators stay valid while other entries are added or erased, which keeps each
    // Turno's iterator usable. While stopping, the deadline is now.
    v = vigiladas_.insert(vigiladas_.end(), Vigilancia{&conexion, deteniendo_ ? ahora : ahora + limite});
    v->porDetencion = deteniendo_;
  }
  cambio_.notify_all();
  return std::make_unique<Turno>(*this, v);
}

void StatementWatchdog::cancelarTodas() {
  {
    const std::lock_guard lock(mutex_);
    deteniendo_ = true;
    const auto ahora = std::chrono::steady_clock::now();
    for (Vigilancia& v : vigiladas_) {
      v.plazo = ahora;
      // Only statements not already cancelled for their own deadline are marked as stopped by
      // cancelarTodas.
      v.porDetencion = v.porDetencion || !v.cancelada;
    }
  }
  cambio_.notify_all();
}

void StatementWatchdog::vigilarEnHilo() {
  std::unique_lock lock(mutex_);
  while (!fin_) {
    const auto ahora = std::chrono::steady_clock::now();
    auto proximo = std::chrono::steady_clock::time_point::max();
    Vigilancia* vencida = nullptr;
    for (Vigilancia& v : vigiladas_) {
      if (v.cancelando) continue;
      if (v.plazo <= ahora) {
        vencida = &v;
        break;
      }
      proximo = std::min(proximo, v.plazo);
    }
    if (!vencida) {
      // With no deadlines at all, the thread waits until vigilar, cancelarTodas or the destructor
      // notifies it.
      if (proximo == std::chrono::steady_clock::time_point::max())
        cambio_.wait(lock);
      else
        cambio_.wait_until(lock, proximo);
      continue;
    }
    // Cancelling may take a while (MariaDB asks the server on a connection of its own): the
    // lock is let go meanwhile, and the statement's Turno waits for it before ending.
    vencida->cancelada = true;
    vencida->cancelando = true;
    vencida->plazo = ahora + kReintento;
    data::Connection* conexion = vencida->conexion;
    lock.unlock();
    try {
      conexion->cancelarSentencia();
    } catch (...) {
      // The statement may have ended meanwhile, or the server cannot be asked: it is tried again.
    }
    lock.lock();
    vencida->cancelando = false;
    // Wakes any Turno destructor waiting for this entry's cancellation to end.
    cambio_.notify_all();
  }
}

}  // namespace vd::tunnel
