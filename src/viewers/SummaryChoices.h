#pragma once

#include "GridSummary.h"

#include <QString>
#include <vector>

namespace vd::viewers {

// What the totals dialog offers: the functions with the captions a person reads ("Mínimo";
// the saved view keeps writing its own keys, see GridViewDocument), and the display formats
// shown as examples written the way the grid will write them.
class SummaryChoices {
 public:
  struct Funcion {
    SummaryKind kind;
    QString rotulo;  // as the dialog shows it
  };
  struct Formato {
    QString patron;   // the display format kept with the total; empty: as the column shows
    QString ejemplo;  // "1.234", "1.234,56", "12,3 %", "dd-mm-aaaa"
  };

  static const std::vector<Funcion>& funciones();
  // The formats with their examples for the reader's decimal point and thousands separator.
  static std::vector<Formato> formatos(QChar decimalPoint, QChar groupSeparator);
};

}  // namespace vd::viewers
