#pragma once

namespace vd::script {

class HostRegistry;

// The string routines of SysUtils and StrUtils, number and text conversions
// (IntToStr, StrToFloat, Format, FormatFloat ...) and file name helpers.
class StdLibStrings {
 public:
  static void registerIn(HostRegistry& registry);
};

}  // namespace vd::script
