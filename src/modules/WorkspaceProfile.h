#pragma once

#include <QString>

namespace vd::modules {

// What the customer workspaces do differently from the plain platform, in one table. A
// piece of the client asks the session's profile whether it has a trait; no other file
// names a customer workspace. Workspace names are compared without regard to case.
class WorkspaceProfile {
 public:
  enum class Rasgo {
    Cliente,                           // budget, inventory and payment ribbon tabs, the intranet dataset,
                                       // the dashboards and the customer module table
    Bodega,                            // the warehouse tab and its loads
    InicioEnIngles,                    // the login opens in English whatever was stored
    AparienciaPropia,                  // the session starts with the workspace's own skin
    DatosCrmDelUsuario,                // the login reads position, mail and CRM employee of the user
    VariablesCrm,                      // statements get @PivotalIdEmpleado and @PivotalIdUsuario
    ConvencionesCrmAlAgregar,          // new CRM records take the CRM's own audit columns and key
    ConvencionesCrmAlModificar,        // changed CRM records take the CRM's own audit columns
    CampanasDeMarketing,               // campaign forms hand their key to the records made from them
    NombresDeRegistroCrm,              // form captions name companies and contacts
    NombresDeRegistroNorvik,           // form captions name customers and incidents
    DescripcionConClaveDeTexto,        // references of the metadata database compare keys as text
    IncidenteEnConsultasRelacionadas,  // the incident form's related datasets take the incident
    FocoDeGrillaAparte,                // the activity dataset keeps the grid's focus apart
    IncidentesPorCompania,             // the support-incident dataset is narrowed to one company
    EmpleadosDelEspacio,               // the activity filter lists the workspace's employees
    PanelDeActividades,                // the activity datasets show the activity filter
    SeleccionArgentina,                // another dataset picks references of some tables
    SeleccionChilena,
    BotonesArgentina,  // form buttons with built-in actions by caption
    BotonesChile,
    PeriodoYJerarquiaEnCubos,  // cubes take the session's hierarchy, and one cube a period panel
  };

  // The profile of a session's workspace, named in any letter case.
  static WorkspaceProfile of(const QString& workspace);

  const QString& nombre() const { return nombre_; }
  bool tiene(Rasgo rasgo) const;
  // The skin the session starts with; empty for the user's own.
  QString apariencia() const;

 private:
  QString nombre_;
};

// Object Ids that the customer rules give a meaning of their own.
namespace objetos {
constexpr int kConjuntoIntranet = 3208;              // opens the intranet in the browser, no tab
constexpr int kConjuntoParametrosSinBotones = 3159;  // a parameter form above the grid, no buttons
constexpr int kConjuntoParametros = 3150;            // a parameter form above the grid
constexpr int kConjuntoActividadesFoco = 8;          // FocoDeGrillaAparte
constexpr int kConjuntoIncidentes = 52;              // IncidentesPorCompania
constexpr int kConjuntoActividadesConTipo = 2131;    // PanelDeActividades with the activity type
constexpr int kConjuntoActividadesSinTipo = 2134;    // PanelDeActividades without it
constexpr int kFormularioIncidente = 19;             // IncidenteEnConsultasRelacionadas
constexpr int kConjuntoSeleccionArgentina = 55;      // SeleccionArgentina: 55 picks with 101
constexpr int kConjuntoSeleccionArgentinaPropio = 101;
constexpr int kConjuntoSeleccionChilena = 52;  // SeleccionChilena: 52 picks with 54
constexpr int kConjuntoSeleccionChilenaPropio = 54;
constexpr int kGrupoInventario = 62;      // its members see the inventory tab
constexpr int kPaginaPrimerPanel = 16;    // Cliente: the web page shows the first dashboard
constexpr int kPaginaSegundoPanel = 15;   // ... and this one the second
constexpr int kConjuntoPlanilla = 14247;  // Cliente: the dataset opens the stored workbook
constexpr int kCuboConPeriodo = 19;       // PeriodoYJerarquiaEnCubos: the period panel

// The budget and payment buttons of the customer ribbon, each shown by the view right on
// its dataset, in the order the ribbon update shows them.
struct BotonDeConjunto {
  const char* boton;
  int conjunto;
};
inline constexpr BotonDeConjunto kBotonesDeCliente[] = {
    {"btnPeriodosRevisiones", 3168},   {"btnTipoCambio", 3152},       {"btnIngresoVentas", 3193},
    {"btnIngresoGastos", 3192},        {"btnPlanCuentas", 3191},      {"btnModelos", 3154},
    {"btnColocacionCopiadoras", 3171}, {"btnProcesos", 3190},         {"btnHistoricoPagos", 3199},
    {"btnDeudaActualWeb", 3201},       {"btnPagosNoAplicados", 3202},
};
}  // namespace objetos

}  // namespace vd::modules
