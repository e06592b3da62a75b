#pragma once

#include <QString>

namespace vd::viewers {

// What particular datasets do differently, alone or in particular customer workspaces.
// Workspace names are compared in upper case.
namespace workspace_rules {

// The button panel (Agregar, Modificar, Actualizar, Eliminar, filter box) is hidden.
bool ocultaBotones(int idConjunto);
// The dataset has a parameter form above its grid and no "Buscar" in the parameter record.
bool tieneFormularioParametros(int idConjunto);
// The grid's focused row moves the dataset's current row (scripts read the row from it).
bool sigueFilaActual(const QString& espacio, int idConjunto);
// At load the statement is narrowed to the company of the support incident being edited.
bool filtraPorCompania(const QString& espacio, int idConjunto);
// The employee picker of the activity filter is filled from the users of the workspace.
bool cargaEmpleados(const QString& espacio);

enum class PanelActividades { Ninguno, ConTipo, SinTipo };
// The activity filter panel above the grid: employee, first and last date, and for one
// dataset the activity type.
PanelActividades panelActividades(const QString& espacio, int idConjunto);

}  // namespace workspace_rules
}  // namespace vd::viewers
