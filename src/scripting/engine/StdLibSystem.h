#pragma once

namespace vd::script {

class HostRegistry;

// TObject, the exception classes, Variant helpers, dialogs and the small
// System routines (Assigned, Chr, Copy, Random, Include, Abort, Halt ...).
class StdLibSystem {
 public:
  static void registerIn(HostRegistry& registry);
};

}  // namespace vd::script
