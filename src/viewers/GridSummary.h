#pragma once

#include <QString>
#include <QtGlobal>

namespace vd::viewers {

// A totalizer: shown once under the whole grid ("General") or in every group footer
// ("Agrupamiento").
enum class SummaryPlace { General, Agrupamiento };
enum class SummaryKind { Suma, Minimo, Maximo, Contar, Promedio };

struct GridSummary {
  SummaryPlace place = SummaryPlace::General;
  SummaryKind kind = SummaryKind::Suma;
  QString format;   // the display format ("#,#", "#,#.00" ...); empty shows the plain value
  int column = -1;  // the model column it is computed on; -1 when it has none
};

// The computed value of a summary over a set of rows. Sums and averages are numbers;
// a minimum or maximum keeps the row that holds it, so it shows as that cell does.
struct SummaryValue {
  bool valid = false;  // false: nothing to show (no values, or a kind the column cannot give)
  double number = 0;
  qint64 count = 0;
  qsizetype row = -1;  // for Minimo and Maximo
};

}  // namespace vd::viewers
