/*
 * Writes a cell's display text into a UTF-8 string by storage type. Text is copied as it is,
 * integers and reals go through std::to_chars, and date-times go through a day count that
 * civilFromDays turns into a civil date. text wraps append in a QString and decodes text cells
 * directly.
 */
#include "CellText.h"

#include <charconv>
#include <cmath>

namespace vd::viewers {

using vd::data::MemStorage;
using vd::data::TFieldType;

// E.g. days = 0: shifted to 719468, giving era 4, doe 135080, yoe 369, doy 306 and mp 10, which
// yields day 1, month 1 and year 1970.
void CellText::civilFromDays(qint64 days, int& year, int& month, int& day) {
  // The usual era arithmetic: 400-year eras of 146097 days starting on 0000-03-01.
  days += 719468;
  // Rounds the era down for negative counts, where plain division would round toward zero.
  const qint64 era = (days >= 0 ? days : days - 146096) / 146097;
  const qint64 doe = days - era * 146097;
  const qint64 yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const qint64 doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const qint64 mp = (5 * doy + 2) / 153;
  day = int(doy - (153 * mp + 2) / 5 + 1);
  month = int(mp < 10 ? mp + 3 : mp - 9);
  year = int(yoe + era * 400 + (month <= 2 ? 1 : 0));
}

namespace {

// Writes exactly two digits, so it takes values from 0 to 99.
void two(std::string& out, int value) {
  out.push_back(char('0' + value / 10));
  out.push_back(char('0' + value % 10));
}

// Milliseconds are dropped, not rounded: 45296789 ms gives 12:34:56.
void appendTime(std::string& out, qint64 msOfDay) {
  const int seconds = int(msOfDay / 1000);
  two(out, seconds / 3600);
  out.push_back(':');
  two(out, seconds / 60 % 60);
  out.push_back(':');
  two(out, seconds % 60);
}

}  // namespace

void CellText::appendInt(std::string& out, qint64 value) {
  char buffer[24];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  out.append(buffer, result.ptr);
}

void CellText::appendReal(std::string& out, double value) const {
  if (!std::isfinite(value)) {
    out.append(std::isnan(value) ? "NaN" : value > 0 ? "INF" : "-INF");
    return;
  }
  // Fixed notation reads best in a grid; very large or very small magnitudes would run
  // to hundreds of digits, so those keep the exponent.
  char buffer[64];
  const double magnitude = std::fabs(value);
  // E.g. 0.00001 and 123.5 print fixed, while 1e16 or 1e-6 keep the exponent; to_chars without a
  // precision gives the shortest form that reads back exactly.
  const bool fixed = magnitude == 0 || (magnitude >= 1e-5 && magnitude < 1e16);
  const auto result = fixed ? std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed)
                            : std::to_chars(buffer, buffer + sizeof buffer, value);
  const size_t start = out.size();
  out.append(buffer, result.ptr);
  // Only the point is swapped; to_chars writes no grouping.
  if (decimalPoint_ != '.') {
    for (size_t i = start; i < out.size(); ++i)
      if (out[i] == '.') out[i] = decimalPoint_;
  }
}

void CellText::appendDateTime(std::string& out, qint64 ms, TFieldType type) {
  // Splits toward negative infinity: ms = -1 gives days -1 and rest 86399999, so 31-12-1969
  // 23:59:59.
  qint64 days = ms / 86400000LL;
  qint64 rest = ms % 86400000LL;
  if (rest < 0) {
    rest += 86400000LL;
    --days;
  }
  if (type == TFieldType::ftTime) {
    appendTime(out, rest);
    return;
  }
  int year, month, day;
  civilFromDays(days, year, month, day);
  two(out, day);
  out.push_back('-');
  two(out, month);
  out.push_back('-');
  // Years outside 0..9999 are written with appendInt, without padding.
  if (year >= 0 && year <= 9999) {
    two(out, year / 100);
    two(out, year % 100);
  } else {
    appendInt(out, year);
  }
  // A date never shows its time, and any other date-time at exactly midnight shows only its date.
  if (type != TFieldType::ftDate && rest != 0) {
    out.push_back(' ');
    appendTime(out, rest);
  }
}

void CellText::append(std::string& out, const vd::data::MemColumn& column, qsizetype row) const {
  if (column.isNull(row)) return;
  switch (column.storage()) {
    case MemStorage::Text: {
      const auto raw = column.rawAt(row);
      out.append(raw.data(), raw.size());
      return;
    }
    case MemStorage::Int:
      if (column.type() == TFieldType::ftBoolean)
        out.append(column.intAt(row) != 0 ? "S\xC3\xAD" : "No");
      else
        appendInt(out, column.intAt(row));
      return;
    case MemStorage::Real: appendReal(out, column.realAt(row)); return;
    case MemStorage::DateTime: appendDateTime(out, column.intAt(row), column.type()); return;
    case MemStorage::Bytes: return;
  }
}

QString CellText::text(const vd::data::MemColumn& column, qsizetype row) const {
  if (column.isNull(row)) return QString();
  // Text cells are decoded straight from their bytes, without the intermediate std::string.
  if (column.storage() == MemStorage::Text) {
    const auto raw = column.rawAt(row);
    return QString::fromUtf8(raw.data(), qsizetype(raw.size()));
  }
  std::string out;
  append(out, column, row);
  return QString::fromUtf8(out.data(), qsizetype(out.size()));
}

}  // namespace vd::viewers
