/*
 * Checks the number, text and date-time formatters and the date arithmetic against tables of
 * inputs and expected strings, all built with default FormatSettings. Each table is an array of
 * anonymous structs walked by a range loop. The input is streamed into the failure message, so a
 * broken row names itself. The date tests build their values through DateTimeMath, so a day count
 * plus a fraction of a day is the value shared by encoding, formatting, parsing and decoding.
 */
#include "scripting/engine/DateTimeFormatter.h"
#include "scripting/engine/DateTimeMath.h"
#include "scripting/engine/FormatSettings.h"
#include "scripting/engine/NumberFormatter.h"
#include "scripting/engine/ScriptException.h"
#include "scripting/engine/TextFormatter.h"

#include <gtest/gtest.h>

using namespace vd::script;

// Expected texts are those of the compiled language's run-time library.

TEST(FormattersTest, FloatToStr) {
  // The default settings fix the separators, the currency sign and the day-first date order that
  // the expected texts below rely on.
  const FormatSettings fs;
  const struct {
    double value;
    const char* text;
  } cases[] = {
      {0, "0"},
      {100, "100"},
      {-2.5, "-2.5"},
      {0.1, "0.1"},
      {1.0 / 3, "0.333333333333333"},
      {1e14, "100000000000000"},
      {1e15, "1E15"},
      {123456789012345678.0, "1.23456789012346E17"},
      {1e-5, "0.00001"},
      {0.000012345, "0.000012345"},
      {1e-6, "1E-6"},
      {-2.5e-8, "-2.5E-8"},
      {0.1 + 0.2, "0.3"},
      {1e100, "1E100"},
  };
  // The rows show general formatting to 15 significant digits: 1/3 stops at fifteen threes, 0.1 +
  // 0.2 loses its binary error and reads 0.3, and 123456789012345678 rounds to
  // 1.23456789012346E17. Plain notation holds up to 1e14 and down to 1e-5, while 1e15 and 1e-6
  // switch to exponent form with no plus sign and no leading zeros in the exponent.
  for (const auto& c : cases)
    EXPECT_EQ(NumberFormatter::floatToStr(c.value, fs), QString::fromLatin1(c.text)) << c.value;
}

TEST(FormattersTest, FormatFloat) {
  const FormatSettings fs;
  const struct {
    const char* format;
    double value;
    const char* text;
  } cases[] = {
      {"0.00", 3.14159, "3.14"},
      {"#,##0.00", 1234567.891, "1,234,567.89"},
      {"0.###", 2.5, "2.5"},
      {"000", 7, "007"},
      {"0.00;(0.00)", -5, "(5.00)"},
      {"0.00E+00", 12345, "1.23E+04"},
      {"#.##", 0.5, ".5"},
      {"#,##0", 1234567, "1,234,567"},
      {"0", 2.5, "3"},
      {"0", 3.5, "4"},
      {"0.00", 1.005, "1.01"},
      {"0.0", -0.04, "-0.0"},
      {"#,##0.00", -1234.5, "-1,234.50"},
      {"\"$\"#,##0.00", 1234.5, "$1,234.50"},
      {"0.0", 0, "0.0"},
      {"#", 0, ""},
      {"0.00;-0.00;zero", 0, "zero"},
      {"", 1.5, "1.5"},
  };
  // Rounding is half away from zero, so "0" turns 2.5 into 3 and 3.5 into 4, and "0.00" turns
  // 1.005 into 1.01 even though its binary value lies just below 1.005. A negative that rounds to
  // zero keeps its sign (-0.0). A second section after ';' replaces the sign, and a third section
  // is used for zero. A lone "#" prints nothing for zero, and an empty format falls back to the
  // general form.
  for (const auto& c : cases) {
    EXPECT_EQ(NumberFormatter::formatFloat(QString::fromLatin1(c.format), c.value, fs), QString::fromLatin1(c.text))
        << c.format << " " << c.value;
  }
}

TEST(FormattersTest, FormatSpecifiers) {
  const FormatSettings fs;
  const struct {
    const char* format;
    std::vector<Value> args;
    const char* text;
  } cases[] = {
      {"%d|%5d|%-5d|%.3d",
       {Value::fromInt(42), Value::fromInt(42), Value::fromInt(42), Value::fromInt(7)},
       "42|   42|42   |007"},
      {"%d", {Value::fromInt(-7)}, "-7"},
      {"%s|%4s|%-4s|%.2s",
       {Value::fromString(QStringLiteral("ab")), Value::fromString(QStringLiteral("ab")),
        Value::fromString(QStringLiteral("ab")), Value::fromString(QStringLiteral("abc"))},
       "ab|  ab|ab  |ab"},
      {"%f|%.1f|%n|%e",
       {Value::fromDouble(3.14159), Value::fromDouble(2.25), Value::fromDouble(1234567.891),
        Value::fromDouble(1234.5678)},
       "3.14|2.3|1,234,567.89|1.2345678000000000E+003"},
      {"%x|%.4x|%u|%%", {Value::fromInt(255), Value::fromInt(255), Value::fromInt(42)}, "FF|00FF|42|%"},
      {"%1:s %0:s %s", {Value::fromString(QStringLiteral("a")), Value::fromString(QStringLiteral("b"))}, "b a b"},
      {"%*d|%.*f", {Value::fromInt(4), Value::fromInt(5), Value::fromInt(1), Value::fromDouble(2.25)}, "   5|2.3"},
      {"%m", {Value::fromDouble(-1234.5)}, "-$1,234.50"},
  };
  // Width pads on the left unless '-' is given. Precision zero-pads integers (%.3d gives 007),
  // cuts strings (%.2s) and rounds floats half away from zero (2.25 gives 2.3). An explicit index
  // such as %0:s also moves the implicit counter, so the next %s takes argument 1 (b a b). '*'
  // reads a width or precision from the argument list, and %e gives 17 significant digits with a
  // three-digit exponent.
  for (const auto& c : cases)
    EXPECT_EQ(TextFormatter::format(QString::fromLatin1(c.format), c.args, fs), QString::fromLatin1(c.text))
        << c.format;

  const struct {
    const char* format;
    std::vector<Value> args;
  } errors[] = {
      {"%d", {}},
      {"%d", {Value::fromDouble(1.5)}},
      {"%f", {Value::fromString(QStringLiteral("x"))}},
      {"%q", {Value::fromInt(1)}},
      {"100%", {}},
  };
  // Each row must throw an EConvertError script exception: a missing argument, a double for %d, a
  // string for %f, an unknown specifier, and a '%' at the end of the text. ADD_FAILURE marks a row
  // that returned instead of throwing.
  for (const auto& e : errors) {
    try {
      TextFormatter::format(QString::fromLatin1(e.format), e.args, fs);
      ADD_FAILURE() << "no error for " << e.format;
    } catch (const ScriptException& ex) {
      EXPECT_EQ(ex.className(), QStringLiteral("EConvertError"));
    }
  }
}

TEST(FormattersTest, FormatDateTime) {
  const FormatSettings fs;
  // The date's day count plus the time as a fraction of a day gives one number that feeds every
  // format below.
  const double value = DateTimeMath::encodeDate(2024, 3, 5) + DateTimeMath::encodeTime(13, 4, 5, 250);
  const struct {
    const char* format;
    const char* text;
  } cases[] = {
      {"yyyy-mm-dd hh:nn:ss.zzz", "2024-03-05 13:04:05.250"},
      {"d/m/yy h:n:s", "5/3/24 13:4:5"},
      {"dddd dd mmmm yyyy", "Tuesday 05 March 2024"},
      {"ddd mmm", "Tue Mar"},
      {"hh:mm", "13:04"},
      {"h:mm am/pm", "1:04 pm"},
      {"hh AMPM", "01 PM"},
      {"\"at\" hh 'o''clock'", "at 13 oclock"},
      {"c", "05/03/2024 13:04:05"},
      {"ddddd t", "05/03/2024 13:04"},
      {"yy/mm", "24/03"},
  };
  // 'm' right after an hour means minutes, so "hh:mm" gives 13:04. am/pm switches to a 12-hour
  // clock and keeps the case it was written in. Quoted text in either kind of quote is copied as
  // is, and 'o''clock' reads as two adjacent quoted pieces, giving oclock. "c" is the short date
  // with the long time; "ddddd" and "t" are the short date and the short time.
  for (const auto& c : cases)
    EXPECT_EQ(DateTimeFormatter::format(QString::fromLatin1(c.format), value, fs), QString::fromLatin1(c.text))
        << c.format;
  // A whole day count has no time part, so dateTimeToStr prints only the date.
  EXPECT_EQ(DateTimeFormatter::dateTimeToStr(DateTimeMath::encodeDate(2024, 3, 5), fs), QStringLiteral("05/03/2024"));
}

TEST(FormattersTest, ParsesDatesAndTimes) {
  const FormatSettings fs;
  const struct {
    const char* text;
    bool ok;
    int year, month, day;
  } dates[] = {
      {"25/12/2023", true, 2023, 12, 25},
      {"1/2/2020", true, 2020, 2, 1},
      {" 05-03-2024 ", true, 2024, 3, 5},
      {"31/02/2024", false, 0, 0, 0},
      {"abc", false, 0, 0, 0},
      {"1/2/3/4", false, 0, 0, 0},
      {"", false, 0, 0, 0},
      {"12/13/2020", false, 0, 0, 0},
  };
  // Dates parse day first: 12/13/2020 fails on its month 13 and 31/02/2024 fails on its day.
  // Spaces around the text and '-' separators are accepted. Packing year, month and day into one
  // number makes a mismatch show all three at once.
  for (const auto& c : dates) {
    double v = 0;
    EXPECT_EQ(DateTimeFormatter::parseDate(QString::fromLatin1(c.text), fs, v), c.ok) << c.text;
    if (c.ok) {
      int y = 0, m = 0, d = 0;
      DateTimeMath::decodeDate(v, y, m, d);
      EXPECT_EQ(y * 10000 + m * 100 + d, c.year * 10000 + c.month * 100 + c.day) << c.text;
    }
  }
  // Parsed times are checked by formatting them again: the fractional second .5 becomes 500 ms, PM
  // adds twelve hours to 1:05, and hour 25 is refused.
  double t = 0;
  ASSERT_TRUE(DateTimeFormatter::parseTime(QStringLiteral("08:30:15.5"), fs, t));
  EXPECT_EQ(DateTimeFormatter::format(QStringLiteral("hh:nn:ss.zzz"), t, fs), QStringLiteral("08:30:15.500"));
  ASSERT_TRUE(DateTimeFormatter::parseTime(QStringLiteral("1:05 PM"), fs, t));
  EXPECT_EQ(DateTimeFormatter::format(QStringLiteral("hh:nn"), t, fs), QStringLiteral("13:05"));
  EXPECT_FALSE(DateTimeFormatter::parseTime(QStringLiteral("25:00"), fs, t));
  ASSERT_TRUE(DateTimeFormatter::parseDateTime(QStringLiteral("31/01/2024 08:30"), fs, t));
  EXPECT_EQ(DateTimeFormatter::format(QStringLiteral("yyyy-mm-dd hh:nn"), t, fs), QStringLiteral("2024-01-31 08:30"));
}

TEST(FormattersTest, DateArithmetic) {
  // Day 0 is 30 December 1899, so 1 January 2000 is day 36526, and dayOfWeek numbers Sunday as 1.
  EXPECT_EQ(DateTimeMath::encodeDate(1899, 12, 30), 0.0);
  EXPECT_EQ(DateTimeMath::encodeDate(2000, 1, 1), 36526.0);
  EXPECT_EQ(DateTimeMath::dayOfWeek(DateTimeMath::encodeDate(2024, 3, 10)), 1);  // a Sunday
  // incMonth clamps to the last day of the target month: 31 January 2024 plus one month is 29
  // February in that leap year.
  double v = DateTimeMath::incMonth(DateTimeMath::encodeDate(2024, 1, 31), 1);
  int y = 0, m = 0, d = 0;
  DateTimeMath::decodeDate(v, y, m, d);
  EXPECT_EQ(QDate(y, m, d), QDate(2024, 2, 29));
  // the time of day of a date before 1899 counts forward from its date
  const double before = DateTimeMath::encodeDate(1899, 12, 29) - 0.25;
  // encodeDate(1899, 12, 29) is -1, so before is -1.25. decodeTime reads the 0.25 as six hours
  // past the start of that day, not eighteen.
  int h = 0, n = 0, s = 0, z = 0;
  DateTimeMath::decodeTime(before, h, n, s, z);
  EXPECT_EQ(h, 6);
  // Converting to QDateTime and back keeps the value down to the millisecond.
  EXPECT_EQ(DateTimeMath::toQDateTime(DateTimeMath::fromQDateTime(QDateTime(QDate(2024, 5, 6), QTime(7, 8, 9, 10)))),
            QDateTime(QDate(2024, 5, 6), QTime(7, 8, 9, 10)));
}
