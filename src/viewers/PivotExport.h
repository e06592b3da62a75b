#pragma once

#include "CsvExport.h"

#include <QLocale>
#include <QString>
#include <functional>

namespace vd::viewers {

class PivotEngine;

// The exports of a cube's pivot. Both expand every member of both axes on the engine first
// (the caller restores what it wants shown) and write the pivot as the layout lays it out:
// the column headers (one row per column field, and one naming the data fields when there
// are several), the row fields' captions in the corner's last row, then each row line with
// its headers in the first columns and one cell per column line and data field.
class PivotExport {
 public:
  // maximo: the row lines to write; progreso: the one about to be written (every 100th),
  // then maximo once more at the end.
  using Progress = std::function<void(qint64 maximo, qint64 progreso)>;
  // Asked at every progress step: true stops the export.
  using Cancel = std::function<bool()>;

  // One sheet: typed number cells in each data field's display format, empty cells left
  // empty, totals (rows and columns) in bold, the row levels as outline levels under their
  // total lines, a member written on its first line only and a column header merged over
  // the columns it spans. A name ending in ".xls" is written as ".xlsx". Answers the file
  // written, empty when cancelled (the previous file untouched); raises EFileError when it
  // cannot be written or the pivot does not fit in a sheet.
  static QString Xlsx(PivotEngine& engine, const QLocale& locale, const QString& archivo,
                      const QString& nombreHoja = QString(), const Progress& progress = {}, const Cancel& cancel = {});

  // For other programs: every header repeated on each line and column it applies to, so a
  // line stands alone; numbers with "." and no grouping, in their shortest exact form;
  // values joined by ";" and quoted as the grid's CSV quotes them, lines ended by CR LF,
  // UTF-8. Answers false when cancelled.
  static bool Csv(PivotEngine& engine, const QLocale& locale, const QString& archivo,
                  const CsvOpciones& opciones = CsvOpciones::configuradas(), const Progress& progress = {},
                  const Cancel& cancel = {});
};

}  // namespace vd::viewers
