#include "DatasetWorkspaceRules.h"

namespace vd::viewers::workspace_rules {

namespace {
bool es(const QString& espacio, const char* nombre) { return espacio.toUpper() == QLatin1String(nombre); }
}  // namespace

bool ocultaBotones(int idConjunto) { return idConjunto == 3159; }

bool tieneFormularioParametros(int idConjunto) { return idConjunto == 3159 || idConjunto == 3150; }

bool sigueFilaActual(const QString& espacio, int idConjunto) { return !(idConjunto == 8 && es(espacio, "ALDEBRA-CHILE")); }

bool filtraPorCompania(const QString& espacio, int idConjunto) {
  return idConjunto == 52 && (es(espacio, "ALDEBRA-CHILE") || es(espacio, "ALDEBRA_CHILE_DEV"));
}

bool cargaEmpleados(const QString& espacio) { return es(espacio, "ALDEBRA-CHILE"); }

PanelActividades panelActividades(const QString& espacio, int idConjunto) {
  if (!es(espacio, "ALDEBRA-CHILE") && !es(espacio, "ALDEBRA-DESARROLLO")) return PanelActividades::Ninguno;
  if (idConjunto == 2131) return PanelActividades::ConTipo;
  if (idConjunto == 2134) return PanelActividades::SinTipo;
  return PanelActividades::Ninguno;
}

}  // namespace vd::viewers::workspace_rules
