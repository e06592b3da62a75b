#pragma once

#include <QByteArray>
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

// Whether a property the code promises holds; a broken one aborts like a crash, so
// libFuzzer keeps the input that shows it.
inline void require(bool holds, const char* what) {
  if (!holds) {
    fprintf(stderr, "propiedad rota: %s\n", what);
    abort();
  }
}

}  // namespace vd::fuzz
