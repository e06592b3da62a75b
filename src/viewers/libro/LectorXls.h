#pragma once

#include "viewers/libro/Libro.h"

#include <QString>

namespace vd::viewers {

// Reads a legacy .xls workbook (the binary format of older spreadsheet programs) through
// FreeXL: each sheet's name and its cells' values. The format keeps formulas, formats and
// widths too, but FreeXL gives only values: formulas arrive as their last results, dates
// as day numbers shown "dd-mm-yyyy" (times "hh:mm:ss"). Raises std::runtime_error with a
// message for the user when the file cannot be read (not a workbook, password protected).
Libro leerLibroXls(const QString& archivo);

}  // namespace vd::viewers
