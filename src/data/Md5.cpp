/*
 * Hashes a text with MD5 after narrowing it to one byte per character.
 */
#include "data/Md5.h"

#include <QCryptographicHash>
#include <QList>

namespace vd::data {

QString md5Hex(const QString& text) {
  QByteArray bytes;
  bytes.reserve(text.size());
  // Each code point becomes one byte, so a surrogate pair turns into a single "?".
  for (const char32_t c : text.toUcs4()) bytes.append(c < 0x80 ? char(c) : '?');
  return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex());
}

}  // namespace vd::data
