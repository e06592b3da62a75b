#pragma once

#include <QString>
#include <functional>

namespace vd::app {

// Tipo_objeto: the kinds of object that rights, the quick-access panel, command messages and
// the ribbon speak of. The numbers up to 127 are the ones stored in the metadata; the kinds
// from 1000 up are documents of this client that no stored row names by type (they open
// through a dataset, a web page or a form Id) and never reach the database.
enum class ObjectKind : int {
  None = 0,  // the main window itself: no document, the ribbon's "no tab" state
  Cube = 1,
  Report = 2,
  Diagram = 4,
  Dataset = 6,
  Chart = 7,
  Form = 11,
  WebPage = 12,
  Project = 18,
  Spreadsheet = 1000,       // a stored workbook (TFrmMostrarPlanilla)
  Dashboard = 1001,         // the generated dashboards of customer workspaces
  PermissionEditor = 1002,  // form 1 of the table "formulario"
};

// A stored type as the shell reads it: only its lowest seven bits count.
constexpr ObjectKind objectKindOf(qint64 tipoObjeto) { return static_cast<ObjectKind>(tipoObjeto & 0x7F); }
constexpr int tipoObjeto(ObjectKind kind) { return static_cast<int>(kind); }

// How messages name a kind ("conjunto de datos", "formulario", ...).
QString nombreDeTipo(ObjectKind kind);

// PermisoOtorgado(kind, object Id, functionality code) on the session's permission table:
// the one shape every piece that asks for a right is handed.
using PermisoOtorgado = std::function<bool(ObjectKind tipo, int idObjeto, int codigo)>;

}  // namespace vd::app
