#include "DatasetWorkspaceRules.h"

#include "data/ListHelpers.h"

namespace vd::viewers::workspace_rules {

using vd::data::estaEnLista;

bool ocultaBotones(int idConjunto) { return idConjunto == 3159; }

bool tieneFormularioParametros(int idConjunto) { return idConjunto == 3159 || idConjunto == 3150; }

bool sigueFilaActual(const QString& espacio, int idConjunto) { return !(idConjunto == 8 && estaEnLista(espacio, QStringLiteral("ALDEBRA-CHILE"))); }

bool filtraPorCompania(const QString& espacio, int idConjunto) {
  return idConjunto == 52 && estaEnLista(espacio, QStringLiteral("ALDEBRA-CHILE;ALDEBRA_CHILE_DEV"));
}

bool cargaEmpleados(const QString& espacio) { return estaEnLista(espacio, QStringLiteral("ALDEBRA-CHILE")); }

PanelActividades panelActividades(const QString& espacio, int idConjunto) {
  if (!estaEnLista(espacio, QStringLiteral("ALDEBRA-CHILE;ALDEBRA-DESARROLLO"))) return PanelActividades::Ninguno;
  if (idConjunto == 2131) return PanelActividades::ConTipo;
  if (idConjunto == 2134) return PanelActividades::SinTipo;
  return PanelActividades::Ninguno;
}

}  // namespace vd::viewers::workspace_rules
