#pragma once

#include "viewers/libro/Libro.h"

#include <QString>

namespace vd::viewers {

// Reads an .xlsx workbook into the workbook model: every sheet with its name, the cells'
// values and formulas (shared formulas expanded to each cell), number formats, fonts
// (bold, italic, underline, colour), fills, horizontal alignment and wrapping, column
// widths, row heights, merged ranges, frozen panes and the active sheet. Charts, images,
// comments and the rest of what a spreadsheet program keeps are not read.
// Raises std::runtime_error with a message for the user when the file is not a workbook.
Libro leerLibroXlsx(const QString& archivo);

}  // namespace vd::viewers
