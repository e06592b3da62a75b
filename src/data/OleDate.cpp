/*
 * Converts date-times to and from day numbers counted from 30 December 1899, the fraction of a
 * number carrying the time of day.
 */
#include "data/OleDate.h"

#include <cmath>

namespace vd::data {

namespace {
constexpr qint64 kMsecsPerDay = 86400000;
const QDate kOrigin(1899, 12, 30);
}  // namespace

double toOleDate(const QDateTime& value) {
  if (!value.isValid()) return 0.0;
  const qint64 days = kOrigin.daysTo(value.date());
  const double fraction = double(value.time().msecsSinceStartOfDay()) / double(kMsecsPerDay);
  // Before the origin the fraction is subtracted: 06:00 on the day before gives -1 - 0.25.
  return days >= 0 ? double(days) + fraction : double(days) - fraction;
}

QDateTime fromOleDate(double value) {
  if (!std::isfinite(value) || std::fabs(value) > 2958466.0)  // past 31 December 9999
    return QDateTime();
  const double whole = std::trunc(value);
  qint64 days = qint64(whole);
  // The fraction is read as a positive time, so -0.5 and 0.5 both give noon on the origin day.
  qint64 msecs = qint64(std::llround(std::fabs(value - whole) * double(kMsecsPerDay)));
  if (msecs >= kMsecsPerDay) {  // rounded up to the next midnight
    msecs -= kMsecsPerDay;
    days += 1;
  }
  return QDateTime(kOrigin.addDays(days), QTime::fromMSecsSinceStartOfDay(int(msecs)));
}

}  // namespace vd::data
