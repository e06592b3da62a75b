#pragma once

#include "app/DocumentOperations.h"

#include <QString>

namespace vd::viewers {

// Datasets that list metadata rows open the matching designer for the current row. What
// each design command does depends on the table the rows belong to (Id_tabla):
// some open a form in design mode through the main window, the others a designer.
struct RowDesigner {
  enum class Kind { Ninguno, Mensaje, Disenador };
  Kind kind = Kind::Ninguno;
  QString tabla;   // the table the form or the designer works on
  QString nombre;  // the designer, for the user ("el diseñador de orígenes de datos")
};

RowDesigner rowDesigner(vd::app::DocumentOperation operation, int idTabla);

// The message that opens a row in a form in design mode.
QString mensajeDiseno(const QString& tabla, int idRegistro);

}  // namespace vd::viewers
