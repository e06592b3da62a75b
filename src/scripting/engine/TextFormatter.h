#pragma once

#include "scripting/engine/Value.h"

#include <QString>
#include <vector>

namespace vd::script {

struct FormatSettings;

// The Format function: "%[index:][-][width][.precision]type" with the types
// d, u, x, e, f, g, n, m and s; "*" takes a width or precision from the
// arguments. A mismatch raises EConvertError.
class TextFormatter {
 public:
  static QString format(const QString& pattern, const std::vector<Value>& args, const FormatSettings& fs);
  // General format with a precision (FloatToStrF ffGeneral, %g).
  static QString general(double value, int precision, const FormatSettings& fs);
};

}  // namespace vd::script
