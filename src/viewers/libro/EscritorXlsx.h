#pragma once

#include "viewers/libro/Libro.h"

#include <QString>

namespace vd::viewers {

// Writes the workbook model as an .xlsx workbook: every sheet (names made acceptable and
// unique), values, formulas with their last computed values, formats, column widths, row
// heights, merged ranges, frozen panes and the active sheet. The file is replaced only by
// a complete workbook; EFileError when it cannot be written.
void escribirLibroXlsx(const Libro& libro, const QString& archivo);

}  // namespace vd::viewers
