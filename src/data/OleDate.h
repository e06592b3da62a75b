#pragma once

#include <QDateTime>

namespace vd::data {

// Date-times that travel as numbers: days since 30 December 1899 with the fraction of the
// day. Before the origin the whole days count back while the fraction still counts forward
// (-1.25 is 29 December 1899 06:00).
double toOleDate(const QDateTime& value);
// Milliseconds are rounded. A number out of the range of dates gives an invalid value.
QDateTime fromOleDate(double value);

}  // namespace vd::data
