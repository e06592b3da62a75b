#pragma once

#include <QString>

namespace vd::script {

struct FormatSettings;

// FormatDateTime and the parsing behind StrToDate, StrToTime and StrToDateTime.
class DateTimeFormatter {
 public:
  // Specifiers: c d dd ddd dddd ddddd dddddd m mm mmm mmmm yy yyyy h hh n nn s ss z zzz
  // t tt am/pm a/p ampm / : and quoted literals; "m" right after an hour is minutes.
  // A format of the settings (c, ddddd, t, ...) expands once: inside it they expand to nothing,
  // as a script may set ShortDateFormat to "c".
  static QString format(const QString& pattern, double value, const FormatSettings& fs, int depth = 0);
  // The date and time as DateTimeToStr writes them (no time at midnight).
  static QString dateTimeToStr(double value, const FormatSettings& fs);

  // Day, month and year in the order of the short date format; false when not a date.
  // invalidParts tells a date written well but not existing (31/02) from other text.
  static bool parseDate(const QString& text, const FormatSettings& fs, double& value, bool* invalidParts = nullptr);
  // "h:n[:s[.z]] [AM|PM]"
  static bool parseTime(const QString& text, const FormatSettings& fs, double& value);
  static bool parseDateTime(const QString& text, const FormatSettings& fs, double& value);
};

}  // namespace vd::script
