/*
 * Writes a number in a pattern's format. The constructor splits the pattern at unquoted ";" and
 * parses each piece into a Section of digit counts, literals and flags. format picks the zero,
 * negative or first section by the value, and formatSection builds the text from the magnitude's
 * shortest decimal digits: it rounds them as a string, pads or trims zeros, groups thousands and
 * adds the exponent. An empty pattern or a value that is not finite is written by CellText
 * instead, and workbookFormat only rewrites the quotes.
 */
#include "NumberFormat.h"

#include "CellText.h"

#include <charconv>
#include <cmath>
#include <string>

namespace vd::viewers {

namespace {

// Splits a pattern at the ";" outside quotes.
std::vector<QString> splitSections(const QString& pattern) {
  // Starts with one part, so a pattern without ";" is one section; quote characters stay in the
  // part for parseSection, and "0;;" gives three parts, the last two empty.
  std::vector<QString> parts(1);
  QChar quote;
  for (const QChar c : pattern) {
    if (!quote.isNull()) {
      if (c == quote) quote = QChar();
    } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
      quote = c;
    } else if (c == QLatin1Char(';')) {
      parts.emplace_back();
      continue;
    }
    parts.back() += c;
  }
  return parts;
}

// The shortest decimal form of a non-negative finite value, split at the point.
void decimalDigits(double magnitude, std::string& integer, std::string& fraction) {
  char buffer[512];
  // Without a precision, fixed to_chars writes the shortest digits that read back as the same
  // double, so 2.675 gives "2.675" and not its longer binary expansion.
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, magnitude, std::chars_format::fixed);
  const std::string text(buffer, result.ptr);
  const size_t point = text.find('.');
  integer = point == std::string::npos ? text : text.substr(0, point);
  fraction = point == std::string::npos ? std::string() : text.substr(point + 1);
}

// Rounds integer.fraction half away from zero to a number of decimals.
void roundDigits(std::string& integer, std::string& fraction, int decimals) {
  // Only the first dropped digit decides, which on shortest digits rounds half away from zero:
  // 2.675 to 2 decimals sees '5' and turns "67" into "68".
  if (int(fraction.size()) <= decimals) return;
  const bool up = fraction[size_t(decimals)] >= '5';
  fraction.resize(size_t(decimals));
  if (!up) return;
  // A carry runs through the fraction and then the integer: 9.995 to 2 decimals gives fraction
  // "00", integer "0", then the inserted 1 makes 10.00.
  for (size_t i = fraction.size(); i-- > 0;) {
    if (fraction[i] != '9') {
      ++fraction[i];
      return;
    }
    fraction[i] = '0';
  }
  for (size_t i = integer.size(); i-- > 0;) {
    if (integer[i] != '9') {
      ++integer[i];
      return;
    }
    integer[i] = '0';
  }
  integer.insert(integer.begin(), '1');
}

bool allZero(const std::string& digits) {
  for (const char c : digits)
    if (c != '0') return false;
  return true;
}

}  // namespace

NumberFormat::NumberFormat(const QString& pattern) : pattern_(pattern) {
  if (pattern.isEmpty()) return;
  for (const QString& part : splitSections(pattern)) sections_.push_back(parseSection(part));
}

// section -> { literal | "0" | "#" | "." | "," | exponent }
// exponent -> ("E" | "e") ("+" | "-") { "0" | "#" }
NumberFormat::Section NumberFormat::parseSection(const QString& text) {
  Section s;
  s.empty = text.isEmpty();
  bool point = false;
  bool zeroSeen = false;
  // Literal text goes to the prefix until the first digit place and to the suffix after it,
  // including text that stands between digit places.
  QString* literal = &s.prefix;
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text[i];
    if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
      const qsizetype end = text.indexOf(c, i + 1);
      const qsizetype stop = end < 0 ? text.size() : end;
      *literal += text.mid(i + 1, stop - i - 1);
      i = stop;
      continue;
    }
    if (s.scientific) {
      if (c == QLatin1Char('0')) {
        ++s.exponentDigits;
        continue;
      }
      if (c == QLatin1Char('#')) continue;
      *literal += c;
      continue;
    }
    if (c == QLatin1Char('0') || c == QLatin1Char('#')) {
      s.hasDigits = true;
      literal = &s.suffix;
      if (!point) {
        ++s.integerPlaces;
        if (c == QLatin1Char('0')) zeroSeen = true;
        // Once a "0" is seen every later integer place is compulsory: "#,##0" gives four places
        // and minInteger 1, while "#0#" gives minInteger 2.
        if (zeroSeen) ++s.minInteger;
      } else {
        ++s.maxDecimals;
        if (c == QLatin1Char('0')) s.minDecimals = s.maxDecimals;
      }
      continue;
    }
    if (c == QLatin1Char('.') && !point) {
      point = true;
      continue;
    }
    if (c == QLatin1Char(',') && !point) {
      s.grouping = true;
      continue;
    }
    // A letter starts an exponent only with a sign after it and a digit place before it, so the
    // "e" in "Cero" stays literal.
    if ((c == QLatin1Char('E') || c == QLatin1Char('e')) && i + 1 < text.size() &&
        (text[i + 1] == QLatin1Char('+') || text[i + 1] == QLatin1Char('-')) && s.hasDigits) {
      s.scientific = true;
      s.exponentSign = text[i + 1] == QLatin1Char('+');
      // The letter's case is kept in what is written.
      s.suffix.clear();
      s.suffix += c;
      literal = &s.suffix;
      ++i;
      continue;
    }
    *literal += c;
  }
  return s;
}

QString NumberFormat::formatSection(const Section& s, double magnitude, bool negative, QChar point, QChar group) {
  int exponent = 0;
  std::string integer, fraction;
  QString exponentLetter;
  QString tail = s.suffix;
  if (s.scientific) {
    exponentLetter = tail.left(1);
    tail = tail.mid(1);
    // The exponent leaves `places` integer digits: 12345 with "0.0E+00" gives exponent 4 and
    // digits 1.2345, which round to 1.2 and are written 1.2E+04.
    const int places = std::max(1, s.integerPlaces);
    if (magnitude != 0) exponent = int(std::floor(std::log10(magnitude))) - (places - 1);
    // A second pass handles rounding that adds a digit: 9.96 with "0.0E+00" rounds to 10.0 at
    // exponent 0, so the exponent becomes 1 and 0.996 rounds to 1.0E+01.
    for (int attempt = 0; attempt < 2; ++attempt) {
      decimalDigits(magnitude / std::pow(10.0, exponent), integer, fraction);
      roundDigits(integer, fraction, s.maxDecimals);
      std::string significant = integer;
      while (significant.size() > 1 && significant.front() == '0') significant.erase(significant.begin());
      if (int(significant.size()) <= places || magnitude == 0) break;
      ++exponent;  // rounding carried into another digit
    }
  } else {
    decimalDigits(magnitude, integer, fraction);
    roundDigits(integer, fraction, s.maxDecimals);
  }
  while (int(fraction.size()) > s.minDecimals && !fraction.empty() && fraction.back() == '0') fraction.pop_back();
  if (int(fraction.size()) < s.minDecimals) fraction.append(size_t(s.minDecimals) - fraction.size(), '0');
  while (!integer.empty() && integer.front() == '0') integer.erase(integer.begin());
  if (int(integer.size()) < s.minInteger) integer.insert(0, size_t(s.minInteger) - integer.size(), '0');
  // Tested after rounding, so -0.004 with "0.00" writes "0.00" without a minus.
  const bool zero = allZero(integer) && allZero(fraction);

  QString out;
  if (negative && !zero) out += QLatin1Char('-');
  out += s.prefix;
  if (s.grouping && integer.size() > 3) {
    // The first group takes the remainder: 1234567 has 7 digits and lead 1, giving 1,234,567.
    const size_t lead = integer.size() % 3 == 0 ? 3 : integer.size() % 3;
    out += QString::fromLatin1(integer.data(), qsizetype(lead));
    for (size_t i = lead; i < integer.size(); i += 3) {
      out += group;
      out += QString::fromLatin1(integer.data() + i, 3);
    }
  } else {
    out += QString::fromLatin1(integer.data(), qsizetype(integer.size()));
  }
  if (!fraction.empty()) {
    out += point;
    out += QString::fromLatin1(fraction.data(), qsizetype(fraction.size()));
  }
  if (s.scientific) {
    out += exponentLetter;
    if (exponent < 0)
      out += QLatin1Char('-');
    else if (s.exponentSign)
      out += QLatin1Char('+');
    QString digits = QString::number(std::abs(exponent));
    if (digits.size() < s.exponentDigits) digits = QString(s.exponentDigits - digits.size(), QLatin1Char('0')) + digits;
    out += digits;
  }
  out += tail;
  return out;
}

QString NumberFormat::format(double value, QChar decimalPoint, QChar groupSeparator) const {
  if (sections_.empty() || !std::isfinite(value)) {
    std::string text;
    CellText(decimalPoint.toLatin1() ? decimalPoint.toLatin1() : '.').appendReal(text, value);
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
  }
  const bool negative = value < 0;
  const double magnitude = std::fabs(value);
  if (value == 0 && sections_.size() >= 3 && !sections_[2].empty)
    return formatSection(sections_[2], 0, false, decimalPoint, groupSeparator);
  // The negative section gets no minus of its own; its literals show the sign, so -3 with
  // "(#,##0.00)" reads "(3.00)".
  if (negative && sections_.size() >= 2 && !sections_[1].empty)
    return formatSection(sections_[1], magnitude, false, decimalPoint, groupSeparator);
  return formatSection(sections_[0], magnitude, negative, decimalPoint, groupSeparator);
}

QString NumberFormat::workbookFormat() const {
  QString out;
  bool inSingle = false;
  for (const QChar c : pattern_) {
    // Each single quote becomes a double quote; double quotes already in the pattern pass through
    // unchanged.
    if (c == QLatin1Char('\'')) {
      inSingle = !inSingle;
      out += QLatin1Char('"');
      continue;
    }
    out += c;
  }
  return out;
}

}  // namespace vd::viewers
