/*
 * Answers trait questions from one fixed table: each rule pairs a trait with a ";"-separated list
 * of workspace names, and tiene checks the profile's name against the list of the trait's rule
 * through estaEnLista. of only stores the name, so nothing is looked up until a trait is asked
 * for. apariencia derives the starting skin from the AparienciaPropia trait.
 */
#include "modules/WorkspaceProfile.h"

#include "data/ListHelpers.h"

namespace vd::modules {

namespace {

using Rasgo = WorkspaceProfile::Rasgo;

// Each trait with the workspaces that have it, as ";"-separated lists.
struct Regla {
  Rasgo rasgo;
  const char* espacios;
};
// Each trait has one row; tiene stops at the first row for the trait, so a second row for it would
// never be read, and a trait with no row answers false.
constexpr Regla kReglas[] = {
    {Rasgo::Cliente, "ALDEBRA-CHILE;ALDEBRA_CHILE_QA;ALDEBRA_BRASIL_QA;ALDEBRA_BRASIL_CDB;DEMO_CLIENTE"},
    {Rasgo::Bodega, "ALDEBRA_CHILE_BODEGA"},
    {Rasgo::InicioEnIngles, "ALDEBRA_CHILE_QA"},
    {Rasgo::AparienciaPropia, "ALDEBRA_CHILE_QA"},
    {Rasgo::DatosCrmDelUsuario, "ALDEBRA-CHILE;ALDEBRA_CHILE_QA"},
    {Rasgo::VariablesCrm, "ALDEBRA-CHILE;CORVAN_QA"},
    {Rasgo::ConvencionesCrmAlAgregar, "ALDEBRA-CHILE;CORVAN_QA"},
    {Rasgo::ConvencionesCrmAlModificar, "ALDEBRA-CHILE;ALDEBRA-CHILE-DESA"},
    {Rasgo::CampanasDeMarketing, "ALDEBRA-CHILE"},
    {Rasgo::NombresDeRegistroCrm, "ALDEBRA-CHILE"},
    {Rasgo::NombresDeRegistroNorvik, "NORVIK"},
    {Rasgo::DescripcionConClaveDeTexto, "ALDEBRA-CHILE"},
    {Rasgo::IncidenteEnConsultasRelacionadas, "ALDEBRA-CHILE"},
    {Rasgo::FocoDeGrillaAparte, "ALDEBRA-CHILE"},
    {Rasgo::IncidentesPorCompania, "ALDEBRA-CHILE;ALDEBRA_CHILE_DEV"},
    {Rasgo::EmpleadosDelEspacio, "ALDEBRA-CHILE"},
    {Rasgo::PanelDeActividades, "ALDEBRA-CHILE;ALDEBRA-DESARROLLO"},
    {Rasgo::SeleccionArgentina, "ALDEBRA-ARGENTINA;ALDEBRA-ARGENTINA-QA"},
    {Rasgo::SeleccionChilena, "ALDEBRA-CHILE;ALDEBRA-CHILE-DESA"},
    {Rasgo::BotonesArgentina, "ALDEBRA-ARGENTINA;ALDEBRA-ARGENTINA-QA;ALDEBRA-ARGENTINA-DESARROLLO"},
    {Rasgo::BotonesChile, "ALDEBRA-CHILE"},
    {Rasgo::PeriodoYJerarquiaEnCubos, "ALDEBRA-CHILE;ALDEBRA-DESARROLLO"},
};

// The skin of the workspaces with AparienciaPropia.
constexpr const char* kAparienciaPropia = "Office2007Pink";

}  // namespace

WorkspaceProfile WorkspaceProfile::of(const QString& workspace) {
  WorkspaceProfile profile;
  profile.nombre_ = workspace;
  return profile;
}

bool WorkspaceProfile::tiene(Rasgo rasgo) const {
  for (const Regla& regla : kReglas)
    if (regla.rasgo == rasgo) return vd::data::estaEnLista(nombre_, QLatin1String(regla.espacios));
  return false;
}

QString WorkspaceProfile::apariencia() const {
  // Every other workspace gets an empty string, which the header reads as keeping the user's own
  // skin.
  return tiene(Rasgo::AparienciaPropia) ? QString::fromLatin1(kAparienciaPropia) : QString();
}

}  // namespace vd::modules
