#pragma once

#include <QChar>
#include <QString>

namespace vd::data {

// Check digit of a Chilean RUT number: "0" to "9" or "K"; a blank when the text is no
// whole number.
QChar rutCheckDigit(const QString& number);
// A RUT text "number-digit": the digit after the first "-" must be the number's check
// digit, "K" in upper case.
bool rutIsValid(const QString& rut);

}  // namespace vd::data
