/*
 * Unpacks every entry of a zip archive into a name-to-bytes table using minizip. A guard closes
 * the archive on every exit, and a running total of unpacked bytes across all entries stops at
 * kMaximoArchivoZip.
 */
#include "viewers/libro/ArchivoZip.h"

#include "viewers/MinizipLibrary.h"

#include <QFile>
#include <memory>
#include <stdexcept>

namespace vd::viewers {

namespace {
[[noreturn]] void fallar(const QString& mensaje) { throw std::runtime_error(mensaje.toStdString()); }
}  // namespace

QHash<QString, QByteArray> leerArchivoZip(const QString& archivo) {
  const QByteArray path = QFile::encodeName(archivo);
  unzFile zip = unzOpen64(path.constData());
  if (!zip) fallar(QStringLiteral("%1 no es un libro .xlsx legible").arg(archivo));
  // Closes the archive when any failure below throws.
  std::unique_ptr<void, int (*)(unzFile)> guard(zip, unzClose);
  QHash<QString, QByteArray> entradas;
  qint64 total = 0;
  for (int rc = unzGoToFirstFile(zip); rc == UNZ_OK; rc = unzGoToNextFile(zip)) {
    char name[512];
    unz_file_info64 info;
    if (unzGetCurrentFileInfo64(zip, &info, name, sizeof name, nullptr, 0, nullptr, 0) != UNZ_OK)
      fallar(QStringLiteral("%1: entrada ilegible").arg(archivo));
    if (unzOpenCurrentFile(zip) != UNZ_OK) fallar(QStringLiteral("%1: entrada ilegible").arg(archivo));
    QByteArray data;
    // The reservation is capped at 64 MiB whatever size the entry declares; the data still grows
    // past it as it is read.
    data.reserve(qsizetype(std::min<quint64>(info.uncompressed_size, 64u << 20)));
    char buffer[65536];
    int n;
    while ((n = unzReadCurrentFile(zip, buffer, sizeof buffer)) > 0) {
      // The total runs over all entries: two 600 MiB entries fail on the second.
      total += n;
      if (total > kMaximoArchivoZip) {
        unzCloseCurrentFile(zip);
        fallar(QStringLiteral("%1 es demasiado grande para abrirlo").arg(archivo));
      }
      data.append(buffer, n);
    }
    unzCloseCurrentFile(zip);
    // A negative count from the last read means a read error, not the end of the entry.
    if (n < 0) fallar(QStringLiteral("%1: entrada dañada %2").arg(archivo, QString::fromUtf8(name)));
    // An entry whose name repeats replaces the earlier one.
    entradas.insert(QString::fromUtf8(name), data);
  }
  return entradas;
}

}  // namespace vd::viewers
