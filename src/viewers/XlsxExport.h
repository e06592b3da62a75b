#pragma once

#include <QString>
#include <functional>

namespace vd::viewers {

class GridModel;

// Exportar: the grid as displayed, as an .xlsx workbook of one sheet: the captions of the
// visible columns in display order, then every group expanded (its heading row, its rows
// or subgroups, its group totalizers) with the groups as outline levels, and the footer
// totalizers at the end. Numbers, dates and logical values are typed cells with a number
// format (a totalizer keeps its own format); the sheet is streamed, so memory stays flat
// however many rows are written.
class XlsxExport {
 public:
  static constexpr qint64 kMaxFilas = 1048576;  // rows a sheet can hold

  // As the CSV export: the data rows to write and the one about to be written, every 100th
  // row, then the total once more at the end.
  using Progress = std::function<void(qint64 maximo, qint64 progreso)>;
  // Asked at every progress step: true stops the export.
  using Cancel = std::function<bool()>;

  // Replaces the file once it is complete (see ExportFile). Answers false when cancelled,
  // the previous file untouched. Raises EFileError when it cannot be written or the grid
  // has more lines than a sheet holds (nothing is cut silently).
  static bool Exportar(const GridModel& model, const QString& archivo, const QString& nombreHoja = QString(),
                       const Progress& progress = {}, const Cancel& cancel = {});
};

}  // namespace vd::viewers
