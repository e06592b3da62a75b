/*
 * Builds the fixed description of the main window's ribbon as a flat list of items in declaration
 * order and answers queries on it. Items name their parent by id, so tabs, groups and buttons form
 * a tree only through parentId; every lookup scans the list and returns ids in the order the
 * constructor added them. Each button's command tells the shell what pressing it does, and
 * hiddenAtStart seeds the state the window starts with.
 */
#include "app/RibbonLayout.h"

namespace vd::app {

namespace {
using K = RibbonItem::Kind;
using Op = DocumentOperation;
using Sh = RibbonCommand::Shell;

// Short builders so each add line stays readable; ds(n) opens dataset number n with no tab change
// afterwards.
RibbonCommand doc(Op op) { return RibbonCommand::document(op); }
RibbonCommand ds(int id) { return RibbonCommand::fixedDataset(id); }
RibbonCommand sh(Sh s) { return RibbonCommand::shellCommand(s); }
// An empty command, passed where an item needs no action but must still reach the hidden flag.
const RibbonCommand none;
constexpr bool hidden = true;
}  // namespace

// Order matters: tabIds, groupIds and buttonIds return ids in the order given here.
RibbonLayout::RibbonLayout() {
  add(K::Tab, "tabInicio", "Inicio", {});
  add(K::Tab, "tabStyleOptions", "Style Options", {}, none, hidden);
  add(K::Tab, "tabCalendario", "Calendario", {}, none, hidden);
  add(K::Tab, "tabDiseno", "Diseño", {});
  add(K::Tab, "tabSeguros", "Seguros", {});
  add(K::Tab, "tabBodega", "Bodega", {});
  add(K::Tab, "tabBudget", "Budget", {});
  add(K::Tab, "tabInventario", "Inventario", {});
  add(K::Tab, "tabFacturacion", "Facturacion", {});
  add(K::Tab, "tabServipag", "Servipag", {}, none, hidden);

  // Inicio. The navigation and record buttons of the old toolbar stay in the group but
  // are never shown; the ribbon state only ever shows Agregar, Actualizar, Grabar and
  // Cambiar Clave once their time comes.
  add(K::Group, "grpPrincipal", "Principal", "tabInicio");
  // A button left without a command gets Kind::None, which sinBotonesMuertos disables.
  add(K::SmallButton, "btnActualizarVersion", "Actualizar Version", "grpPrincipal");
  add(K::SmallButton, "btnCambiarClave", "Cambiar Clave", "grpPrincipal", sh(Sh::CambiarClave), hidden);
  add(K::SmallButton, "btnPreferencias", "Preferencias", "grpPrincipal", sh(Sh::Preferencias));
  add(K::SmallButton, "btnAsistenciaEnLinea", "Asistencia en Linea", "grpPrincipal", none, hidden);
  add(K::SmallButton, "btnAccesoRapido", "Acceso Rápido", "grpPrincipal", none, hidden);
  // Document operations act on the active tab's document and stay enabled only if that document
  // offers the operation.
  add(K::LargeButton, "btnAgregar", "Agregar", "grpPrincipal", doc(Op::Agregar), hidden);
  add(K::LargeButton, "btnModificar", "Modificar", "grpPrincipal", none, hidden);
  add(K::LargeButton, "btnEliminar", "Eliminar", "grpPrincipal", none, hidden);
  add(K::LargeButton, "btnActualizar", "Actualizar", "grpPrincipal", doc(Op::Actualizar), hidden);
  add(K::LargeButton, "btnGrabar", "Grabar", "grpPrincipal", doc(Op::Grabar), hidden);
  add(K::SmallButton, "btnInicio", "Inicio", "grpPrincipal", none, hidden);
  add(K::SmallButton, "btnAnterior", "Anterior", "grpPrincipal", none, hidden);
  add(K::SmallButton, "btnSiguiente", "Siguiente", "grpPrincipal", none, hidden);
  add(K::SmallButton, "btnFin", "Fin", "grpPrincipal", none, hidden);
  add(K::SmallButton, "btnTotalizadores", "Totalizadores", "grpPrincipal", none, hidden);
  add(K::SmallButton, "btnZoom", "Zoom", "grpPrincipal", none, hidden);
  add(K::SmallButton, "btnEjecutarInicio", "Ejecutar", "grpPrincipal", none, hidden);
  add(K::LargeButton, "btnAcercaDe", "Acerca de Vendimar", "grpPrincipal", sh(Sh::AcercaDe));

  // The whole group starts hidden, so Importar and Exportar stay out of sight until a dataset tab
  // grants export (code 6) and the ribbon update shows the group.
  add(K::Group, "grpExtraerInformacion", "Extraer Información", "tabInicio", none, hidden);
  add(K::LargeButton, "btnImportar", "Importar", "grpExtraerInformacion", doc(Op::Importar));
  add(K::LargeButton, "btnExportar", "Exportar", "grpExtraerInformacion", doc(Op::Exportar));
  // Imprimir has no command and is also disabled right after creation.
  add(K::LargeButton, "btnImprimir", "Imprimir", "grpExtraerInformacion");

  // Diseño: the designer datasets.
  add(K::Group, "grpPerfilesUsuario", "Perfiles de Usuario", "tabDiseno");
  // Dataset numbers are fixed; sinBotonesMuertos hides any of these buttons whose dataset the
  // metadata lacks.
  add(K::LargeButton, "btnUsuarios", "Usuarios", "grpPerfilesUsuario", ds(1));
  add(K::LargeButton, "btnGrupos", "Grupos", "grpPerfilesUsuario", ds(2));
  add(K::Group, "grpConexionDatos", "Conexion a Datos", "tabDiseno");
  add(K::LargeButton, "btnOrigenesDatos", "Origenes de Datos", "grpConexionDatos", ds(3));
  add(K::LargeButton, "btnTablas", "Tablas", "grpConexionDatos", ds(4));
  add(K::LargeButton, "btnFormularios", "Formularios", "grpConexionDatos", ds(6));
  add(K::LargeButton, "btnConjuntosDatos", "Conjuntos de Datos", "grpConexionDatos", ds(5));
  add(K::Group, "grpElementosUsuario", "Elementos de Usuario", "tabDiseno");
  add(K::LargeButton, "btnReportes", "Reportes", "grpElementosUsuario");
  add(K::LargeButton, "btnCubos", "Cubos", "grpElementosUsuario", ds(9));
  add(K::LargeButton, "btnImagenes", "Imagenes", "grpElementosUsuario", ds(10));
  add(K::LargeButton, "btnProgramas", "Programas", "grpElementosUsuario", ds(29));
  add(K::Group, "grpConfiguracion", "Configuracion", "tabDiseno");
  add(K::LargeButton, "btnConfiguracion", "Configuracion", "grpConfiguracion", doc(Op::Configurar));
  add(K::SmallButton, "btnParametros", "Parametros", "grpConfiguracion", doc(Op::Parametros));
  add(K::SmallButton, "btnFormulario", "Formulario", "grpConfiguracion", doc(Op::FormularioParametros));
  add(K::SmallButton, "btnScript", "Script", "grpConfiguracion", doc(Op::EditarScript));
  // Two buttons share the caption Permisos; their ids, btnPermisosDiseno here and
  // btnPermisosBudget under Budget, keep them apart for lookup and translation.
  add(K::LargeButton, "btnPermisosDiseno", "Permisos", "grpConfiguracion", ds(7));
  add(K::LargeButton, "btnEjecutar", "Ejecutar", "grpConfiguracion");

  add(K::Group, "grpTransporte", "Transporte", "tabBodega");
  add(K::LargeButton, "btnSalidas", "Salidas", "grpTransporte", ds(103));
  // After opening dataset 116 the shell makes tabInicio current again; the only command in the
  // layout with a follow-up tab.
  add(K::LargeButton, "btnEnvios", "Envios", "grpTransporte", RibbonCommand::fixedDataset(116, "tabInicio"));
  add(K::LargeButton, "btnRecepciones", "Recepciones", "grpTransporte", ds(117));
  add(K::LargeButton, "btnBodegaPartes", "Bodega de Partes", "grpTransporte", ds(124));

  // The Budget tab and its groups are hidden by every ribbon update and shown again only for
  // customer workspaces where a button of the group became visible.
  add(K::Group, "grpGeneral", "General", "tabBudget");
  add(K::LargeButton, "btnPeriodosRevisiones", "Periodos y Revisiones", "grpGeneral", ds(3168));
  add(K::LargeButton, "btnTipoCambio", "Tipo de Cambio", "grpGeneral", ds(3152));
  add(K::LargeButton, "btnDivisionSubdivision", "Division y Subdivision", "grpGeneral", ds(3166));
  add(K::LargeButton, "btnPermisosBudget", "Permisos", "grpGeneral", ds(3169));
  add(K::LargeButton, "btnProcesos", "Procesos", "grpGeneral", ds(3190));
  add(K::Group, "grpPresupuestoVentas", "Presupuesto de Ventas", "tabBudget");
  add(K::LargeButton, "btnModelos", "Modelos", "grpPresupuestoVentas", ds(3154));
  add(K::LargeButton, "btnIngresoVentas", "Ingreso de Ventas", "grpPresupuestoVentas", ds(3193));
  add(K::Group, "grpPresupuestoGastos", "Presupuesto de Gastos", "tabBudget");
  add(K::LargeButton, "btnPlanCuentas", "Plan de Cuentas", "grpPresupuestoGastos", ds(3191));
  add(K::LargeButton, "btnIngresoGastos", "Ingreso de Gastos", "grpPresupuestoGastos", ds(3192));
  // Two budget buttons that were never placed in a group: their visibility still counts
  // for the group "Presupuesto de Ventas", but nobody can press them.
  add(K::LargeButton, "btnColocacionCopiadoras", "Colocacion de Copiadoras", {});
  add(K::LargeButton, "btnListaPrecioModelosCopiado", "Lista de Precio Modelos Copiado", {});

  // A group with an empty caption; its buttons still sit under the tab Inventario.
  add(K::Group, "grpInventario", "", "tabInventario");
  add(K::LargeButton, "btnLimpiarTabla", "Limpiar Tabla", "grpInventario", sh(Sh::LimpiarTabla));
  add(K::LargeButton, "btnGenerarPlanillaConteo", "Generar Planilla para Conteo", "grpInventario", ds(3177));
  add(K::LargeButton, "btnCargarPlanillaConteo", "Cargar Planilla de Conteo", "grpInventario", ds(3178));
  add(K::LargeButton, "btnDocumentacion", "Documentacion", "grpInventario", sh(Sh::Documentacion));

  // The Servipag tab starts hidden and is shown only when one of these three buttons becomes
  // visible.
  add(K::Group, "grpOperacionWeb", "Operacion Web", "tabServipag");
  add(K::LargeButton, "btnDeudaActualWeb", "Deuda Actual en Web", "grpOperacionWeb", ds(3201));
  add(K::LargeButton, "btnHistoricoPagos", "Historico de Pagos", "grpOperacionWeb", ds(3199));
  add(K::LargeButton, "btnPagosNoAplicados", "Pagos no Aplicados", "grpOperacionWeb", ds(3202));

  // Document commands that no group carries; the shell routes them like the others.
  add(K::LargeButton, "btnExportarExcel", "Exportar a archivo Excel", {}, doc(Op::Exportar), hidden);
  add(K::LargeButton, "btnTransferirExcel", "Transferir a Excel", {}, doc(Op::Exportar), hidden);
  add(K::LargeButton, "btnExportarCSV", "Exportar a archivo CSV", {}, doc(Op::ExportarCSV), hidden);
  add(K::LargeButton, "btnGrafico", "Grafico", {}, doc(Op::Grafico), hidden);

  // Menu entries have no parent; mnuSave carries no command.
  add(K::MenuEntry, "mnuSave", "Save", {});
  add(K::MenuEntry, "mnuSalir", "Salir", {}, sh(Sh::Salir));
}

void RibbonLayout::add(RibbonItem::Kind kind, const QString& id, const QString& caption, const QString& parent,
                       RibbonCommand command, bool hiddenAtStart) {
  // A duplicate id would be appended too, and find would then return only the first.
  items_.append(RibbonItem{id, caption, kind, parent, hiddenAtStart, std::move(command)});
}

// Linear search; the pointer points into items_, which changes only in the constructor.
const RibbonItem* RibbonLayout::find(const QString& id) const {
  for (const RibbonItem& item : items_) {
    if (item.id == id) return &item;
  }
  return nullptr;
}

// Exact match on kind and parent: an empty parent selects top-level tabs and menu entries; buttons
// go through buttonIds, which accepts both button kinds.
QStringList RibbonLayout::idsOf(RibbonItem::Kind kind, const QString& parent) const {
  QStringList ids;
  for (const RibbonItem& item : items_) {
    if (item.kind == kind && item.parentId == parent) ids.append(item.id);
  }
  return ids;
}

QStringList RibbonLayout::tabIds() const { return idsOf(K::Tab, {}); }
QStringList RibbonLayout::groupIds(const QString& tabId) const { return idsOf(K::Group, tabId); }
QStringList RibbonLayout::menuEntryIds() const { return idsOf(K::MenuEntry, {}); }

// Accepts large and small buttons; an empty group id gives the unplaced ones, the two budget
// buttons and the hidden export commands.
QStringList RibbonLayout::buttonIds(const QString& groupId) const {
  QStringList ids;
  for (const RibbonItem& item : items_) {
    if (item.isButton() && item.parentId == groupId) ids.append(item.id);
  }
  return ids;
}

QStringList RibbonLayout::unplacedButtonIds() const { return buttonIds({}); }

RibbonCommand RibbonLayout::command(const QString& id) const {
  const RibbonItem* item = find(id);
  // An unknown id yields Kind::None, the same as a button without an action.
  return item ? item->command : RibbonCommand{};
}

// The prefix already ends with the dot, so the id is appended directly.
QString RibbonLayout::translationKey(const QString& id) { return QStringLiteral("FrmVendimarPrincipal.") + id; }

}  // namespace vd::app
