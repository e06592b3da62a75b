#pragma once

#include <chrono>
#include <condition_variable>
#include <list>
#include <memory>
#include <mutex>
#include <thread>

namespace vd::data {
class Connection;
}

namespace vd::tunnel {

// Cancels the statements that run past their time (Connection::cancelarSentencia) from a
// thread of its own. A statement that goes on after its cancellation (it had not started
// yet, or the back-end did not stop it) is cancelled again every second until it ends.
class StatementWatchdog {
 public:
  StatementWatchdog();
  ~StatementWatchdog();
  StatementWatchdog(const StatementWatchdog&) = delete;
  StatementWatchdog& operator=(const StatementWatchdog&) = delete;

  struct Vigilancia;
  // Watches one statement while it lives; destroy it as soon as the statement is over,
  // before the connection serves anything else (it waits for a cancellation under way).
  class Turno {
   public:
    Turno(StatementWatchdog& perro, std::list<Vigilancia>::iterator vigilancia);
    ~Turno();
    Turno(const Turno&) = delete;
    Turno& operator=(const Turno&) = delete;
    // Whether the statement was cancelled: its time ran out, or everything was stopped.
    bool cancelada() const;
    bool porDetencion() const;

   private:
    StatementWatchdog& perro_;
    std::list<Vigilancia>::iterator vigilancia_;
  };

  std::unique_ptr<Turno> vigilar(data::Connection& conexion, std::chrono::milliseconds limite);
  // Cancels every statement now, and those watched from now on as soon as they start (the
  // server is stopping).
  void cancelarTodas();

  struct Vigilancia {
    data::Connection* conexion;
    std::chrono::steady_clock::time_point plazo;
    bool cancelada = false;
    bool porDetencion = false;
    bool cancelando = false;  // cancelarSentencia is running for it
  };

 private:
  void vigilarEnHilo();

  std::mutex mutex_;
  std::condition_variable cambio_;
  std::list<Vigilancia> vigiladas_;
  bool deteniendo_ = false;
  bool fin_ = false;
  std::thread hilo_;
};

}  // namespace vd::tunnel
