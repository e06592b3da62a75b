/*
 * Computes the ribbon's visible and enabled flags as value objects: afterCreation seeds them from
 * the layout, ActualizarCinta derives a new state from the active tab's kind, the user's rights
 * and the workspace, and sinBotonesMuertos then disables or hides buttons whose commands cannot
 * act. Each step copies the state it starts from, so flags it leaves alone carry over between
 * updates, which is how items shown once stay shown.
 */
#include "app/RibbonState.h"

#include "app/RibbonLayout.h"
#include "modules/WorkspaceProfile.h"

namespace vd::app {

namespace {

using vd::modules::WorkspaceProfile;

// Hidden before the view rights show them again; the budget "Permisos" and the price list
// are hidden for good, "Division y Subdivision" is never touched.
constexpr const char* kBudgetHidden[] = {
    "btnPeriodosRevisiones",
    "btnTipoCambio",
    "btnIngresoVentas",
    "btnIngresoGastos",
    "btnModelos",
    "btnProcesos",
    "btnPlanCuentas",
    "btnPermisosBudget",
    "btnDeudaActualWeb",
    "btnPagosNoAplicados",
    "btnHistoricoPagos",
    "btnColocacionCopiadoras",
    "btnListaPrecioModelosCopiado",
};

// Item ids are ASCII, so Latin-1 conversion keeps them unchanged.
QString id(const char* text) { return QString::fromLatin1(text); }

}  // namespace

bool RibbonState::isCustomerWorkspace(const QString& workspace) {
  return WorkspaceProfile::of(workspace).tiene(WorkspaceProfile::Rasgo::Cliente);
}

RibbonState RibbonState::afterCreation(const RibbonLayout& layout) {
  RibbonState state;
  // Every item starts enabled; visibility is the layout's hiddenAtStart inverted.
  for (const RibbonItem& item : layout.items()) state.flags_.insert(item.id, Flags{!item.hiddenAtStart, true});
  // Printing was never wired to anything.
  state.setEnabled(QStringLiteral("btnImprimir"), false);
  return state;
}

void RibbonState::showAfterPermissionLoad() { setVisible(QStringLiteral("btnAgregar"), true); }

RibbonState RibbonState::sinBotonesMuertos(const RibbonLayout& layout,
                                           const std::function<bool(DocumentOperation)>& offers,
                                           const std::function<bool(int)>& datasetExists) const {
  RibbonState s = *this;
  for (const RibbonItem& item : layout.items()) {
    if (!item.isButton()) continue;
    switch (item.command.kind) {
      case RibbonCommand::Kind::None: s.setEnabled(item.id, false); break;
      case RibbonCommand::Kind::Document:
        // An empty offers callback counts as offering nothing, so every document button is
        // disabled.
        if (!offers || !offers(item.command.operation)) s.setEnabled(item.id, false);
        break;
      case RibbonCommand::Kind::FixedDataset:
        // The opposite default: with no datasetExists callback, fixed-dataset buttons keep their
        // visibility.
        if (datasetExists && !datasetExists(item.command.dataset)) s.setVisible(item.id, false);
        break;
      case RibbonCommand::Kind::Shell: break;
    }
  }
  return s;
}

// An id the state never saw reads as hidden and disabled, yet setVisible or setEnabled on such an
// id creates it with the other flag true.
bool RibbonState::isVisible(const QString& id) const { return flags_.value(id, Flags{false, false}).visible; }
bool RibbonState::isEnabled(const QString& id) const { return flags_.value(id, Flags{false, false}).enabled; }

void RibbonState::setVisible(const QString& id, bool visible) { flags_[id].visible = visible; }
void RibbonState::setEnabled(const QString& id, bool enabled) { flags_[id].enabled = enabled; }

RibbonState RibbonState::ActualizarCinta(const RibbonInput& in) const {
  RibbonState s = *this;
  // Searches on the permission table before a login find nothing.
  const auto granted = [&](int code) {
    return in.permissionTableOpen && in.permisoOtorgado && in.permisoOtorgado(in.kind, in.objectId, code);
  };
  const QString actualizar = QStringLiteral("btnActualizar");
  bool agregar = false;
  bool grabar = false;

  // Import and export start disabled on every update; only a dataset tab granting code 6 or 10
  // turns them back on.
  s.setEnabled(QStringLiteral("btnImportar"), false);
  s.setEnabled(QStringLiteral("btnExportar"), false);
  if (in.kind == ObjectKind::None || in.kind == ObjectKind::Cube || in.kind == ObjectKind::Dataset)
    s.setEnabled(QStringLiteral("btnImprimir"), false);

  switch (in.kind) {
    // Actualizar is only disabled here, never hidden, so once a dataset tab shows it, it stays
    // shown.
    case ObjectKind::None: s.setEnabled(actualizar, false); break;
    case ObjectKind::Cube:
    case ObjectKind::Chart: s.setEnabled(actualizar, granted(2)); break;
    case ObjectKind::Dataset:
      if (granted(2)) {
        s.setEnabled(actualizar, true);
        s.setVisible(actualizar, true);
      } else {
        s.setEnabled(actualizar, false);
      }
      agregar = granted(3);
      grabar = granted(8);
      if (granted(6)) {
        s.setEnabled(QStringLiteral("btnExportar"), true);
        s.setVisible(QStringLiteral("grpExtraerInformacion"), true);
      }
      s.setEnabled(QStringLiteral("btnImportar"), granted(10));
      break;
    case ObjectKind::Form:
      // A form leaves Actualizar as the previous tab had it.
      grabar = granted(2);
      // Design mode enables Agregar and Grabar regardless of rights.
      if (in.designMode) agregar = grabar = true;
      break;
    default: break;
  }

  // Hidden on every update and earned back below; tabServipag and grpExtraerInformacion are not
  // listed, so they stay shown once shown.
  for (const char* hide : {"tabSeguros", "tabBudget", "tabInventario", "tabFacturacion", "grpOperacionWeb",
                           "grpGeneral", "grpPresupuestoVentas", "grpPresupuestoGastos"})
    s.setVisible(id(hide), false);

  if (in.userId != 0) s.setVisible(QStringLiteral("btnCambiarClave"), true);

  if (isCustomerWorkspace(in.workspace)) {
    if (in.perteneceAGrupo62 && in.perteneceAGrupo62()) s.setVisible(QStringLiteral("tabInventario"), true);
    // Budget buttons are reset only once permissions are loaded; each customer button then shows
    // when its dataset grants code 1.
    if (in.permissionTableOpen) {
      for (const char* hide : kBudgetHidden) s.setVisible(id(hide), false);
      for (const auto& button : vd::modules::objetos::kBotonesDeCliente) {
        if (in.permisoOtorgado && in.permisoOtorgado(ObjectKind::Dataset, button.conjunto, 1))
          s.setVisible(id(button.boton), true);
      }
    }
    const auto anyVisible = [&s](std::initializer_list<const char*> ids) {
      for (const char* one : ids)
        if (s.isVisible(id(one))) return true;
      return false;
    };
    if (anyVisible({"btnDeudaActualWeb", "btnPagosNoAplicados", "btnHistoricoPagos"})) {
      s.setVisible(QStringLiteral("grpOperacionWeb"), true);
      s.setVisible(QStringLiteral("tabServipag"), true);
    }
    if (anyVisible({"btnPeriodosRevisiones", "btnTipoCambio", "btnProcesos"}))
      s.setVisible(QStringLiteral("grpGeneral"), true);
    if (anyVisible({"btnIngresoVentas", "btnModelos", "btnColocacionCopiadoras", "btnListaPrecioModelosCopiado"}))
      s.setVisible(QStringLiteral("grpPresupuestoVentas"), true);
    if (anyVisible({"btnIngresoGastos"})) s.setVisible(QStringLiteral("grpPresupuestoGastos"), true);
    // Checked after the three group lines above, so it sees the groups they just showed.
    if (anyVisible({"grpGeneral", "grpPresupuestoVentas", "grpPresupuestoGastos"}))
      s.setVisible(QStringLiteral("tabBudget"), true);
  }

  // Both tabs are set outright each time, so they follow the current user and workspace: only user
  // Id 1 sees them.
  s.setVisible(QStringLiteral("tabBodega"),
               WorkspaceProfile::of(in.workspace).tiene(WorkspaceProfile::Rasgo::Bodega) && in.userId == 1);
  s.setVisible(QStringLiteral("tabDiseno"), in.userId == 1);

  s.setEnabled(QStringLiteral("btnAgregar"), agregar);
  // Grabar is shown when enabled but never hidden when disabled.
  if (grabar) {
    s.setEnabled(QStringLiteral("btnGrabar"), true);
    s.setVisible(QStringLiteral("btnGrabar"), true);
  } else {
    s.setEnabled(QStringLiteral("btnGrabar"), false);
  }
  return s;
}

}  // namespace vd::app
