#pragma once

#include "viewers/libro/Libro.h"

#include <QString>

namespace vd::viewers {

// Reads a workbook file of either format, told apart by its content, not its name (a
// stored workbook is often an .xlsx under an .xls name). Raises std::runtime_error with
// a message for the user when the file is missing or is not a workbook. After reading,
// formulas are computed again (see CalculoLibro).
Libro leerLibro(const QString& archivo);

// The same from the bytes of a workbook (a database column), through a temporary file
// that is removed at once.
Libro leerLibroDeDatos(const QByteArray& datos);

// The workbook written as .xlsx, as bytes to store.
QByteArray datosDeLibro(const Libro& libro);

}  // namespace vd::viewers
