/*
 * Answers which special behaviours a viewer applies to a dataset, given its id and sometimes the
 * workspace name. Some rules depend only on the dataset id. The others also need the workspace's
 * profile to carry a trait, and that profile is looked up through WorkspaceProfile::of on every
 * call. Nothing is kept between calls.
 */
#include "DatasetWorkspaceRules.h"

#include "modules/WorkspaceProfile.h"

namespace vd::viewers::workspace_rules {

using vd::modules::WorkspaceProfile;
using Rasgo = vd::modules::WorkspaceProfile::Rasgo;
namespace objetos = vd::modules::objetos;

bool ocultaBotones(int idConjunto) { return idConjunto == objetos::kConjuntoParametrosSinBotones; }

bool tieneFormularioParametros(int idConjunto) {
  return idConjunto == objetos::kConjuntoParametrosSinBotones || idConjunto == objetos::kConjuntoParametros;
}

bool sigueFilaActual(const QString& espacio, int idConjunto) {
  // The grid follows the current row unless this dataset is shown in a workspace whose profile
  // keeps the grid's focus apart.
  return !(idConjunto == objetos::kConjuntoActividadesFoco &&
           WorkspaceProfile::of(espacio).tiene(Rasgo::FocoDeGrillaAparte));
}

bool filtraPorCompania(const QString& espacio, int idConjunto) {
  return idConjunto == objetos::kConjuntoIncidentes &&
         WorkspaceProfile::of(espacio).tiene(Rasgo::IncidentesPorCompania);
}

bool cargaEmpleados(const QString& espacio) { return WorkspaceProfile::of(espacio).tiene(Rasgo::EmpleadosDelEspacio); }

PanelActividades panelActividades(const QString& espacio, int idConjunto) {
  // The trait is checked before the id, so a workspace without it gets no panel for any dataset.
  if (!WorkspaceProfile::of(espacio).tiene(Rasgo::PanelDeActividades)) return PanelActividades::Ninguno;
  if (idConjunto == objetos::kConjuntoActividadesConTipo) return PanelActividades::ConTipo;
  if (idConjunto == objetos::kConjuntoActividadesSinTipo) return PanelActividades::SinTipo;
  return PanelActividades::Ninguno;
}

}  // namespace vd::viewers::workspace_rules
