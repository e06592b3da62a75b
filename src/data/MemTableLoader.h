#pragma once

#include <QString>

namespace vd::data {

class TMemDataSet;

// Loads the older dataset text form into an in-memory table: lines ended by carriage
// returns, each a ";" list; line 1 the names, 2 the type words, 3 the lengths, 4 the
// captions, then one row per line. A last line without its carriage return is not read.
// Date values may be written as day numbers (days since 30 December 1899) or ISO text.
void cargarTablaEnMemoria(const QString& text, TMemDataSet& table);

}  // namespace vd::data
