/*
 * Both directions work on the text's Latin-1 bytes, one byte per character, so the hexadecimal
 * escapes stand for Latin-1 codes; a character outside Latin-1 does not survive toLatin1. Decoding
 * accepts upper- and lower-case hexadecimal digits, though encoding writes lower case only.
 */
#include "FormEncoding.h"

#include "EDatabaseError.h"

namespace vd::data {

namespace {
bool staysAsItIs(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
         QByteArrayView("!$'()*-.@_").contains(c);
}
int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}
}  // namespace

QString codificarFormulario(const QString& text) {
  static const char digits[] = "0123456789abcdef";
  QString out;
  // "a/b c" becomes "a%2fb+c".
  for (const char c : text.toLatin1()) {
    const auto byte = static_cast<unsigned char>(c);
    if (staysAsItIs(c))
      out += QLatin1Char(c);
    else if (c == ' ')
      out += QLatin1Char('+');
    else
      out += QLatin1Char('%') + QLatin1Char(digits[byte >> 4]) + QLatin1Char(digits[byte & 15]);
  }
  return out;
}

QString decodificarFormulario(const QString& encoded) {
  const QByteArray in = encoded.toLatin1();
  QByteArray out;
  for (qsizetype i = 0; i < in.size(); ++i) {
    const char c = in[i];
    if (c == '+') {
      out += ' ';
    } else if (c != '%') {
      out += c;
    } else if (i + 1 < in.size() && in[i + 1] == '%') {
      out += '%';
      ++i;
    } else {
      // Both digits must be present and hexadecimal: "%4" at the end or "%zz" throws, giving the
      // escape's position counted from 1.
      const int high = i + 2 < in.size() ? hexValue(in[i + 1]) : -1;
      const int low = i + 2 < in.size() ? hexValue(in[i + 2]) : -1;
      if (high < 0 || low < 0)
        throw EDatabaseError(QStringLiteral("Codificación inválida en \"%1\" (posición %2)").arg(encoded).arg(i + 1));
      out += char(high * 16 + low);
      i += 2;
    }
  }
  // The bytes go back through Latin-1, undoing the toLatin1 of encoding.
  return QString::fromLatin1(out);
}

}  // namespace vd::data
