#pragma once

namespace vd::data {

// Called once at the start of each program. Without TZ, the C library looks the local
// zone file up again for every local date-time it converts, which made reading a
// million dates several times slower; naming the same zone file once keeps the zone
// and drops the look-ups.
void prepareProcessEnvironment();

}  // namespace vd::data
