/*
 * Converts between TDateTime doubles, counting days from the epoch with the time of day as the
 * fraction, and calendar parts, Qt date types and the current time. All decoding goes through
 * split, which rounds to whole milliseconds and handles negative values. Encoding validates the
 * parts first: the try forms report failure, and the plain forms raise EConvertError.
 */
#include "scripting/engine/DateTimeMath.h"

#include "scripting/engine/ScriptException.h"

#include <cmath>

namespace vd::script {

namespace {

// The whole days and the milliseconds of the day of a TDateTime; the time
// part of a negative value counts forward from its date, as in the run-time library.
void split(double value, qint64& days, qint64& msecs) {
  // Rounds to the millisecond. For example, -1.25 gives -108000000 ms, which is day -1 with
  // remainder -21600000, made positive as 21600000, that is 6:00.
  qint64 total = qint64(std::llround(value * 86400000.0));
  days = total / 86400000;
  msecs = total % 86400000;
  if (msecs < 0) msecs = -msecs;
}

}  // namespace

bool DateTimeMath::isValidDate(int year, int month, int day) {
  // Years are limited to 1 through 9999.
  return year >= 1 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 && day <= daysInMonth(year, month);
}

int DateTimeMath::daysInMonth(int year, int month) {
  static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12) return 0;
  if (month == 2 && QDate::isLeapYear(year)) return 29;
  return days[month - 1];
}

bool DateTimeMath::tryEncodeDate(int year, int month, int day, double& result) {
  if (!isValidDate(year, month, day)) return false;
  // Julian day numbers are shifted so that 30 December 1899 encodes as 0.
  result = double(QDate(year, month, day).toJulianDay() - EpochJulianDay);
  return true;
}

bool DateTimeMath::tryEncodeTime(int hour, int minute, int second, int msec, double& result) {
  if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 || msec < 0 || msec > 999)
    return false;
  result = (hour * 3600000.0 + minute * 60000.0 + second * 1000.0 + msec) / 86400000.0;
  return true;
}

double DateTimeMath::encodeDate(int year, int month, int day) {
  double result = 0;
  if (!tryEncodeDate(year, month, day, result))
    throw ScriptException(QStringLiteral("EConvertError"), QStringLiteral("Invalid date"));
  return result;
}

double DateTimeMath::encodeTime(int hour, int minute, int second, int msec) {
  double result = 0;
  if (!tryEncodeTime(hour, minute, second, msec, result))
    throw ScriptException(QStringLiteral("EConvertError"), QStringLiteral("Invalid time"));
  return result;
}

void DateTimeMath::decodeDate(double value, int& year, int& month, int& day) {
  qint64 days = 0;
  qint64 msecs = 0;
  split(value, days, msecs);
  const QDate d = QDate::fromJulianDay(days + EpochJulianDay);
  year = d.year();
  month = d.month();
  day = d.day();
}

void DateTimeMath::decodeTime(double value, int& hour, int& minute, int& second, int& msec) {
  qint64 days = 0;
  qint64 msecs = 0;
  split(value, days, msecs);
  hour = int(msecs / 3600000);
  minute = int(msecs / 60000 % 60);
  second = int(msecs / 1000 % 60);
  msec = int(msecs % 1000);
}

int DateTimeMath::dayOfWeek(double value) {
  qint64 days = 0;
  qint64 msecs = 0;
  split(value, days, msecs);
  // Qt: Monday = 1 .. Sunday = 7
  const int qtDay = QDate::fromJulianDay(days + EpochJulianDay).dayOfWeek();
  // Qt counts Monday 1 to Sunday 7; 7 % 7 + 1 makes Sunday 1 and Monday 2.
  return qtDay % 7 + 1;
}

double DateTimeMath::incMonth(double value, int months) {
  int y = 0, m = 0, d = 0;
  decodeDate(value, y, m, d);
  const double time = value - std::trunc(value);
  // Months are counted from year 0, so adding months carries into the year. A result before year 1
  // fails in encodeDate with EConvertError.
  int total = y * 12 + (m - 1) + months;
  y = total / 12;
  m = total % 12 + 1;
  // A day past the end of the new month is cut to its last day: the 31st plus one month gives the
  // last day of the next month when that month is shorter.
  d = qMin(d, daysInMonth(y, m));
  const double date = encodeDate(y, m, d);
  // The time fraction is reapplied with the date's sign, keeping the negative-value rule of split.
  return date >= 0 ? date + std::fabs(time) : date - std::fabs(time);
}

QDateTime DateTimeMath::toQDateTime(double value) {
  qint64 days = 0;
  qint64 msecs = 0;
  split(value, days, msecs);
  return QDateTime(QDate::fromJulianDay(days + EpochJulianDay), QTime::fromMSecsSinceStartOfDay(int(msecs)));
}

double DateTimeMath::fromQDateTime(const QDateTime& dateTime) {
  // An invalid QDateTime gives 0.0, the epoch itself.
  if (!dateTime.isValid()) return 0.0;
  const double date = double(dateTime.date().toJulianDay() - EpochJulianDay);
  const double time = dateTime.time().msecsSinceStartOfDay() / 86400000.0;
  return date >= 0 ? date + time : date - time;
}

double DateTimeMath::fromQDate(const QDate& date) {
  return date.isValid() ? double(date.toJulianDay() - EpochJulianDay) : 0.0;
}

// The current local date and time.
double DateTimeMath::now() { return fromQDateTime(QDateTime::currentDateTime()); }

}  // namespace vd::script
