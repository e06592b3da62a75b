#pragma once

namespace vd::script {

class HostRegistry;

// TStrings and TStringList.
class StdLibClasses {
 public:
  static void registerIn(HostRegistry& registry);
};

}  // namespace vd::script
