/*
 * Converts doubles to text and back following the dialect's run-time library, not printf. Most
 * conversions start from decimalDigits, which reduces a value to at most 15 significant digits and
 * the exponent of the first one, so rounding works on that decimal form rather than on binary
 * fractions. floatToStr and fixed place those digits. formatFloat picks a section of its format,
 * counts its placeholders, gets the digits from fixed, then walks the section again to place them.
 */
#include "scripting/engine/NumberFormatter.h"

#include "scripting/engine/FormatSettings.h"

#include <cmath>

namespace vd::script {

void NumberFormatter::decimalDigits(double value, int precision, QString& digits, int& exponent) {
  // QString::number, not printf: the C library would follow LC_NUMERIC,
  // which the application object sets from the user's locale
  const QString text = QString::number(std::fabs(value), 'e', precision - 1);  // d.dddde[+-]xx
  const qsizetype e = text.indexOf(QLatin1Char('e'));
  digits = text.left(e);
  digits.remove(QLatin1Char('.'));
  exponent = text.mid(e + 1).toInt();
  while (digits.size() > 1 && digits.endsWith(QLatin1Char('0'))) digits.chop(1);
  if (digits == QLatin1String("0")) exponent = 0;
}

QString NumberFormatter::floatToStr(double value, const FormatSettings& fs) {
  if (std::isnan(value)) return QStringLiteral("Nan");
  if (std::isinf(value)) return value > 0 ? QStringLiteral("+Inf") : QStringLiteral("-Inf");
  QString digits;
  int exponent = 0;
  decimalDigits(value, 15, digits, exponent);
  if (digits == QLatin1String("0")) return QStringLiteral("0");
  QString out;
  if (value < 0) out += QLatin1Char('-');
  if (exponent >= 15 || exponent < -5) {
    out += digits.at(0);
    if (digits.size() > 1) out += fs.decimalSeparator + digits.mid(1);
    out += QLatin1Char('E') + QString::number(exponent);
    return out;
  }
  if (exponent < 0) {
    out += QLatin1Char('0') + QString(fs.decimalSeparator) + QString(-exponent - 1, QLatin1Char('0')) + digits;
    return out;
  }
  if (digits.size() <= exponent + 1) {
    out += digits + QString(exponent + 1 - digits.size(), QLatin1Char('0'));
  } else {
    out += digits.left(exponent + 1) + fs.decimalSeparator + digits.mid(exponent + 1);
  }
  return out;
}

// A separator goes before each digit that has a multiple of three digits after it: for "1234567"
// that is before indexes 1 and 4, giving "1,234,567".
QString NumberFormatter::groupThousands(const QString& integerPart, QChar separator) {
  QString out;
  const qsizetype n = integerPart.size();
  for (qsizetype i = 0; i < n; ++i) {
    if (i > 0 && (n - i) % 3 == 0) out += separator;
    out += integerPart.at(i);
  }
  return out;
}

// all holds intDigits integer digits followed by the fraction. It is cut after the wanted
// decimals, and a digit of 5 or more just past the cut carries leftwards. For 1.005 with two
// decimals, all = "1005" and keep = 3, so the '5' turns "100" into "101" and the result is "1.01".
QString NumberFormatter::fixed(double value, int decimals, bool thousands, const FormatSettings& fs) {
  if (std::isnan(value) || std::isinf(value)) return floatToStr(value, fs);
  decimals = qBound(0, decimals, 18);
  // round half away from zero on the 15-digit decimal form
  QString digits;
  int exponent = 0;
  decimalDigits(value, 15, digits, exponent);
  // digits d1 d2 ... with value = 0.d1d2... * 10^(exponent+1)
  int intDigits = exponent + 1;
  QString all;
  // Below 1 the digits get leading zeros: 0.05 (digits "5", exponent -2) gives all = "05" with no
  // integer digits, and one decimal rounds it to "0.1".
  if (intDigits <= 0) {
    all = QString(-intDigits, QLatin1Char('0')) + digits;
    intDigits = 0;
  } else {
    all = digits;
    if (all.size() < intDigits) all += QString(intDigits - all.size(), QLatin1Char('0'));
  }
  // all = integer digits (intDigits of them) followed by fraction digits
  const int keep = intDigits + decimals;
  if (all.size() < keep) all += QString(keep - all.size(), QLatin1Char('0'));
  bool roundUp = all.size() > keep && all.at(keep) >= QLatin1Char('5');
  all.truncate(keep);
  if (roundUp) {
    int i = keep - 1;
    for (; i >= 0; --i) {
      if (all.at(i) == QLatin1Char('9')) {
        all[i] = QLatin1Char('0');
      } else {
        all[i] = QChar(all.at(i).unicode() + 1);
        break;
      }
    }
    // Every kept digit was a 9: for 9.99 with one decimal, "99" becomes "00" and gains a leading
    // "1", giving "10.0".
    if (i < 0) {
      all.prepend(QLatin1Char('1'));
      ++intDigits;
    }
  }
  QString intPart = all.left(intDigits);
  if (intPart.isEmpty()) intPart = QStringLiteral("0");
  const QString fracPart = all.mid(intDigits);
  QString out;
  // The sign follows the unrounded value, so -0.001 with no decimals gives "-0".
  if (value < 0 && digits != QLatin1String("0")) out += QLatin1Char('-');
  out += thousands ? groupThousands(intPart, fs.thousandSeparator) : intPart;
  if (decimals > 0) out += fs.decimalSeparator + fracPart;
  return out;
}

// Qt writes the mantissa and a signed exponent. The separator is then swapped in, and the exponent
// digits are trimmed of leading zeros or padded to minExponentDigits. So 1234 with 4 decimals and
// 3 exponent digits gives "1.2340E+003".
QString NumberFormatter::scientific(double value, int digitsAfterPoint, int minExponentDigits,
                                    const FormatSettings& fs) {
  QString text = QString::number(value, 'E', qBound(0, digitsAfterPoint, 40));
  const qsizetype e = text.indexOf(QLatin1Char('E'));
  QString mantissa = text.left(e);
  mantissa.replace(QLatin1Char('.'), fs.decimalSeparator);
  const QChar sign = text.at(e + 1);
  QString exp = text.mid(e + 2);
  while (exp.size() > minExponentDigits && exp.startsWith(QLatin1Char('0'))) exp.remove(0, 1);
  while (exp.size() < minExponentDigits) exp.prepend(QLatin1Char('0'));
  return mantissa + QLatin1Char('E') + sign + exp;
}

QString NumberFormatter::writeReal(double value, int width, int decimals, const FormatSettings& fs) {
  QString text;
  if (decimals >= 0) {
    text = QString::number(value, 'f', qBound(0, decimals, 40));
    text.replace(QLatin1Char('.'), fs.decimalSeparator);
  } else {
    // the width chooses the number of digits; without one, all 17 of a double
    const int after = width < 0 ? 16 : qMax(1, width - 8);
    text = scientific(value, after, 3, fs);
    if (!(value < 0) && !std::signbit(value)) text.prepend(QLatin1Char(' '));
  }
  if (width > text.size()) text = QString(width - text.size(), QLatin1Char(' ')) + text;
  return text;
}

bool NumberFormatter::parseFloat(const QString& text, double& value) {
  const QString t = text.trimmed();
  if (t.isEmpty()) return false;
  // only the characters of a decimal number; QString::toDouble would also take "inf" and "nan"
  for (QChar c : t) {
    if (!(c.isDigit() || c == QLatin1Char('.') || c == QLatin1Char('-') || c == QLatin1Char('+') ||
          c == QLatin1Char('e') || c == QLatin1Char('E')))
      return false;
  }
  bool ok = false;
  value = t.toDouble(&ok);
  return ok;
}

// Under ',' settings, "1,5" becomes "1.5", while "1.5" itself is refused.
bool NumberFormatter::parseFloat(const QString& text, double& value, const FormatSettings& fs) {
  if (fs.decimalSeparator == QLatin1Char('.')) return parseFloat(text, value);
  if (text.contains(QLatin1Char('.'))) return false;
  QString t = text;
  t.replace(fs.decimalSeparator, QLatin1Char('.'));
  return parseFloat(t, value);
}

// Only leading blanks are skipped, so "12 " fails. After an optional sign, "$", "x" or "0x"
// selects hexadecimal, so "-$10" gives -16. Decimal text goes to Qt with its sign, and ok is false
// when the number does not fit in 64 bits.
bool NumberFormatter::parseInt(const QString& text, qint64& value) {
  qsizetype i = 0;
  while (i < text.size() && text.at(i).isSpace()) ++i;
  const QString t = text.mid(i);
  if (t.isEmpty()) return false;
  bool negative = false;
  qsizetype p = 0;
  if (t.at(0) == QLatin1Char('-') || t.at(0) == QLatin1Char('+')) {
    negative = t.at(0) == QLatin1Char('-');
    p = 1;
  }
  bool ok = false;
  // hexadecimal: "$FF", "xFF" or "0xFF", as Val reads them
  qsizetype hexStart = -1;
  if (p < t.size() && (t.at(p) == QLatin1Char('$') || t.at(p) == QLatin1Char('x') || t.at(p) == QLatin1Char('X')))
    hexStart = p + 1;
  else if (p + 1 < t.size() && t.at(p) == QLatin1Char('0') &&
           (t.at(p + 1) == QLatin1Char('x') || t.at(p + 1) == QLatin1Char('X')))
    hexStart = p + 2;
  if (hexStart >= 0) {
    const QString hex = t.mid(hexStart);
    if (hex.isEmpty()) return false;
    for (QChar c : hex) {
      if (!isxdigit(c.toLatin1()) || c.unicode() > 127) return false;
    }
    const quint64 u = hex.toULongLong(&ok, 16);
    value = negative ? -qint64(u) : qint64(u);
    return ok;
  }
  const QString digits = t.mid(p);
  if (digits.isEmpty()) return false;
  for (QChar c : digits) {
    if (!c.isDigit() || c.unicode() > 127) return false;
  }
  value = t.toLongLong(&ok, 10);
  return ok;
}

// FormatFloat: sections "positive;negative;zero"; in a section "0" is a digit
// always shown, "#" a digit shown when significant, "." the decimal point,
// "," anywhere in the integer part groups thousands, "E+"/"E-" followed by
// "0"s an exponent, and text in quotes is copied.
QString NumberFormatter::formatFloat(const QString& format, double value, const FormatSettings& fs) {
  // split into sections, respecting quotes
  QStringList sections;
  {
    QString current;
    QChar quote;
    // Quotes stay in the section text, so a ';' inside them does not split the format; they are
    // removed only when the output is built.
    for (QChar c : format) {
      if (!quote.isNull()) {
        if (c == quote) quote = QChar();
        current += c;
      } else if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
        quote = c;
        current += c;
      } else if (c == QLatin1Char(';')) {
        sections << current;
        current.clear();
      } else {
        current += c;
      }
    }
    sections << current;
  }
  if (format.isEmpty()) return floatToStr(value, fs);
  QString section = sections.at(0);
  bool useMinus = true;
  // A missing or empty section falls back to the first. Zero is judged before rounding, so 0.001
  // with "0;-0;zero" uses the first section and prints "0".
  if (value == 0 && sections.size() >= 3 && !sections.at(2).isEmpty()) {
    section = sections.at(2);
  } else if (value < 0 && sections.size() >= 2 && !sections.at(1).isEmpty()) {
    section = sections.at(1);
    // The negative section writes its own sign, if it has one, so no minus is added for it.
    useMinus = false;
  }

  // analyse the section
  int intZeros = 0;    // "0"s before the point
  int intDigits = 0;   // "0" and "#" before the point
  int fracZeros = 0;   // "0"s after the point, counted up to the last one
  int fracDigits = 0;  // "0" and "#" after the point
  bool point = false;
  bool thousands = false;
  bool sci = false;
  bool sciSignAlways = false;
  int expDigits = 0;
  {
    QChar quote;
    // For "#,##0.0#" this counts intDigits 4, intZeros 1, fracDigits 2 and fracZeros 1, and sets
    // thousands. Nothing after the exponent is counted.
    for (qsizetype i = 0; i < section.size(); ++i) {
      const QChar c = section.at(i);
      if (!quote.isNull()) {
        if (c == quote) quote = QChar();
        continue;
      }
      if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
        quote = c;
      } else if (sci) {
        continue;
      } else if (c == QLatin1Char('0') || c == QLatin1Char('#')) {
        if (point) {
          ++fracDigits;
          if (c == QLatin1Char('0')) fracZeros = fracDigits;
        } else {
          ++intDigits;
          if (c == QLatin1Char('0') || intZeros > 0) intZeros += c == QLatin1Char('0') ? 1 : 0;
        }
      } else if (c == QLatin1Char('.')) {
        point = true;
      } else if (c == QLatin1Char(',')) {
        thousands = true;
      } else if ((c == QLatin1Char('E') || c == QLatin1Char('e')) && i + 1 < section.size() &&
                 (section.at(i + 1) == QLatin1Char('+') || section.at(i + 1) == QLatin1Char('-'))) {
        // An 'E' counts only when a sign follows it. "E+" shows '+' on positive exponents, while
        // "E-" shows only the '-' of negative ones. The zeros after the sign set the exponent's
        // minimum width.
        sci = true;
        sciSignAlways = section.at(i + 1) == QLatin1Char('+');
        qsizetype j = i + 2;
        while (j < section.size() && section.at(j) == QLatin1Char('0')) {
          ++expDigits;
          ++j;
        }
      }
    }
  }

  const double magnitude = std::fabs(value);
  QString intText;
  QString fracText;
  QString expText;
  bool negativeShown = false;
  if (sci) {
    // mantissa with intDigits integer digits
    const int leading = qMax(1, intDigits);
    QString digits;
    int exponent = 0;
    decimalDigits(magnitude, 15, digits, exponent);
    int exp10 = digits == QLatin1String("0") ? 0 : exponent - (leading - 1);
    const double mantissa = digits == QLatin1String("0") ? 0.0 : magnitude / std::pow(10.0, exp10);
    QString m = fixed(mantissa, fracDigits, false, fs);
    // Rounding can reach 10^leading: 9.999 with "0.00E+00" gives "10.00", so the exponent rises by
    // one and 0.9999 is printed again as "1.00".
    if (m.startsWith(QString::number(std::pow(10, leading), 'f', 0))) {
      // rounding carried into a new digit
      ++exp10;
      m = fixed(mantissa / 10.0, fracDigits, false, fs);
    }
    const qsizetype dot = m.indexOf(fs.decimalSeparator);
    intText = dot < 0 ? m : m.left(dot);
    fracText = dot < 0 ? QString() : m.mid(dot + 1);
    expText = QString::number(std::abs(exp10));
    while (expText.size() < expDigits) expText.prepend(QLatin1Char('0'));
    expText.prepend(exp10 < 0 ? QStringLiteral("-") : (sciSignAlways ? QStringLiteral("+") : QString()));
    negativeShown = value < 0 && digits != QLatin1String("0");
  } else {
    const QString m = fixed(magnitude, fracDigits, false, fs);
    const qsizetype dot = m.indexOf(fs.decimalSeparator);
    intText = dot < 0 ? m : m.left(dot);
    fracText = dot < 0 ? QString() : m.mid(dot + 1);
    // a negative value keeps its sign even when it rounds to zero, as the run-time library does
    negativeShown = value < 0;
  }
  // drop optional trailing fraction digits
  while (fracText.size() > fracZeros && fracText.endsWith(QLatin1Char('0'))) fracText.chop(1);
  // integer part: drop a lone "0" when the format has no "0" before the point
  if (intText == QLatin1String("0") && intZeros == 0) intText.clear();
  while (intText.size() < intZeros) intText.prepend(QLatin1Char('0'));
  // By now 0.5 under "#.##" has integer text "" and fraction "5". Padding comes before grouping,
  // so padded zeros are grouped too.
  if (thousands) intText = groupThousands(intText, fs.thousandSeparator);

  // build the output, walking the section and placing the digits
  QString out;
  // The first placeholder or ',' before the point writes the whole integer part. After the point,
  // each '0' or '#' writes the next fraction digit that is left. So 1234.5 with "#,##0.0#" gives
  // "1,234.5".
  if (useMinus && negativeShown) out += QLatin1Char('-');
  bool intPlaced = false;
  bool pointPlaced = false;
  int fracIndex = 0;
  QChar quote;
  for (qsizetype i = 0; i < section.size(); ++i) {
    const QChar c = section.at(i);
    if (!quote.isNull()) {
      if (c == quote)
        quote = QChar();
      else
        out += c;
      continue;
    }
    if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
      quote = c;
    } else if (c == QLatin1Char('0') || c == QLatin1Char('#') || c == QLatin1Char(',')) {
      if (!pointPlaced) {
        if (!intPlaced) {
          out += intText;
          intPlaced = true;
        }
      } else if (c != QLatin1Char(',')) {
        if (fracIndex < fracText.size()) out += fracText.at(fracIndex);
        ++fracIndex;
      }
    } else if (c == QLatin1Char('.')) {
      if (!intPlaced) {
        out += intText;
        intPlaced = true;
      }
      pointPlaced = true;
      // The separator is written only with fraction digits, so 2 with "0.##" prints "2" and not
      // "2.".
      if (!fracText.isEmpty()) out += fs.decimalSeparator;
    } else if ((c == QLatin1Char('E') || c == QLatin1Char('e')) && sci && i + 1 < section.size() &&
               (section.at(i + 1) == QLatin1Char('+') || section.at(i + 1) == QLatin1Char('-'))) {
      if (!intPlaced) {
        out += intText;
        intPlaced = true;
      }
      // Writes the format's 'E' with the prepared exponent text, then skips the format's sign and
      // exponent zeros.
      out += c + expText;
      i += 1;
      while (i + 1 < section.size() && section.at(i + 1) == QLatin1Char('0')) ++i;
    } else {
      out += c;
    }
  }
  // A section without placeholders still gets the integer part, at its end.
  if (!intPlaced) out += intText;
  return out;
}

}  // namespace vd::script
