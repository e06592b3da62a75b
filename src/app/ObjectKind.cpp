/*
 * Maps each object kind to the lowercase Spanish noun that user messages use for it; any value the
 * enum does not name, such as one produced by objectKindOf, falls through to a generic phrase
 * carrying its number.
 */
#include "app/ObjectKind.h"

namespace vd::app {

QString nombreDeTipo(ObjectKind kind) {
  switch (kind) {
    case ObjectKind::None: return QStringLiteral("ventana principal");
    case ObjectKind::Cube: return QStringLiteral("cubo");
    case ObjectKind::Report: return QStringLiteral("reporte");
    case ObjectKind::Diagram: return QStringLiteral("diagrama");
    case ObjectKind::Dataset: return QStringLiteral("conjunto de datos");
    case ObjectKind::Chart: return QStringLiteral("gráfico");
    case ObjectKind::Form: return QStringLiteral("formulario");
    case ObjectKind::WebPage: return QStringLiteral("página web");
    case ObjectKind::Project: return QStringLiteral("proyecto");
    case ObjectKind::Spreadsheet: return QStringLiteral("planilla");
    case ObjectKind::Dashboard: return QStringLiteral("panel de indicadores");
    case ObjectKind::PermissionEditor: return QStringLiteral("editor de permisos");
  }
  // Reached only for numbers no case names: objectKindOf(0x85) keeps the low bits, giving kind 5,
  // which reads as "objeto de tipo 5".
  return QStringLiteral("objeto de tipo %1").arg(tipoObjeto(kind));
}

}  // namespace vd::app
