#pragma once

#include "viewers/libro/Libro.h"

namespace vd::viewers {

// How a recalculation went.
struct ResumenCalculo {
  int formulas = 0;
  int noEvaluadas = 0;  // kept their stored values: unknown to the evaluator or circular
  int circulares = 0;   // part of a circular reference
};

// Recomputes the formulas of a workbook, each after the formulas whose cells it reads, and
// writes the results into the cells. A formula the evaluator does not know keeps the value the
// workbook stored and is marked noEvaluada; so are the cells of a circular reference (a cell
// that reads itself, directly or through others), and formulas that read such a cell take its
// stored value. Any stack depth: a chain of ten thousand cells each reading the one before
// is walked without recursion.
class CalculoLibro {
 public:
  // Also after the user changed a cell: the whole workbook is recomputed, which for ten
  // thousand formulas takes a few milliseconds.
  static ResumenCalculo recalcular(Libro& libro);
};

}  // namespace vd::viewers
