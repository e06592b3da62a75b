/*
 * Gives the first or last day of a date's month, as a date or as a midnight date-time, passing
 * invalid values through unchanged.
 */
#include "data/MonthMath.h"

namespace vd::data {

QDate primerDiaDelMes(const QDate& date) { return date.isValid() ? QDate(date.year(), date.month(), 1) : date; }

QDateTime primerDiaDelMes(const QDateTime& value) {
  return value.isValid() ? QDateTime(primerDiaDelMes(value.date()), QTime(0, 0)) : value;
}

QDate ultimoDiaDelMes(const QDate& date) {
  return date.isValid() ? QDate(date.year(), date.month(), date.daysInMonth()) : date;
}

QDateTime ultimoDiaDelMes(const QDateTime& value) {
  if (!value.isValid()) return value;
  const QDate last = ultimoDiaDelMes(value.date());
  // A value already on the last day keeps its time: 23:30 on the last day stays 23:30.
  if (last == value.date()) return value;
  return QDateTime(last, QTime(0, 0));
}

}  // namespace vd::data
