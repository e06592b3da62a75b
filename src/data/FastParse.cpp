/*
 * Turns driver texts into values without building a QString. Dates and times become milliseconds
 * through dateToMs. Integers and doubles go through std::from_chars, which must use up the whole
 * text, with a leading "+" allowed. A stored text becomes an int, with 0 for anything that is not
 * one.
 */
#include "FastParse.h"

#include "MemColumn.h"

#include <charconv>

namespace vd::data {

namespace {
// Reads exactly count decimal digits from pos; a short text or a non-digit fails and leaves out as
// it was.
bool digits(std::string_view text, size_t pos, size_t count, int& out) {
  if (pos + count > text.size()) return false;
  int v = 0;
  for (size_t i = pos; i < pos + count; ++i) {
    const char c = text[i];
    if (c < '0' || c > '9') return false;
    v = v * 10 + (c - '0');
  }
  out = v;
  return true;
}
}  // namespace

bool parseIsoDateTimeMs(std::string_view text, qint64& ms) {
  // A text holding only a time keeps this date, 1899-12-30, and every part not given stays 0.
  int year = 1899, month = 12, day = 30, hour = 0, minute = 0, second = 0, msec = 0;
  size_t pos = 0;
  // A colon at index 2 marks a bare time: "08:05:30" gives hour 8, minute 5, second 30.
  if (text.size() >= 8 && text[2] == ':') {  // time only
    if (!digits(text, 0, 2, hour) || !digits(text, 3, 2, minute) || !digits(text, 6, 2, second)) return false;
    pos = 8;
  } else {
    if (text.size() < 10 || text[4] != '-' || text[7] != '-') return false;
    if (!digits(text, 0, 4, year) || !digits(text, 5, 2, month) || !digits(text, 8, 2, day)) return false;
    if (year == 0 && month == 0 && day == 0) return false;  // a zero date is no date
    pos = 10;
    if (pos < text.size() && (text[pos] == ' ' || text[pos] == 'T')) {
      // The time after a blank or "T" needs hours and minutes; seconds follow only if another
      // colon does.
      if (!digits(text, pos + 1, 2, hour) || text.size() < pos + 6 || text[pos + 3] != ':' ||
          !digits(text, pos + 4, 2, minute))
        return false;
      pos += 6;
      if (pos < text.size() && text[pos] == ':') {
        if (!digits(text, pos + 1, 2, second)) return false;
        pos += 3;
      }
    }
  }
  // Digits after a dot are read as a fraction: ".25" gives 200 + 50 = 250 ms; digits past the
  // third add nothing, since scale has reached 0.
  if (pos < text.size() && text[pos] == '.') {
    int scale = 100;
    for (size_t i = pos + 1; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
      msec += (text[i] - '0') * scale;
      scale /= 10;
    }
  }
  // A second of 60 is let through, and a day up to 31 is accepted whatever the month.
  if (month < 1 || month > 12 || day < 1 || day > 31 || hour > 23 || minute > 59 || second > 60) return false;
  ms = dateToMs(year, month, day, hour, minute, second, msec);
  return true;
}

bool parseInt64(std::string_view text, qint64& value) {
  long long v = 0;
  const char* first = text.data();
  const char* last = first + text.size();
  // from_chars does not take a leading "+", so it is skipped here; an empty text fails in
  // from_chars.
  if (first != last && *first == '+') ++first;
  const auto result = std::from_chars(first, last, v);
  // Overflow fails, and so does any trailing character: "12a" is rejected, not read as 12.
  if (result.ec != std::errc() || result.ptr != last) return false;
  value = v;
  return true;
}

bool parseDouble(std::string_view text, double& value) {
  const char* first = text.data();
  const char* last = first + text.size();
  if (first != last && *first == '+') ++first;
  const auto result = std::from_chars(first, last, value);
  return result.ec == std::errc() && result.ptr == last;
}

// toInt sees the trimmed text, so " 42 " gives 42 while "4 2" gives 0.
int intOrZero(const QString& text) {
  bool ok = false;
  const int n = text.trimmed().toInt(&ok);
  return ok ? n : 0;
}

}  // namespace vd::data
