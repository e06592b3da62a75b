#pragma once

#include <QString>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace vd::data {
class Connection;
}

namespace vd::tunnel {

// The database connections of one target: at most `maximo` lent at once, and no more kept.
// A request waits for a free one; connections idle between requests are kept for the next
// request with the same connect string (targets whose requests bring their own credentials
// have one string per user, so a user's connection serves that user only).
class TargetPool {
 public:
  // `preparar` sets up each new connection before its first use.
  TargetPool(int maximo, std::function<void(data::Connection&)> preparar);
  ~TargetPool();

  // A lent connection, given back when it is destroyed.
  class Prestamo {
   public:
    Prestamo(TargetPool& pool, std::shared_ptr<data::Connection> conexion);
    ~Prestamo();
    Prestamo(const Prestamo&) = delete;
    Prestamo& operator=(const Prestamo&) = delete;

    data::Connection& conexion() { return *conexion_; }
    // The connection is closed when given back instead of being kept for the next request.
    void descartar() { descartar_ = true; }

   private:
    TargetPool& pool_;
    std::shared_ptr<data::Connection> conexion_;
    bool descartar_ = false;
  };

  // A connection for `cadena`, waiting up to `espera` for the target to have one free;
  // nullptr when none came free in time. Raises EDatabaseError when the connection cannot be
  // made (the connect string names no back-end).
  std::unique_ptr<Prestamo> tomar(const QString& cadena, std::chrono::milliseconds espera);

  int prestadas() const;
  int guardadas() const;

 private:
  void devolver(std::shared_ptr<data::Connection> conexion, bool descartar);

  const int maximo_;
  const std::function<void(data::Connection&)> preparar_;
  mutable std::mutex mutex_;
  std::condition_variable libre_;
  int prestadas_ = 0;
  std::vector<std::shared_ptr<data::Connection>> guardadas_;  // idle, the oldest first
};

}  // namespace vd::tunnel
