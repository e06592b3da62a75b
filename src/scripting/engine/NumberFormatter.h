#pragma once

#include <QString>

namespace vd::script {

struct FormatSettings;

// Number to text conversions of the standard library. Decimals come from the
// value's shortest decimal form with 15 significant digits, as the run-time
// library of the dialect does, so 1.005 formats with two decimals as "1.01".
class NumberFormatter {
 public:
  // FloatToStr: up to 15 significant digits, scientific below 1E-5 and from 1E15 on.
  static QString floatToStr(double value, const FormatSettings& fs);
  // Fixed notation with a number of decimals, optionally with thousand separators (%f, %n, :w:d).
  static QString fixed(double value, int decimals, bool thousands, const FormatSettings& fs);
  // Scientific notation as %e and Write of reals print it: "1.2340000000000000E+003".
  static QString scientific(double value, int digitsAfterPoint, int minExponentDigits, const FormatSettings& fs);
  // FormatFloat with "0", "#", ".", ",", "E+", quoted literals and ";" sections.
  static QString formatFloat(const QString& format, double value, const FormatSettings& fs);
  // Write/WriteLn of a real without width (" 1.5000000000000000E+000") or with width/decimals.
  static QString writeReal(double value, int width, int decimals, const FormatSettings& fs);
  // Parses a number written with "." (StrToFloat); false when the text is not one.
  static bool parseFloat(const QString& text, double& value);
  // The same with the decimal separator of the settings in place of "." (a "." is then refused).
  static bool parseFloat(const QString& text, double& value, const FormatSettings& fs);
  // Parses an integer as StrToInt does: optional sign, decimal or
  // "$", "x" or "0x" hexadecimal, leading blanks allowed.
  static bool parseInt(const QString& text, qint64& value);

 private:
  // The decimal digits (no leading zeros, at most 15) and the exponent of the first one.
  static void decimalDigits(double value, int precision, QString& digits, int& exponent);
  static QString groupThousands(const QString& integerPart, QChar separator);
};

}  // namespace vd::script
