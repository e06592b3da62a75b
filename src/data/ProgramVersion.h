#pragma once

#include <QString>

namespace vd::data {

// The version of this build as four numbers "%d.%d.%d.%d"; "?.?.?.?" when unknown.
QString programVersion();
// The same for a version text of up to four numbers separated by "." (missing ones are 0).
QString programVersionOf(const QString& version);

}  // namespace vd::data
