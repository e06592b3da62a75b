#pragma once

#include <QString>
#include <QStringList>

namespace vd::script {

// The formats of numbers and dates for one engine. They are not taken from
// the machine's regional settings, so that a script prints the same on every
// computer; scripts see them as FormatSettings and may change them for the
// rest of their run.
struct FormatSettings {
  QChar decimalSeparator = QLatin1Char('.');
  QChar thousandSeparator = QLatin1Char(',');
  QChar dateSeparator = QLatin1Char('/');
  QChar timeSeparator = QLatin1Char(':');
  QString shortDateFormat = QStringLiteral("dd/mm/yyyy");
  QString longDateFormat = QStringLiteral("dddd, d mmmm yyyy");
  QString shortTimeFormat = QStringLiteral("hh:nn");
  QString longTimeFormat = QStringLiteral("hh:nn:ss");
  QString timeAmString = QStringLiteral("AM");
  QString timePmString = QStringLiteral("PM");
  QString currencyString = QStringLiteral("$");
  int currencyDecimals = 2;
  QStringList shortMonthNames = {QStringLiteral("Jan"), QStringLiteral("Feb"), QStringLiteral("Mar"),
                                 QStringLiteral("Apr"), QStringLiteral("May"), QStringLiteral("Jun"),
                                 QStringLiteral("Jul"), QStringLiteral("Aug"), QStringLiteral("Sep"),
                                 QStringLiteral("Oct"), QStringLiteral("Nov"), QStringLiteral("Dec")};
  QStringList longMonthNames = {QStringLiteral("January"), QStringLiteral("February"), QStringLiteral("March"),
                                QStringLiteral("April"),   QStringLiteral("May"),      QStringLiteral("June"),
                                QStringLiteral("July"),    QStringLiteral("August"),   QStringLiteral("September"),
                                QStringLiteral("October"), QStringLiteral("November"), QStringLiteral("December")};
  // Sunday first, as DayOfWeek counts
  QStringList shortDayNames = {QStringLiteral("Sun"), QStringLiteral("Mon"), QStringLiteral("Tue"),
                               QStringLiteral("Wed"), QStringLiteral("Thu"), QStringLiteral("Fri"),
                               QStringLiteral("Sat")};
  QStringList longDayNames = {QStringLiteral("Sunday"),    QStringLiteral("Monday"),   QStringLiteral("Tuesday"),
                              QStringLiteral("Wednesday"), QStringLiteral("Thursday"), QStringLiteral("Friday"),
                              QStringLiteral("Saturday")};
};

}  // namespace vd::script
