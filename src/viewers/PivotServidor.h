#pragma once

#include "PivotEngine.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace vd::viewers {

// A cube too large to bring to the desktop is grouped by its database: the statement of the
// cube wrapped in a GROUP BY of the fields that show as members, with the sums that every
// summary type is made from; and the rows behind a cell fetched by their members. Column
// names come from the cube's own result and are quoted for the dialect; member values go in
// as literals escaped for it.
class PivotServidor {
 public:
  // The fields the database groups by: the visible fields of the row, column and filter areas.
  static QStringList dimensiones(const std::vector<PivotField>& campos);

  // select <dimensions>, count(x) vd_n_i, sum(x) vd_s_i, sum(x*x) vd_q_i, min(x) vd_min_i,
  //   max(x) vd_max_i ... from (<statement>) vd_cubo group by <dimensions>
  // for each visible field i of the data area.
  static QString sentenciaAgrupada(const QString& dialecto, const QString& sentencia,
                                   const std::vector<PivotField>& campos);

  // select * from (<statement>) vd_cubo where <each member and filter of the cell>
  static QString sentenciaDetalle(const QString& dialecto, const QString& sentencia,
                                  const std::vector<PivotEngine::Condicion>& condiciones);

  // A member as a literal of the dialect: numbers with ".", dates and texts quoted.
  static QString literal(const QString& dialecto, const QVariant& valor);
};

}  // namespace vd::viewers
