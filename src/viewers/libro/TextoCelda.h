#pragma once

#include "viewers/libro/Libro.h"

#include <QString>

namespace vd::viewers {

// What a cell shows and how what a person types becomes a cell, as in spreadsheet programs.
namespace textoCelda {

// The value written with the cell's number format: "General" (up to ten significant
// digits, scientific notation for very large or small numbers), digit patterns ("#,##0.00",
// sections for negatives and zero), percentages, dates and times ("dd-mm-yyyy", "d-mmm-yy",
// "hh:mm"; month names in Spanish), "@" for text. Logical values read VERDADERO / FALSO.
QString mostrar(const ValorCelda& valor, const QString& formato);

// Whether a date or time format ("dd-mm-yyyy", "h:mm"), as opposed to a number one.
bool esFormatoDeFecha(const QString& formato);

// What the cell editor starts with: "=" and the formula, or the value in plain form
// (numbers with "." and up to 15 significant digits, dates in the cell's own format).
QString paraEditar(const Celda& celda);

// What a person typed, as the cell it becomes (value or formula; the format is kept):
// "=..." a formula, a number ("1.5", "1,5", "-3", "12%", "1e3"), VERDADERO / FALSO or
// TRUE / FALSE, a date in the cell's date format or dd-mm-yyyy, otherwise text. An empty
// text empties the cell's value.
void escribir(Celda& celda, const QString& texto);

}  // namespace textoCelda

}  // namespace vd::viewers
