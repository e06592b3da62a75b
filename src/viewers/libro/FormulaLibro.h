#pragma once

#include "viewers/libro/Libro.h"

#include <QList>
#include <QString>
#include <functional>
#include <memory>

namespace vd::viewers {

// What a formula gave. evaluada is false when the formula uses something this evaluator does not
// know (an unknown function, a defined name, a table or 3D reference, an array constant ...) or
// cannot be read: the viewer then keeps the value the workbook stored and marks the cell.
struct ResultadoFormula {
  bool evaluada = false;
  ValorCelda valor;
};

// A block of cells a formula reads.
struct ReferenciaFormula {
  int hoja = 0;
  RangoCeldas rango;

  bool operator==(const ReferenciaFormula& o) const = default;
};

// A formula of a workbook cell, read once and evaluated as many times as needed. The text is
// the one the workbook stores ("SUM(A1:B2)*2", a leading "=" is accepted too): "," separates
// arguments, numbers use "." and function names are the English ones.
//
// Known: numbers, strings, TRUE/FALSE, error literals; the operators - + (unary) % ^ * / + - &
// = <> < > <= >= with the spreadsheet precedence; references A1, $A$1, A1:B5, A:C, 2:4, on
// another sheet (Hoja2!A1, 'Ventas d''Oro'!A1:B2); the functions SUM, AVERAGE, MIN, MAX, COUNT,
// COUNTA, IF, ROUND, ABS, AND, OR and CONCATENATE, with the spreadsheet rules for what each one
// counts. A reference to a sheet the workbook does not have is #REF!.
class FormulaLibro {
 public:
  // Reads the value of a cell: (sheet index, row, column), rows and columns from 0.
  using LectorCelda = std::function<ValorCelda(int hoja, int fila, int columna)>;

  // Reads the formula of a cell of sheet hoja; sheet names resolve against the workbook.
  FormulaLibro(const QString& texto, const Libro& libro, int hoja);

  // Read and made only of what the evaluator knows.
  bool entendida() const { return raiz_ != nullptr; }

  // What a recalculation remembers of the blocks of cells its formulas read (their sums,
  // counts ...). Valid only while the cells of those blocks keep their values: a recalculation
  // that computes each formula after the formulas it reads may share one among all its formulas.
  class MemoriaCalculo;
  static std::shared_ptr<MemoriaCalculo> nuevaMemoria();

  // Computes the formula, reading cells through the reader (only those the result needs: IF
  // reads only the branch it takes). Whole columns and rows read only the cells the workbook
  // holds.
  ResultadoFormula evaluar(const Libro& libro, const LectorCelda& lector, MemoriaCalculo* memoria = nullptr) const;

  // Every block of cells the formula may read (both branches of an IF), in text order.
  QList<ReferenciaFormula> referencias() const;

  // One-off evaluation; without a reader, with the values the workbook holds.
  static ResultadoFormula evaluar(const QString& texto, const Libro& libro, int hoja, const LectorCelda& lector);
  static ResultadoFormula evaluar(const QString& texto, const Libro& libro, int hoja);

  // The formula as it reads when copied dFilas rows down and dColumnas columns right (negative:
  // up, left): relative parts of references move, "$" parts stay, and a reference that would
  // leave the sheet becomes #REF!. Everything else is kept as written.
  static QString desplazar(const QString& texto, int dFilas, int dColumnas);

  // A number as a formula turns it into text, like the "General" format: up to 15 significant
  // digits, no trailing zeros, scientific form from 1E+15 and below 1E-05 ("1E+15", "1E-06").
  static QString textoDeNumero(double numero);

  struct Nodo;  // the formula as read, kept in FormulaLibro.cpp

 private:
  std::shared_ptr<const Nodo> raiz_;
};

}  // namespace vd::viewers
