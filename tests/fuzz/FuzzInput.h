#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QString>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace vd::fuzz {

// The input as the bytes of a file: what a reader of stored text gets.
inline QByteArray bytesOf(const uint8_t* data, size_t size) {
  return QByteArray(reinterpret_cast<const char*>(data), qsizetype(size));
}

// The input as text: UTF-8, with the replacement character where the bytes are not.
inline QString textOf(const uint8_t* data, size_t size) { return QString::fromUtf8(bytesOf(data, size)); }

// The input written to a file of this process's own (name like "espacios.xml"), for readers
// that take a path; empty when it cannot be written. The file goes when the process ends.
inline QString inputFile(const char* name, const uint8_t* data, size_t size) {
  static const QString path = QDir::temp().filePath(
      QStringLiteral("vd-fuzz-%1-%2").arg(QCoreApplication::applicationPid()).arg(QLatin1String(name)));
  [[maybe_unused]] static const int cleanup = std::atexit([] { QFile::remove(path); });
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return QString();
  file.write(bytesOf(data, size));
  return path;
}

// Whether a property the code promises holds; a broken one aborts like a crash, so
// libFuzzer keeps the input that shows it.
inline void require(bool holds, const char* what) {
  if (!holds) {
    fprintf(stderr, "propiedad rota: %s\n", what);
    abort();
  }
}

}  // namespace vd::fuzz
