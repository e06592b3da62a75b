#pragma once

namespace vd::script {

class HostRegistry;

// Arithmetic routines of System and Math: Round (to even), Trunc, Frac, Int,
// Sqrt, Power, Max, Min, Random ...
class StdLibMath {
 public:
  static void registerIn(HostRegistry& registry);
};

}  // namespace vd::script
