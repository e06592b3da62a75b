#pragma once

#include <QDateTime>

namespace vd::script {

// TDateTime arithmetic: days since 30 December 1899, the fraction being the
// time of day.
class DateTimeMath {
 public:
  static constexpr qint64 EpochJulianDay = 2415019;  // 30 December 1899

  static bool isValidDate(int year, int month, int day);
  static bool tryEncodeDate(int year, int month, int day, double& result);
  static bool tryEncodeTime(int hour, int minute, int second, int msec, double& result);
  // raise EConvertError on invalid parts
  static double encodeDate(int year, int month, int day);
  static double encodeTime(int hour, int minute, int second, int msec);
  static void decodeDate(double value, int& year, int& month, int& day);
  static void decodeTime(double value, int& hour, int& minute, int& second, int& msec);
  // 1 = Sunday ... 7 = Saturday
  static int dayOfWeek(double value);
  static int daysInMonth(int year, int month);
  static double incMonth(double value, int months);

  static QDateTime toQDateTime(double value);
  static double fromQDateTime(const QDateTime& dateTime);
  static double fromQDate(const QDate& date);
  static double now();
};

}  // namespace vd::script
