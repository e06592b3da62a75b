#pragma once

#include <QString>
#include <QtGlobal>
#include <string_view>

namespace vd::data {

// Parsers for the texts drivers hand back, without building a QString per value.
bool parseIsoDateTimeMs(std::string_view text, qint64& ms);  // "YYYY-MM-DD[ HH:MM[:SS[.fff]]]" or "HH:MM:SS"
bool parseInt64(std::string_view text, qint64& value);
bool parseDouble(std::string_view text, double& value);

// The integer a stored text holds, 0 when it holds none (blanks around it are allowed).
int intOrZero(const QString& text);

}  // namespace vd::data
