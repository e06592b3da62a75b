#pragma once

#include <QDate>
#include <QDateTime>

namespace vd::data {

// The first day of the date's month; an invalid date is answered unchanged.
QDate primerDiaDelMes(const QDate& date);
// Midnight of the first day of the month.
QDateTime primerDiaDelMes(const QDateTime& value);
// The last day of the date's month; an invalid date is answered unchanged.
QDate ultimoDiaDelMes(const QDate& date);
// Midnight of the last day of the month; a value already on the last day is answered
// unchanged, time included.
QDateTime ultimoDiaDelMes(const QDateTime& value);

}  // namespace vd::data
