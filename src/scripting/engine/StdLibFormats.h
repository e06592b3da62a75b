#pragma once

namespace vd::script {

class HostRegistry;
struct FormatSettings;

// FormatSettings as scripts see it: the record variable of SysUtils and the
// older global variables (DecimalSeparator, ShortDateFormat, ...), all over
// the engine's own settings, which the formatting routines read.
class StdLibFormats {
 public:
  static void registerIn(HostRegistry& registry, FormatSettings& formats);
};

}  // namespace vd::script
