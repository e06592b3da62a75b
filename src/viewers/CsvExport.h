#pragma once

#include <QString>
#include <functional>
#include <string>
#include <string_view>

class QIODevice;

namespace vd::viewers {

class GridModel;

// ExportarCSV: what the grid shows (its visible columns in display order, the rows that
// pass the filter in the order shown) as lines of values joined by ";" and ended by CR LF,
// UTF-8 without a byte-order mark. The first line holds the column captions. Values are
// trimmed; a value holding ";", a double quote or a line break is written between double
// quotes with its quotes doubled, so the file reads back into the same cells.
class CsvExport {
 public:
  // maximo: the rows to write; progreso: the row about to be written (every 100th row),
  // then maximo once more when the last row is written.
  using Progress = std::function<void(qint64 maximo, qint64 progreso)>;

  // Replaces the file. Raises std::runtime_error when it cannot be written.
  static void ExportarCSV(const GridModel& model, const QString& archivo, const Progress& progress = {});
  static void escribir(const GridModel& model, QIODevice& out, const Progress& progress = {});

  // Appends one value, trimmed and quoted when it must be.
  static void appendValue(std::string& line, std::string_view value);
};

}  // namespace vd::viewers
