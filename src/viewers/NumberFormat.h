#pragma once

#include <QString>
#include <vector>

namespace vd::viewers {

// A display format for numbers as the grids and their totalizers write them: "#,#",
// "#,#.00", "0.00", "#,##0.00;(#,##0.00);Cero", "0.0E+00", "$ #,#".
//   "0"  a digit, always written          "#"  a digit, written when significant
//   "."  the decimal point                 ","  in the integer part: group thousands
//   "E+" "E-" "e+" "e-" followed by "0"s: scientific notation
//   '...' or "..." literal text            ";"  separates the positive, negative and zero sections
// Any other character is written as it stands. Values are rounded half away from zero on
// their shortest decimal form, so 2.675 with "0.00" reads 2.68. A format without any "0"
// writes nothing for a value that rounds to zero ("#,#" shows 0 as an empty text).
class NumberFormat {
 public:
  NumberFormat() = default;
  explicit NumberFormat(const QString& pattern);

  const QString& pattern() const { return pattern_; }
  bool isEmpty() const { return pattern_.isEmpty(); }

  // The decimal point and the thousands separator are those of the reader's locale.
  QString format(double value, QChar decimalPoint = QLatin1Char('.'), QChar groupSeparator = QLatin1Char(',')) const;

  // The same format for a workbook cell (literals quoted the way workbooks expect).
  QString workbookFormat() const;

 private:
  struct Section {
    QString prefix;       // literal text before the first digit
    QString suffix;       // literal text after the last digit
    int minInteger = 0;   // "0"s in the integer part, counted from the first "0"
    int minDecimals = 0;  // "0"s after the point, up to the last "0"
    int maxDecimals = 0;  // digit places after the point
    bool grouping = false;
    bool scientific = false;
    bool exponentSign = false;  // "E+": a sign also for positive exponents
    int exponentDigits = 0;
    int integerPlaces = 0;  // digit places before the point
    bool hasDigits = false;
    bool empty = true;  // the section was written as ""
  };
  static Section parseSection(const QString& text);
  static QString formatSection(const Section& s, double magnitude, bool negative, QChar point, QChar group);

  QString pattern_;
  std::vector<Section> sections_;
};

}  // namespace vd::viewers
