#pragma once

#include <QString>

namespace vd::viewers {

// How a grid column's values are compared, summed and shown.
enum class ValueKind { Numero, Logico, Fecha, FechaHora, Hora, Texto, Blob };

// One column of a grid: the result field it shows and how the user arranged it.
struct GridColumn {
  int field = -1;     // position of the field in the result
  QString fieldName;  // the field the column is bound to; empty for a binary object (unbound)
  QString name;       // "Campo%d" with the field position
  QString caption;    // the field name until a translation gives another
  ValueKind kind = ValueKind::Texto;
  int width = 0;  // pixels; 0 until the view sizes the column to its content
  bool visible = true;
  int groupIndex = -1;  // grouping level, -1 when the column does not group
  QString formato;      // display format of a number column ("#,##0"); empty shows the plain number
};

}  // namespace vd::viewers
