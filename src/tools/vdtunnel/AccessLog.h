#pragma once

#include <QDateTime>
#include <QString>
#include <cstdio>
#include <mutex>

namespace vd::tunnel {

// One request as the access log keeps it. Never the statement, the token, a password or a
// connect string: only what says who asked what kind of thing and how it went.
struct AccessEntry {
  QDateTime cuando;   // UTC
  QString par;        // the peer's address
  QString destino;    // the target's name; empty when none was found
  QString clase;      // the statement's first keyword (StatementKind::palabraParaRegistro)
  int estado = 0;     // HTTP status
  qint64 filas = -1;  // rows read or touched; -1 when no statement ran
  qint64 bytes = 0;   // of the reply as sent
  qint64 milisegundos = 0;
};

// The access log: one line per request, appended and flushed at once, from any thread:
//   2026-03-05T09:30:00.123Z 127.0.0.1 negocio select 200 42 5120 3
// (time, peer, target or "-", statement word or "-", status, rows or "-", bytes, ms).
class AccessLog {
 public:
  // Appends to `archivo`, or writes to standard error when it is empty.
  explicit AccessLog(const QString& archivo);
  ~AccessLog();
  AccessLog(const AccessLog&) = delete;
  AccessLog& operator=(const AccessLog&) = delete;

  bool abierto() const { return salida_ != nullptr; }
  QString error() const { return error_; }

  void escribir(const AccessEntry& entrada);
  static QString linea(const AccessEntry& entrada);

 private:
  std::mutex mutex_;
  std::FILE* salida_ = nullptr;
  bool propio_ = false;
  QString error_;
};

}  // namespace vd::tunnel
