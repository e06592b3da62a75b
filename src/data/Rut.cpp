/*
 * Computes and checks Chilean RUT check digits with the weighted modulo-11 rule.
 */
#include "data/Rut.h"

namespace vd::data {

QChar rutCheckDigit(const QString& number) {
  bool ok = false;
  const int value = number.trimmed().toInt(&ok, 10);
  if (!ok || value < 0) return QLatin1Char(' ');
  // Digits from the right weighted 2, 3, 4, 5, 6, 7, 2, 3, ...
  int sum = 0;
  int weight = 2;
  for (int rest = value; rest > 0; rest /= 10) {
    sum += (rest % 10) * weight;
    weight = weight == 7 ? 2 : weight + 1;
  }
  static const QString digits = QStringLiteral("123456789K0");
  const int r = sum % 11;
  // The index is 10 - r: for 12345678 the sum is 138, r is 6 and the digit is "5"; an r of 0 gives
  // "0" and an r of 1 gives "K".
  return digits.at(11 - r - 1);
}

bool rutIsValid(const QString& rut) {
  const QString text = rut.trimmed();
  const qsizetype hyphen = text.indexOf(QLatin1Char('-'));
  if (hyphen < 0) return false;
  const QString digit = text.mid(hyphen + 1, 10);
  return digit == QString(rutCheckDigit(text.left(hyphen)));
}

}  // namespace vd::data
