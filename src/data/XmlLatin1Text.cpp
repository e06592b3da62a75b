/*
 * Escapes element text in one pass: each character is written as itself, as an entity, as a
 * numeric reference, or dropped.
 */
#include "XmlLatin1Text.h"

namespace vd::data {

QString xmlLatin1Text(const QString& text) {
  QString out;
  out.reserve(text.size());
  for (const QChar c : text) {
    switch (c.unicode()) {
      case '&': out += QStringLiteral("&amp;"); break;
      case '<': out += QStringLiteral("&lt;"); break;
      case '>': out += QStringLiteral("&gt;"); break;
      default:
        if (c.unicode() < 0x20 && c != QLatin1Char('\t') && c != QLatin1Char('\n') && c != QLatin1Char('\r')) break;
        // The reference is decimal, so U+20AC is written as "&#8364;".
        if (c.unicode() > 0xFF)
          out += QStringLiteral("&#%1;").arg(c.unicode());
        else
          out += c;
    }
  }
  return out;
}

}  // namespace vd::data
