/*
 * Drives RibbonState through table-driven sessions. Each case builds the layout and creates the
 * state as the window would. It applies the permission load when logged in, then feeds one
 * RibbonInput per tab change to ActualizarCinta and checks visible and enabled flags by item id.
 * Rights and group 62 membership reach the state only through two callbacks on RibbonInput, which
 * lets the test count how often membership is asked. Each case then repeats its last update to
 * show that the result does not change and that the flag set matches the layout. Two further tests
 * cover window creation, the permission load and the customer workspace names.
 */
#include "app/RibbonLayout.h"
#include "app/RibbonState.h"

#include <gtest/gtest.h>
#include <QList>
#include <QStringList>

using namespace vd::app;

namespace {

// One granted right: object type number, object id and right code, matched only when all three are
// equal in the permisoOtorgado callback.
struct Right {
  int tipo, id, codigo;
};

// One tab becoming active after another.
struct Step {
  // Converted by objectKindOf; the cases treat {0} as the empty tab, with objectId left at 0.
  int kind = 0;
  int objectId = 0;
  // Passed as designMode; the design-mode cases show it changes the result only for kind 11.
  bool design = false;
};

// A session (workspace, user, rights, group 62), the tabs made active one after the other
// from the freshly created window, and what the ribbon must show afterwards. The lists
// name item ids; "shown"/"hidden" are the items' own visible flags.
struct Case {
  const char* name = "";
  // The warehouse cases use the same name in lower and upper case and expect the same tab, so the
  // comparison ignores case.
  QString workspace = {};
  // Only userId 1 gets tabDiseno and tabBodega in these cases; user 2 holding every dataset right
  // plus {6, 1, 1} still does not see tabDiseno.
  int userId = 0;
  bool loggedIn = false;  // the permission table is loaded (and Agregar shown by that load)
  QList<Right> rights = {};
  // Returned by the membership callback; it matters only where the state asks, and the DEMO and
  // warehouse cases show it is not asked there.
  bool inGroup62 = false;
  QList<Step> steps = {};
  // Items named in none of the four lists are not checked and may take any value.
  QStringList shown = {}, hidden = {}, enabled = {}, disabled = {};
  int groupQueries = -1;  // how often PerteneceAGrupo(62) may be asked; -1 leaves it unchecked
};

// Five codes on object 10 of type 6. Together they enable Actualizar, Agregar, Grabar, Exportar
// and Importar, and the single-right cases tie code 2 to Actualizar, 3 to Agregar and 10 to
// Importar.
const QList<Right> kAllDatasetRights = {{6, 10, 2}, {6, 10, 3}, {6, 10, 6}, {6, 10, 8}, {6, 10, 10}};
// Code 1 on each budget and payment object; BudgetRightsNeedTheViewCode shows that other codes, or
// type 1 on the same objects, grant nothing.
const QList<Right> kAllBudgetRights = {{6, 3168, 1}, {6, 3152, 1}, {6, 3193, 1}, {6, 3192, 1}, {6, 3191, 1},
                                       {6, 3154, 1}, {6, 3171, 1}, {6, 3190, 1}, {6, 3199, 1}, {6, 3201, 1},
                                       {6, 3202, 1}, {6, 3169, 1}, {6, 3166, 1}};
// Items the cases expect hidden whatever the session, including four tabs that exist in the
// layout.
const QStringList kNeverShown = {"btnModificar",    "btnEliminar", "btnInicio",         "btnAnterior",
                                 "btnSiguiente",    "btnFin",      "btnTotalizadores",  "btnAsistenciaEnLinea",
                                 "btnAccesoRapido", "btnZoom",     "btnEjecutarInicio", "tabStyleOptions",
                                 "tabCalendario",   "tabSeguros",  "tabFacturacion"};
// Buttons CustomerUserWithEveryBudgetRight expects visible; btnPermisosBudget is left out because
// even its own right never shows it.
const QStringList kBudgetAndPaymentButtons = {"btnPeriodosRevisiones",   "btnTipoCambio",      "btnIngresoVentas",
                                              "btnIngresoGastos",        "btnPlanCuentas",     "btnModelos",
                                              "btnColocacionCopiadoras", "btnProcesos",        "btnHistoricoPagos",
                                              "btnDeudaActualWeb",       "btnPagosNoAplicados"};

// Each case starts from a fresh window, so the order of the table does not matter. For
// groupQueries, Group62ShowsInventoryInCustomerWorkspace makes three updates in ALDEBRA-CHILE and
// expects three questions, one per update. The DEMO and warehouse cases expect zero even with
// inGroup62 set, and the case before login, with its empty workspace, also expects zero.
// Visibility only grows: ShownItemsStayShownOnLaterTabsButAreDisabled shows the dataset buttons on
// {6, 10}, and the empty tab {0} then keeps them shown but disables them.
const Case kCases[] = {
    {.name = "BeforeLoginOnlySessionIndependentButtons",
     .steps = {{0}},
     .shown = QStringList{"tabInicio", "grpPrincipal", "btnActualizarVersion", "btnPreferencias", "btnAcercaDe",
                          "btnDivisionSubdivision"},
     .hidden = QStringList{"btnAgregar", "btnActualizar", "btnGrabar", "btnCambiarClave", "grpExtraerInformacion",
                           "tabDiseno", "tabBodega", "tabBudget", "tabInventario", "tabServipag"} +
               kNeverShown,
     .disabled = {"btnAgregar", "btnActualizar", "btnGrabar", "btnImportar", "btnExportar", "btnImprimir"},
     .groupQueries = 0},
    {.name = "AdministratorSeesDesignTab",
     .workspace = "DEMO",
     .userId = 1,
     .loggedIn = true,
     .steps = {{0}},
     .shown = {"tabDiseno", "btnCambiarClave", "btnAgregar"},
     .hidden = QStringList{"tabBodega", "tabBudget", "tabInventario", "btnActualizar", "btnGrabar"} + kNeverShown,
     .disabled = {"btnAgregar", "btnActualizar", "btnGrabar"}},
    {.name = "OtherUsersNeverSeeDesignTabWhateverTheirRights",
     .workspace = "DEMO",
     .userId = 2,
     .loggedIn = true,
     .rights = kAllDatasetRights + QList<Right>{{6, 1, 1}},
     .steps = {{6, 10}},
     .shown = {"btnCambiarClave"},
     .hidden = {"tabDiseno", "tabBodega"}},
    {.name = "WarehouseTabForAdministratorInWarehouseWorkspace",
     .workspace = "aldebra_chile_bodega",
     .userId = 1,
     .loggedIn = true,
     .inGroup62 = true,
     .steps = {{0}},
     .shown = {"tabBodega", "tabDiseno"},
     .hidden = {"tabInventario", "tabBudget"},
     .groupQueries = 0},
    {.name = "NoWarehouseTabForOtherUsers",
     .workspace = "ALDEBRA_CHILE_BODEGA",
     .userId = 2,
     .loggedIn = true,
     .steps = {{0}},
     .hidden = {"tabBodega", "tabDiseno"}},
    {.name = "NoWarehouseTabInOtherWorkspaces",
     .workspace = "ALDEBRA-CHILE",
     .userId = 1,
     .loggedIn = true,
     .steps = {{0}},
     .shown = {"tabDiseno"},
     .hidden = {"tabBodega"}},
    {.name = "DatasetWithEveryRight",
     .workspace = "DEMO",
     .userId = 3,
     .loggedIn = true,
     .rights = kAllDatasetRights,
     .steps = {{6, 10}},
     .shown = QStringList{"btnActualizar", "btnGrabar", "btnAgregar", "grpExtraerInformacion", "btnImportar",
                          "btnExportar", "btnImprimir"},
     .hidden = kNeverShown,
     .enabled = {"btnActualizar", "btnGrabar", "btnAgregar", "btnExportar", "btnImportar"},
     .disabled = {"btnImprimir"}},
    {.name = "DatasetWithoutRightsLeavesExportDisabledAndGroupHidden",
     .workspace = "DEMO",
     .userId = 3,
     .loggedIn = true,
     .steps = {{6, 10}},
     .hidden = {"btnActualizar", "btnGrabar", "grpExtraerInformacion"},
     .disabled = {"btnActualizar", "btnGrabar", "btnAgregar", "btnExportar", "btnImportar"}},
    {.name = "RightsOnAnotherObjectOrTypeDoNotCount",
     .workspace = "DEMO",
     .userId = 3,
     .loggedIn = true,
     .rights = {{6, 11, 2}, {6, 11, 6}, {11, 10, 2}, {1, 10, 8}, {6, 10, 1}},
     .steps = {{6, 10}},
     .hidden = {"btnActualizar", "grpExtraerInformacion", "btnGrabar"},
     .disabled = {"btnActualizar", "btnAgregar", "btnGrabar", "btnExportar"}},
    {.name = "EachDatasetRightEnablesItsOwnButton",
     .workspace = "DEMO",
     .userId = 3,
     .loggedIn = true,
     .rights = {{6, 10, 3}, {6, 10, 10}},
     .steps = {{6, 10}},
     .hidden = {"btnActualizar", "btnGrabar", "grpExtraerInformacion"},
     .enabled = {"btnAgregar", "btnImportar"},
     .disabled = {"btnActualizar", "btnGrabar", "btnExportar"}},
    {.name = "RightsBeforePermissionLoadFindNothing",
     .workspace = "DEMO",
     .userId = 1,
     .loggedIn = false,
     .rights = kAllDatasetRights,
     .steps = {{6, 10}},
     .hidden = {"btnAgregar", "btnActualizar", "btnGrabar", "grpExtraerInformacion"},
     .disabled = {"btnAgregar", "btnActualizar", "btnGrabar", "btnExportar", "btnImportar"}},
    {.name = "ShownItemsStayShownOnLaterTabsButAreDisabled",
     .workspace = "DEMO",
     .userId = 3,
     .loggedIn = true,
     .rights = kAllDatasetRights,
     .steps = {{6, 10}, {0}},
     .shown = {"btnActualizar", "btnGrabar", "btnAgregar", "grpExtraerInformacion", "btnImportar", "btnExportar"},
     .disabled = {"btnActualizar", "btnGrabar", "btnAgregar", "btnImportar", "btnExportar", "btnImprimir"}},
    {.name = "ExtractGroupStaysAfterDatasetWithoutExportRight",
     .workspace = "DEMO",
     .userId = 3,
     .loggedIn = true,
     .rights = {{6, 10, 6}},
     .steps = {{6, 10}, {6, 11}, {1, 4}},
     .shown = {"grpExtraerInformacion"},
     .disabled = {"btnExportar", "btnImportar", "btnImprimir"}},
    {.name = "FormAfterDatasetKeepsActualizarEnabled",
     .workspace = "DEMO",
     .userId = 3,
     .loggedIn = true,
     .rights = {{6, 10, 2}},
     .steps = {{6, 10}, {11, 20}},
     .shown = {"btnActualizar"},
     .hidden = {"btnGrabar"},
     .enabled = {"btnActualizar"},
     .disabled = {"btnGrabar", "btnAgregar", "btnImportar", "btnExportar"}},
    {.name = "FormAfterEmptyTabKeepsActualizarDisabled",
     .workspace = "DEMO",
     .userId = 3,
     .loggedIn = true,
     .rights = {{6, 10, 2}, {11, 20, 2}},
     .steps = {{6, 10}, {0}, {11, 20}},
     .shown = {"btnActualizar", "btnGrabar"},
     .enabled = {"btnGrabar"},
     .disabled = {"btnActualizar", "btnAgregar"}},
    {.name = "FormWithSaveRight",
     .workspace = "DEMO",
     .userId = 3,
     .loggedIn = true,
     .rights = {{11, 20, 2}},
     .steps = {{11, 20}},
     .shown = {"btnGrabar"},
     .hidden = {"btnActualizar"},
     .enabled = {"btnGrabar"},
     .disabled = {"btnAgregar"}},
    {.name = "FormInDesignModeAddsAndSavesWithoutRights",
     .workspace = "DEMO",
     .userId = 3,
     .loggedIn = true,
     .steps = {{11, 20, true}},
     .shown = {"btnGrabar", "btnAgregar"},
     .enabled = {"btnGrabar", "btnAgregar"}},
    {.name = "DesignModeMeansNothingOutsideForms",
     .workspace = "DEMO",
     .userId = 3,
     .loggedIn = true,
     .steps = {{6, 10, true}},
     .hidden = {"btnGrabar"},
     .disabled = {"btnGrabar", "btnAgregar"}},
    {.name = "CubeEnablesActualizarWithoutShowingIt",
     .workspace = "DEMO",
     .userId = 3,
     .loggedIn = true,
     .rights = {{1, 4, 2}, {1, 4, 3}, {1, 4, 8}},
     .steps = {{1, 4}},
     .hidden = {"btnActualizar", "btnGrabar"},
     .enabled = {"btnActualizar"},
     .disabled = {"btnAgregar", "btnGrabar", "btnExportar", "btnImprimir"}},
    {.name = "CubeWithoutRefreshRight",
     .workspace = "DEMO",
     .userId = 3,
     .loggedIn = true,
     .rights = {{6, 10, 2}},
     .steps = {{6, 10}, {1, 4}},
     .shown = {"btnActualizar"},
     .disabled = {"btnActualizar"}},
    {.name = "ChartTabAsksForTheRightOnObjectZero",
     .workspace = "DEMO",
     .userId = 3,
     .loggedIn = true,
     .rights = {{7, 0, 2}},
     .steps = {{7, 0}},
     .enabled = {"btnActualizar"},
     .disabled = {"btnAgregar", "btnGrabar"}},
    {.name = "ChartTabWithoutRightDisablesActualizar",
     .workspace = "DEMO",
     .userId = 3,
     .loggedIn = true,
     .rights = {{6, 10, 2}, {7, 5, 2}},
     .steps = {{6, 10}, {7, 0}},
     .disabled = {"btnActualizar"}},
    {.name = "KindsWithoutRulesLeaveActualizarAlone",
     .workspace = "DEMO",
     .userId = 3,
     .loggedIn = true,
     .rights = {{6, 10, 2}, {6, 10, 8}},
     .steps = {{6, 10}, {18, 10}, {4, 10}},
     .shown = {"btnActualizar", "btnGrabar"},
     .enabled = {"btnActualizar"},
     .disabled = {"btnGrabar", "btnAgregar"}},
    {.name = "PrintingIsNeverEnabled",
     .workspace = "DEMO",
     .userId = 1,
     .loggedIn = true,
     .rights = kAllDatasetRights + QList<Right>{{11, 20, 2}},
     .steps = {{6, 10}, {11, 20, true}, {7, 0}},
     .shown = {"btnImprimir"},
     .disabled = {"btnImprimir"}},
    {.name = "CustomerUserWithOnlySalesEntryRight",
     .workspace = "ALDEBRA-CHILE",
     .userId = 7,
     .loggedIn = true,
     .rights = {{6, 3193, 1}},
     .steps = {{0}},
     .shown = {"tabBudget", "grpPresupuestoVentas", "btnIngresoVentas", "btnDivisionSubdivision"},
     .hidden = {"grpGeneral", "grpPresupuestoGastos", "btnModelos", "btnPeriodosRevisiones", "btnTipoCambio",
                "btnPermisosBudget", "btnProcesos", "btnPlanCuentas", "btnIngresoGastos", "btnColocacionCopiadoras",
                "btnListaPrecioModelosCopiado", "tabServipag", "grpOperacionWeb", "btnHistoricoPagos",
                "btnDeudaActualWeb", "btnPagosNoAplicados", "tabInventario", "tabDiseno"},
     .groupQueries = 1},
    {.name = "CustomerUserWithEveryBudgetRight",
     .workspace = "ALDEBRA_CHILE_QA",
     .userId = 7,
     .loggedIn = true,
     .rights = kAllBudgetRights,
     .steps = {{0}, {6, 3193}},
     .shown = kBudgetAndPaymentButtons + QStringList{"tabBudget", "grpGeneral", "grpPresupuestoVentas",
                                                     "grpPresupuestoGastos", "tabServipag", "grpOperacionWeb",
                                                     "btnDivisionSubdivision"},
     .hidden = {"btnPermisosBudget", "btnListaPrecioModelosCopiado", "tabInventario", "tabDiseno", "tabSeguros",
                "tabFacturacion"},
     .groupQueries = 2},
    {.name = "BudgetPermissionsButtonStaysHiddenWithItsRight",
     .workspace = "ALDEBRA_BRASIL_QA",
     .userId = 7,
     .loggedIn = true,
     .rights = {{6, 3169, 1}, {6, 3166, 1}},
     .steps = {{0}},
     .shown = {"btnDivisionSubdivision"},
     .hidden = {"btnPermisosBudget", "grpGeneral", "tabBudget"}},
    {.name = "BudgetRightsNeedTheViewCode",
     .workspace = "ALDEBRA-CHILE",
     .userId = 7,
     .loggedIn = true,
     .rights = {{6, 3193, 2}, {1, 3193, 1}, {6, 3152, 8}},
     .steps = {{0}},
     .hidden = {"btnIngresoVentas", "btnTipoCambio", "tabBudget", "grpPresupuestoVentas", "grpGeneral"}},
    {.name = "CopierPlacementRightShowsSalesGroupWithoutAPressableButton",
     .workspace = "ALDEBRA-CHILE",
     .userId = 7,
     .loggedIn = true,
     .rights = {{6, 3171, 1}},
     .steps = {{0}},
     .shown = {"tabBudget", "grpPresupuestoVentas", "btnColocacionCopiadoras"},
     .hidden = {"btnModelos", "btnIngresoVentas", "grpGeneral", "grpPresupuestoGastos"}},
    {.name = "ExpensesRightShowsExpensesGroup",
     .workspace = "ALDEBRA-CHILE",
     .userId = 7,
     .loggedIn = true,
     .rights = {{6, 3192, 1}},
     .steps = {{0}},
     .shown = {"tabBudget", "grpPresupuestoGastos", "btnIngresoGastos"},
     .hidden = {"btnPlanCuentas", "grpGeneral", "grpPresupuestoVentas"}},
    {.name = "PaymentHistoryRightShowsPaymentTab",
     .workspace = "ALDEBRA_BRASIL_CDB",
     .userId = 7,
     .loggedIn = true,
     .rights = {{6, 3199, 1}},
     .steps = {{0}},
     .shown = {"tabServipag", "grpOperacionWeb", "btnHistoricoPagos"},
     .hidden = {"btnDeudaActualWeb", "btnPagosNoAplicados", "tabBudget"}},
    {.name = "BudgetRightsOutsideCustomerWorkspacesShowNothing",
     .workspace = "DEMO",
     .userId = 7,
     .loggedIn = true,
     .rights = kAllBudgetRights,
     .inGroup62 = true,
     .steps = {{0}, {6, 10}},
     .hidden = {"tabBudget", "tabServipag", "tabInventario", "grpGeneral", "grpOperacionWeb"},
     .groupQueries = 0},
    {.name = "Group62ShowsInventoryInCustomerWorkspace",
     .workspace = "ALDEBRA-CHILE",
     .userId = 7,
     .loggedIn = true,
     .inGroup62 = true,
     .steps = {{0}, {6, 10}, {11, 3}},
     .shown = {"tabInventario", "grpInventario", "btnLimpiarTabla", "btnDocumentacion"},
     .hidden = {"tabBudget"},
     .groupQueries = 3},
    {.name = "Group62ComparesWorkspaceWithoutCase",
     .workspace = "aldebra_brasil_cdb",
     .userId = 7,
     .loggedIn = true,
     .inGroup62 = true,
     .steps = {{0}},
     .shown = {"tabInventario"},
     .groupQueries = 1},
    {.name = "NoInventoryWithoutGroup62",
     .workspace = "ALDEBRA_CHILE_QA",
     .userId = 7,
     .loggedIn = true,
     .inGroup62 = false,
     .steps = {{0}},
     .hidden = {"tabInventario"},
     .groupQueries = 1},
    {.name = "Group62IsNotAskedInWarehouseWorkspace",
     .workspace = "ALDEBRA_CHILE_BODEGA",
     .userId = 1,
     .loggedIn = true,
     .inGroup62 = true,
     .steps = {{0}},
     .hidden = {"tabInventario"},
     .groupQueries = 0},
};

// gtest prints a Case parameter through this overload, so failure messages show the case name
// instead of raw bytes.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class RibbonStateCase : public testing::TestWithParam<Case> {};

TEST_P(RibbonStateCase, ShowsAndEnablesWhatTheSessionAndTabAllow) {
  const Case& c = GetParam();
  const RibbonLayout layout;
  int groupQueries = 0;
  RibbonInput input;
  input.workspace = c.workspace;
  input.userId = c.userId;
  input.permissionTableOpen = c.loggedIn;
  // Answers only from the case's rights; RightsBeforePermissionLoadFindNothing expects nothing
  // enabled while permissionTableOpen is false, even though the list holds every dataset right.
  input.permisoOtorgado = [&c](ObjectKind tipo, int id, int codigo) {
    for (const Right& r : c.rights)
      if (r.tipo == tipoObjeto(tipo) && r.id == id && r.codigo == codigo) return true;
    return false;
  };
  // Counts every call so that groupQueries can check when membership is asked; the counter is
  // captured by reference from this test body.
  input.perteneceAGrupo62 = [&] {
    ++groupQueries;
    return c.inGroup62;
  };

  // loggedIn drives both this permission load and permissionTableOpen; the load comes after
  // creation and before any tab update, so Agregar is already shown when the rules run.
  RibbonState state = RibbonState::afterCreation(layout);
  if (c.loggedIn) state.showAfterPermissionLoad();
  RibbonState previous;
  for (const Step& step : c.steps) {
    // objectKindOf turns the table's number into ObjectKind, and tipoObjeto turns it back in the
    // rights callback, so steps and rights share one numbering.
    input.kind = objectKindOf(step.kind);
    input.objectId = step.objectId;
    input.designMode = step.design;
    previous = state;
    // Each update starts from the previous state, so enablement can carry over. In
    // FormAfterDatasetKeepsActualizarEnabled, the code 2 right on the dataset leaves Actualizar
    // enabled when the form tab follows, while an empty tab {0} in between turns it off. Kinds 18
    // and 4 also leave it as it was.
    state = state.ActualizarCinta(input);
  }

  // isVisible returns false for an unknown id, as the creation test shows, so a misspelled id in a
  // hidden list would pass silently; asserting membership first catches it.
  for (const QString& id : c.shown + c.hidden + c.enabled + c.disabled)
    ASSERT_TRUE(layout.contains(id)) << qPrintable(id);
  // This reads the item's own flag: btnColocacionCopiadoras is expected shown in the copier case,
  // though the layout lists it among the unplaced buttons.
  for (const QString& id : c.shown) EXPECT_TRUE(state.isVisible(id)) << qPrintable(id) << " should be shown";
  for (const QString& id : c.hidden) EXPECT_FALSE(state.isVisible(id)) << qPrintable(id) << " should be hidden";
  for (const QString& id : c.enabled) EXPECT_TRUE(state.isEnabled(id)) << qPrintable(id) << " should be enabled";
  // Enablement is checked separately from visibility: Actualizar is expected enabled yet hidden on
  // the cube tab, and btnImprimir shown yet disabled for user 1 with every dataset right.
  for (const QString& id : c.disabled) EXPECT_FALSE(state.isEnabled(id)) << qPrintable(id) << " should be disabled";
  // -1 skips the count, for cases where the number of membership questions does not matter.
  if (c.groupQueries >= 0) {
    EXPECT_EQ(groupQueries, c.groupQueries);
  }

  // The same tab again changes nothing: the update depends only on its inputs and on the
  // items already shown.
  input.perteneceAGrupo62 = [&c] { return c.inGroup62; };
  // The counting callback was swapped for one giving the same answer, so this repeated update must
  // reproduce the state exactly under its own equality.
  EXPECT_EQ(state.ActualizarCinta(input), state);
  // Every item of the layout has its flags, and the update never invents others.
  EXPECT_EQ(state.flags().size(), layout.items().size());
}

// Each instance is named after its case name, so names must be unique and use only letters, digits
// and underscores for gtest to accept them.
INSTANTIATE_TEST_SUITE_P(ActualizarCinta, RibbonStateCase, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

TEST(RibbonState, WindowCreationHidesTheSessionButtonsAndThePermissionLoadShowsAgregar) {
  const RibbonLayout layout;
  RibbonState state = RibbonState::afterCreation(layout);
  for (const char* id :
       {"btnAgregar", "btnModificar", "btnEliminar", "btnActualizar", "btnGrabar", "btnInicio", "btnFin", "btnAnterior",
        "btnSiguiente", "btnTotalizadores", "btnAsistenciaEnLinea", "btnCambiarClave", "btnAccesoRapido",
        "grpExtraerInformacion", "tabServipag", "tabStyleOptions", "tabCalendario"})
    EXPECT_FALSE(state.isVisible(QString::fromLatin1(id))) << qPrintable(id);
  // btnAcercaDe is visible from creation, unlike the session buttons above.
  EXPECT_TRUE(state.isVisible(QStringLiteral("btnAcercaDe")));
  // An id absent from the layout reads as not visible rather than failing.
  EXPECT_FALSE(state.isVisible(QStringLiteral("noSuchItem")));

  state.showAfterPermissionLoad();
  EXPECT_TRUE(state.isVisible(QStringLiteral("btnAgregar")));
  // With a default-constructed input, the update keeps Agregar shown but leaves it disabled.
  RibbonInput noTab;
  EXPECT_TRUE(state.ActualizarCinta(noTab).isVisible(QStringLiteral("btnAgregar")));
  EXPECT_FALSE(state.ActualizarCinta(noTab).isEnabled(QStringLiteral("btnAgregar")));
}

// The whole name is compared without regard to case: a trailing space, the empty string, a bare
// prefix and the warehouse workspace all fail.
TEST(RibbonState, CustomerWorkspacesAreTheFourNamesInAnyCase) {
  for (const char* ws : {"ALDEBRA-CHILE", "aldebra_chile_qa", "Aldebra_Brasil_QA", "ALDEBRA_BRASIL_CDB"})
    EXPECT_TRUE(RibbonState::isCustomerWorkspace(QString::fromLatin1(ws))) << ws;
  for (const char* ws : {"", "DEMO", "ALDEBRA_CHILE_BODEGA", "ALDEBRA-CHILE ", "ALDEBRA"})
    EXPECT_FALSE(RibbonState::isCustomerWorkspace(QString::fromLatin1(ws))) << ws;
}

}  // namespace
