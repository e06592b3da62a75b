/*
 * Writes one text line per request, either to a file opened for appending or to standard error.
 * The constructor picks where the lines go and keeps any failure to open in error_. escribir
 * formats each entry through linea and writes it under a mutex. The destructor closes the file
 * only when this object opened it.
 */
#include "AccessLog.h"

#include <QStringList>
#include <cerrno>
#include <cstring>

namespace vd::tunnel {

AccessLog::AccessLog(const QString& archivo) {
  if (archivo.isEmpty()) {
    salida_ = stderr;
    return;
  }
  salida_ = std::fopen(archivo.toLocal8Bit().constData(), "ae");  // append, close on exec
  if (!salida_)
    error_ = QStringLiteral("No se puede abrir el registro de accesos %1: %2")
                 .arg(archivo, QString::fromLocal8Bit(std::strerror(errno)));
  // propio_ is true only when fopen succeeded, so stderr is never closed, and a failed open leaves
  // salida_ null, which makes escribir do nothing.
  propio_ = salida_ != nullptr;
}

AccessLog::~AccessLog() {
  if (propio_) std::fclose(salida_);
}

QString AccessLog::linea(const AccessEntry& e) {
  // An empty text becomes "-" so that every line keeps its eight space-separated fields.
  auto oGuion = [](const QString& s) { return s.isEmpty() ? QStringLiteral("-") : s; };
  return QStringList{e.cuando.toUTC().toString(Qt::ISODateWithMs),
                     oGuion(e.par),
                     oGuion(e.destino),
                     oGuion(e.clase),
                     QString::number(e.estado),
                     e.filas < 0 ? QStringLiteral("-") : QString::number(e.filas),
                     QString::number(e.bytes),
                     QString::number(e.milisegundos)}
      .join(QLatin1Char(' '));
}

void AccessLog::escribir(const AccessEntry& entrada) {
  if (!salida_) return;
  // The line is built before the lock is taken, so only the write and the flush are serialized,
  // and each line goes out whole in a single fwrite.
  const QByteArray texto = linea(entrada).toUtf8() + '\n';
  const std::lock_guard lock(mutex_);
  std::fwrite(texto.constData(), 1, size_t(texto.size()), salida_);
  std::fflush(salida_);
}

}  // namespace vd::tunnel
