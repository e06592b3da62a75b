#pragma once

#include <QString>
#include <QStringList>

namespace vd::data {

// Rewrites ":Name" parameters to "?" for drivers that bind by position, outside of
// quoted texts; names collects the parameter names in order of appearance.
QString toPositionalParameters(const QString& sql, QStringList& names);

}  // namespace vd::data
