/*
 * Registers the date and time routines that scripts call, each as a declaration string plus a
 * lambda over CallArgs. A TDateTime here is a double: its whole part counts days and its fraction
 * is the time of day. The local helpers split and rejoin those two parts, DateTimeMath does the
 * calendar work, and DateTimeFormatter converts to and from text under the FormatSettings each
 * call supplies. registerIn adds the encoding, text and arithmetic groups in turn, and those
 * groups share only the helpers above them.
 */
#include "scripting/engine/StdLibDates.h"

#include "scripting/engine/CallArgs.h"
#include "scripting/engine/DateTimeFormatter.h"
#include "scripting/engine/DateTimeMath.h"
#include "scripting/engine/FormatSettings.h"
#include "scripting/engine/HostRegistry.h"
#include "scripting/engine/ScriptException.h"

#include <QDate>
#include <cmath>

namespace vd::script {

namespace {

// Wraps a day count as a script real; every TDateTime result in this file leaves through it.
Value dt(double d) { return Value::fromDouble(d); }

// the date part and the time part of a TDateTime, joined as the library does for negative dates
double join(double date, double time) { return date >= 0 ? date + time : date - time; }

// Truncates toward zero, so -1.25 gives -1, not -2. Date, Today, DateOf, CompareDate and SameDate
// all take the date this way.
double datePart(double v) { return std::trunc(v); }

// Taken as an absolute value, so -1.25 yields 0.25, the same time of day as 1.25. This pairs with
// join subtracting the time for negative dates.
double timePart(double v) { return std::fabs(v - std::trunc(v)); }

// Decodes all seven fields and returns the one selected by which: 0 year, 1 month, 2 day, 3 hour,
// 4 minute, 5 second, 6 millisecond. DecodeDateTime and the YearOf ... MilliSecondOf loop index
// into this order.
int part(double v, int which) {
  int p[7] = {};
  DateTimeMath::decodeDate(v, p[0], p[1], p[2]);
  DateTimeMath::decodeTime(v, p[3], p[4], p[5], p[6]);
  return p[which];
}

// Now, Date, Today, Yesterday, Tomorrow and Time each read the clock again on every call, so two
// of them in a row may straddle midnight.
void registerEncoding(HostRegistry& r) {
  r.addFunction(QStringLiteral("function Now: TDateTime"), [](CallArgs&) { return dt(DateTimeMath::now()); });
  r.addFunction(QStringLiteral("function Date: TDateTime"),
                [](CallArgs&) { return dt(datePart(DateTimeMath::now())); });
  r.addFunction(QStringLiteral("function Today: TDateTime"),
                [](CallArgs&) { return dt(datePart(DateTimeMath::now())); });
  // Yesterday and Tomorrow step the truncated date by one day, so both land at midnight.
  r.addFunction(QStringLiteral("function Yesterday: TDateTime"),
                [](CallArgs&) { return dt(datePart(DateTimeMath::now()) - 1); });
  r.addFunction(QStringLiteral("function Tomorrow: TDateTime"),
                [](CallArgs&) { return dt(datePart(DateTimeMath::now()) + 1); });
  r.addFunction(QStringLiteral("function Time: TDateTime"),
                [](CallArgs&) { return dt(timePart(DateTimeMath::now())); });
  r.addFunction(QStringLiteral("function EncodeDate(Year, Month, Day: Word): TDateTime"), [](CallArgs& a) {
    return dt(DateTimeMath::encodeDate(int(a.integer(0)), int(a.integer(1)), int(a.integer(2))));
  });
  r.addFunction(
      QStringLiteral("function TryEncodeDate(Year, Month, Day: Word; out Date: TDateTime): Boolean"), [](CallArgs& a) {
        // The out parameter keeps whatever the caller had when encoding fails, because setVar runs
        // only on success.
        double v = 0;
        const bool ok = DateTimeMath::tryEncodeDate(int(a.integer(0)), int(a.integer(1)), int(a.integer(2)), v);
        if (ok) a.setVar(3, dt(v));
        return Value::fromBool(ok);
      });
  r.addFunction(QStringLiteral("function EncodeTime(Hour, Min, Sec, MSec: Word): TDateTime"), [](CallArgs& a) {
    return dt(DateTimeMath::encodeTime(int(a.integer(0)), int(a.integer(1)), int(a.integer(2)), int(a.integer(3))));
  });
  r.addFunction(
      QStringLiteral(
          "function EncodeDateTime(AYear, AMonth, ADay, AHour, AMinute, ASecond, AMilliSecond: Word): TDateTime"),
      [](CallArgs& a) {
        // Date and time are encoded separately and combined with join, so for a date of -1 the
        // time is subtracted: 06:00 on that day becomes -1.25.
        const double d = DateTimeMath::encodeDate(int(a.integer(0)), int(a.integer(1)), int(a.integer(2)));
        const double t =
            DateTimeMath::encodeTime(int(a.integer(3)), int(a.integer(4)), int(a.integer(5)), int(a.integer(6)));
        return dt(join(d, t));
      });
  r.addFunction(QStringLiteral("procedure DecodeDate(const DateTime: TDateTime; var Year, Month, Day: Word)"),
                [](CallArgs& a) {
                  // The var parameters are written back through setVar; the empty Value() is the
                  // procedure's result.
                  int y = 0, m = 0, d = 0;
                  DateTimeMath::decodeDate(a[0].asDouble(), y, m, d);
                  a.setVar(1, Value::fromInt(y));
                  a.setVar(2, Value::fromInt(m));
                  a.setVar(3, Value::fromInt(d));
                  return Value();
                });
  r.addFunction(QStringLiteral("procedure DecodeTime(const DateTime: TDateTime; var Hour, Min, Sec, MSec: Word)"),
                [](CallArgs& a) {
                  int h = 0, n = 0, s = 0, z = 0;
                  DateTimeMath::decodeTime(a[0].asDouble(), h, n, s, z);
                  a.setVar(1, Value::fromInt(h));
                  a.setVar(2, Value::fromInt(n));
                  a.setVar(3, Value::fromInt(s));
                  a.setVar(4, Value::fromInt(z));
                  return Value();
                });
  r.addFunction(QStringLiteral("procedure DecodeDateTime(const AValue: TDateTime; out AYear, AMonth, ADay, AHour, "
                               "AMinute, ASecond, AMilliSecond: Word)"),
                [](CallArgs& a) {
                  // Calls part once per field, so the value is decoded seven times; out parameter
                  // i+1 receives field i in part's order.
                  for (int i = 0; i < 7; ++i) a.setVar(i + 1, Value::fromInt(part(a[0].asDouble(), i)));
                  return Value();
                });
}

// Each text routine formats or parses with the settings that CallArgs::formats returns for that
// call.
void registerText(HostRegistry& r) {
  r.addFunction(QStringLiteral("function FormatDateTime(const Format: string; DateTime: TDateTime): string"),
                [](CallArgs& a) {
                  return Value::fromString(DateTimeFormatter::format(a.string(0), a[1].asDouble(), a.formats()));
                });
  r.addFunction(QStringLiteral("function DateToStr(const DateTime: TDateTime): string"), [](CallArgs& a) {
    // DateToStr and TimeToStr are FormatDateTime with the short date format and the long time
    // format taken from those settings.
    return Value::fromString(DateTimeFormatter::format(a.formats().shortDateFormat, a[0].asDouble(), a.formats()));
  });
  r.addFunction(QStringLiteral("function TimeToStr(const DateTime: TDateTime): string"), [](CallArgs& a) {
    return Value::fromString(DateTimeFormatter::format(a.formats().longTimeFormat, a[0].asDouble(), a.formats()));
  });
  r.addFunction(QStringLiteral("function DateTimeToStr(const DateTime: TDateTime): string"), [](CallArgs& a) {
    return Value::fromString(DateTimeFormatter::dateTimeToStr(a[0].asDouble(), a.formats()));
  });
  r.addFunction(QStringLiteral("function StrToDate(const S: string): TDateTime"), [](CallArgs& a) {
    double v = 0;
    bool invalidParts = false;
    // When parseDate fails, the flag it reports selects between the bare "Invalid date" message
    // and one that quotes the text.
    if (!DateTimeFormatter::parseDate(a.string(0), a.formats(), v, &invalidParts)) {
      if (invalidParts) throw ScriptException(QStringLiteral("EConvertError"), QStringLiteral("Invalid date"));
      throw ScriptException(QStringLiteral("EConvertError"),
                            QStringLiteral("\"%1\" is not a valid date format").arg(a.string(0)));
    }
    return dt(v);
  });
  r.addFunction(QStringLiteral("function StrToDateDef(const S: string; const Default: TDateTime): TDateTime"),
                [](CallArgs& a) {
                  double v = 0;
                  // A failed parse returns the Default argument as it was passed.
                  return DateTimeFormatter::parseDate(a.string(0), a.formats(), v) ? dt(v) : a[1];
                });
  r.addFunction(QStringLiteral("function TryStrToDate(const S: string; out Value: TDateTime): Boolean"),
                [](CallArgs& a) {
                  double v = 0;
                  const bool ok = DateTimeFormatter::parseDate(a.string(0), a.formats(), v);
                  // Unlike TryStrToInt, this leaves the out value untouched on failure.
                  if (ok) a.setVar(1, dt(v));
                  return Value::fromBool(ok);
                });
  r.addFunction(QStringLiteral("function StrToTime(const S: string): TDateTime"), [](CallArgs& a) {
    double v = 0;
    if (!DateTimeFormatter::parseTime(a.string(0), a.formats(), v))
      throw ScriptException(QStringLiteral("EConvertError"),
                            QStringLiteral("\"%1\" is not a valid time").arg(a.string(0)));
    return dt(v);
  });
  r.addFunction(QStringLiteral("function StrToDateTime(const S: string): TDateTime"), [](CallArgs& a) {
    double v = 0;
    if (!DateTimeFormatter::parseDateTime(a.string(0), a.formats(), v))
      throw ScriptException(QStringLiteral("EConvertError"),
                            QStringLiteral("\"%1\" is not a valid date and time").arg(a.string(0)));
    return dt(v);
  });
  r.addFunction(QStringLiteral("function StrToDateTimeDef(const S: string; const Default: TDateTime): TDateTime"),
                [](CallArgs& a) {
                  double v = 0;
                  return DateTimeFormatter::parseDateTime(a.string(0), a.formats(), v) ? dt(v) : a[1];
                });
}

// Month and year steps both go through DateTimeMath::incMonth. IncYear asks for twelve months per
// year, so incMonth also decides how a month end is handled.
void registerArithmetic(HostRegistry& r) {
  r.addFunction(QStringLiteral("function IncMonth(const DateTime: TDateTime; NumberOfMonths: Integer = 1): TDateTime"),
                [](CallArgs& a) { return dt(DateTimeMath::incMonth(a[0].asDouble(), int(a.integer(1)))); });
  r.addFunction(QStringLiteral("function IncYear(const AValue: TDateTime; ANumberOfYears: Integer = 1): TDateTime"),
                [](CallArgs& a) { return dt(DateTimeMath::incMonth(a[0].asDouble(), int(a.integer(1)) * 12)); });
  // Fixed steps, in days: a week is 7, an hour 1/24, a minute 1/1440, a second 1/86400, a
  // millisecond 1/86400000.
  const std::pair<const char*, double> steps[] = {
      {"IncWeek", 7.0},           {"IncDay", 1.0},
      {"IncHour", 1.0 / 24},      {"IncMinute", 1.0 / 1440},
      {"IncSecond", 1.0 / 86400}, {"IncMilliSecond", 1.0 / 86400000},
  };
  for (const auto& [name, step] : steps) {
    // Copied out of the structured binding so the lambda can capture it by value, which a binding
    // itself does not allow before C++20.
    const double unit = step;
    r.addFunction(
        QStringLiteral("function %1(const AValue: TDateTime; ANumber: Int64 = 1): TDateTime").arg(QLatin1String(name)),
        [unit](CallArgs& a) {
          // whole milliseconds, so that adding hours does not drift
          const double ms = std::round((a[0].asDouble() + double(a[1].asInt()) * unit) * 86400000.0);
          // Example: IncHour(0, 5) is 0.208333... days, which rounds to 18000000 ms, so the result
          // is the double nearest 5/24.
          return dt(ms / 86400000.0);
        });
  }
  r.addFunction(QStringLiteral("function DayOfWeek(const DateTime: TDateTime): Word"),
                [](CallArgs& a) { return Value::fromInt(DateTimeMath::dayOfWeek(a[0].asDouble())); });
  r.addFunction(QStringLiteral("function DayOfTheWeek(const AValue: TDateTime): Word"), [](CallArgs& a) {
    // ISO: Monday = 1 ... Sunday = 7
    const int d = DateTimeMath::dayOfWeek(a[0].asDouble());
    // DayOfWeek counts Sunday as 1, so 1 maps to 7 and the other days shift down: Monday, 2,
    // becomes 1.
    return Value::fromInt(d == 1 ? 7 : d - 1);
  });
  const char* const parts[] = {"YearOf", "MonthOf", "DayOf", "HourOf", "MinuteOf", "SecondOf", "MilliSecondOf"};
  // i is both the index into parts and part's field selector, so the names must stay in part's
  // order.
  for (int i = 0; i < 7; ++i) {
    r.addFunction(QStringLiteral("function %1(const AValue: TDateTime): Word").arg(QLatin1String(parts[i])),
                  [i](CallArgs& a) { return Value::fromInt(part(a[0].asDouble(), i)); });
  }
  r.addFunction(QStringLiteral("function DayOfTheYear(const AValue: TDateTime): Word"), [](CallArgs& a) {
    // Goes through a QDateTime rather than part, so the day of the year comes from QDate's
    // calendar.
    return Value::fromInt(DateTimeMath::toQDateTime(a[0].asDouble()).date().dayOfYear());
  });
  r.addFunction(QStringLiteral("function DaysBetween(const ANow, AThen: TDateTime): Integer"), [](CallArgs& a) {
    // whole days, ignoring a rounding error of a millisecond
    const double span = std::fabs(a[0].asDouble() - a[1].asDouble()) + 0.5 / 86400000.0;
    // Half a millisecond is added before truncating. A span of 2.999999999 days, short only by
    // floating error, counts as 3, while 2.5 days stays 2.
    return Value::fromInt(qint64(std::trunc(span)));
  });
  r.addFunction(QStringLiteral("function DaySpan(const ANow, AThen: TDateTime): Double"),
                [](CallArgs& a) { return Value::fromDouble(std::fabs(a[0].asDouble() - a[1].asDouble())); });
  r.addFunction(QStringLiteral("function HoursBetween(const ANow, AThen: TDateTime): Int64"), [](CallArgs& a) {
    // The 1e-7 hour margin here (about 0.36 ms) and the 1e-6 minute margin below (about 0.06 ms)
    // work like the one in DaysBetween: 2.99999995 hours counts as 3.
    return Value::fromInt(qint64(std::trunc(std::fabs(a[0].asDouble() - a[1].asDouble()) * 24 + 1e-7)));
  });
  r.addFunction(QStringLiteral("function MinutesBetween(const ANow, AThen: TDateTime): Int64"), [](CallArgs& a) {
    return Value::fromInt(qint64(std::trunc(std::fabs(a[0].asDouble() - a[1].asDouble()) * 1440 + 1e-6)));
  });
  r.addFunction(QStringLiteral("function DaysInMonth(const AValue: TDateTime): Word"), [](CallArgs& a) {
    // Year and month come from part fields 0 and 1 of the same value.
    return Value::fromInt(DateTimeMath::daysInMonth(part(a[0].asDouble(), 0), part(a[0].asDouble(), 1)));
  });
  r.addFunction(QStringLiteral("function DaysInAMonth(const AYear, AMonth: Word): Word"), [](CallArgs& a) {
    return Value::fromInt(DateTimeMath::daysInMonth(int(a.integer(0)), int(a.integer(1))));
  });
  r.addFunction(QStringLiteral("function IsLeapYear(Year: Word): Boolean"),
                [](CallArgs& a) { return Value::fromBool(QDate::isLeapYear(int(a.integer(0)))); });
  r.addFunction(QStringLiteral("function DateOf(const AValue: TDateTime): TDateTime"),
                [](CallArgs& a) { return dt(datePart(a[0].asDouble())); });
  r.addFunction(QStringLiteral("function TimeOf(const AValue: TDateTime): TDateTime"),
                [](CallArgs& a) { return dt(timePart(a[0].asDouble())); });
  r.addFunction(QStringLiteral("function StartOfTheMonth(const AValue: TDateTime): TDateTime"), [](CallArgs& a) {
    return dt(DateTimeMath::encodeDate(part(a[0].asDouble(), 0), part(a[0].asDouble(), 1), 1));
  });
  r.addFunction(QStringLiteral("function EndOfTheMonth(const AValue: TDateTime): TDateTime"), [](CallArgs& a) {
    const int y = part(a[0].asDouble(), 0);
    const int m = part(a[0].asDouble(), 1);
    // The month's last day at 23:59:59.999, combined through join so that a negative date keeps
    // its time on the same side as encodeDateTime puts it.
    return dt(join(DateTimeMath::encodeDate(y, m, DateTimeMath::daysInMonth(y, m)),
                   DateTimeMath::encodeTime(23, 59, 59, 999)));
  });
  r.addFunction(QStringLiteral("function StartOfTheYear(const AValue: TDateTime): TDateTime"),
                [](CallArgs& a) { return dt(DateTimeMath::encodeDate(part(a[0].asDouble(), 0), 1, 1)); });
  r.addFunction(QStringLiteral("function EndOfTheYear(const AValue: TDateTime): TDateTime"), [](CallArgs& a) {
    return dt(
        join(DateTimeMath::encodeDate(part(a[0].asDouble(), 0), 12, 31), DateTimeMath::encodeTime(23, 59, 59, 999)));
  });
  r.addFunction(QStringLiteral("function CompareDate(const A, B: TDateTime): Integer"), [](CallArgs& a) {
    // Only the truncated dates are compared, so two times on the same day give 0: CompareDate(1.9,
    // 1.1) is 0.
    const double x = datePart(a[0].asDouble());
    const double y = datePart(a[1].asDouble());
    return Value::fromInt(x < y ? -1 : (x > y ? 1 : 0));
  });
  r.addFunction(QStringLiteral("function SameDate(const A, B: TDateTime): Boolean"),
                [](CallArgs& a) { return Value::fromBool(datePart(a[0].asDouble()) == datePart(a[1].asDouble())); });
}

}  // namespace

void StdLibDates::registerIn(HostRegistry& registry) {
  registerEncoding(registry);
  registerText(registry);
  registerArithmetic(registry);
}

}  // namespace vd::script
