#pragma once

namespace vd::script {

class HostRegistry;

// Date and time routines of SysUtils and DateUtils over TDateTime values.
class StdLibDates {
 public:
  static void registerIn(HostRegistry& registry);
};

}  // namespace vd::script
