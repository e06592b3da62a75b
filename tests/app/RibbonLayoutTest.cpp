/*
 * Checks the fixed ribbon description that RibbonLayout builds with no arguments. The first test
 * walks tabs, then groups, then buttons, and compares their captions in display order. The second
 * checks how ids are spelled, that they are unique, and that each item's parent has the right
 * kind. The third checks which command each id is bound to. Button captions are first filtered to
 * the ones the ribbon state can ever show, so buttons that stay hidden for good are left out of
 * the expected lists.
 */
#include "app/RibbonLayout.h"

#include <gtest/gtest.h>
#include <QRegularExpression>
#include <QSet>

using namespace vd::app;

namespace {

// Captions of the buttons of a group that the ribbon state can ever show, in order.
QStringList reachableCaptions(const RibbonLayout& layout, const QString& groupId) {
  // Hidden at creation, but shown later by the permission load or the ribbon update.
  const QStringList shownLater = {"btnAgregar", "btnActualizar", "btnGrabar", "btnCambiarClave"};
  QStringList captions;
  for (const QString& id : layout.buttonIds(groupId)) {
    const RibbonItem* item = layout.find(id);
    // A button counts when it is visible at creation or is one of the four ids above; every other
    // button hidden at creation is dropped from the list.
    if (!item->hiddenAtStart || shownLater.contains(id)) captions << item->caption;
  }
  return captions;
}

// Tab captions are collected in tabIds order, so reordering tabs in the layout fails this check
// even if every caption stays the same.
TEST(RibbonLayout, TabsGroupsAndReachableButtonsCarryTheirCaptionsInOrder) {
  const RibbonLayout layout;
  QStringList tabCaptions;
  for (const QString& id : layout.tabIds()) tabCaptions << layout.find(id)->caption;
  EXPECT_EQ(tabCaptions, (QStringList{"Inicio", "Style Options", "Calendario", "Diseño", "Seguros", "Bodega", "Budget",
                                      "Inventario", "Facturacion", "Servipag"}));

  struct Row {
    const char* tab;
    const char* group;
    QStringList buttons;
  };
  // Groups are found by caption within their tab, not by id; the Inventario row uses an empty
  // caption, which matches a group whose caption is empty.
  const Row rows[] = {
      {"tabInicio",
       "Principal",
       {"Actualizar Version", "Cambiar Clave", "Preferencias", "Agregar", "Actualizar", "Grabar",
        "Acerca de Vendimar"}},
      {"tabInicio", "Extraer Información", {"Importar", "Exportar", "Imprimir"}},
      {"tabDiseno", "Perfiles de Usuario", {"Usuarios", "Grupos"}},
      {"tabDiseno", "Conexion a Datos", {"Origenes de Datos", "Tablas", "Formularios", "Conjuntos de Datos"}},
      {"tabDiseno", "Elementos de Usuario", {"Reportes", "Cubos", "Imagenes", "Programas"}},
      {"tabDiseno", "Configuracion", {"Configuracion", "Parametros", "Formulario", "Script", "Permisos", "Ejecutar"}},
      {"tabBodega", "Transporte", {"Salidas", "Envios", "Recepciones", "Bodega de Partes"}},
      {"tabBudget",
       "General",
       {"Periodos y Revisiones", "Tipo de Cambio", "Division y Subdivision", "Permisos", "Procesos"}},
      {"tabBudget", "Presupuesto de Ventas", {"Modelos", "Ingreso de Ventas"}},
      {"tabBudget", "Presupuesto de Gastos", {"Plan de Cuentas", "Ingreso de Gastos"}},
      {"tabInventario",
       "",
       {"Limpiar Tabla", "Generar Planilla para Conteo", "Cargar Planilla de Conteo", "Documentacion"}},
      {"tabServipag", "Operacion Web", {"Deuda Actual en Web", "Historico de Pagos", "Pagos no Aplicados"}},
  };
  QStringList seenGroups;
  for (const Row& row : rows) {
    const QString tab = QString::fromLatin1(row.tab);
    QString groupId;
    // There is no break, so the last group with a matching caption wins; two groups with the same
    // caption in one tab would hide the first from this check.
    for (const QString& id : layout.groupIds(tab))
      if (layout.find(id)->caption == QString::fromUtf8(row.group)) groupId = id;
    // ASSERT ends the test here, because an empty groupId would make the button lookup below
    // meaningless.
    ASSERT_FALSE(groupId.isEmpty()) << row.tab << " / " << row.group;
    EXPECT_EQ(reachableCaptions(layout, groupId), row.buttons) << row.group;
    seenGroups << groupId;
  }
  // Every group of every tab must appear in rows, so adding a group to the layout fails here until
  // a row lists its buttons.
  for (const QString& tab : layout.tabIds())
    for (const QString& group : layout.groupIds(tab)) EXPECT_TRUE(seenGroups.contains(group)) << qPrintable(group);

  // Only the first two unplaced buttons are fixed; mid(0, 2) lets further unplaced ids follow
  // without failing.
  EXPECT_EQ(layout.unplacedButtonIds().mid(0, 2),
            (QStringList{"btnColocacionCopiadoras", "btnListaPrecioModelosCopiado"}));
  QStringList menu;
  // Menu entries are compared by caption, in menuEntryIds order.
  for (const QString& id : layout.menuEntryIds()) menu << layout.find(id)->caption;
  EXPECT_EQ(menu, (QStringList{"Save", "Salir"}));
}

TEST(RibbonLayout, IdsAreUniqueAsciiNamesWhoseParentsExist) {
  const RibbonLayout layout;
  // Every id must start with one of the four kind prefixes, followed only by ASCII letters and
  // digits, so accented captions cannot leak into ids.
  const QRegularExpression ascii(QStringLiteral("^(tab|grp|btn|mnu)[A-Za-z0-9]+$"));
  QSet<QString> ids;
  for (const RibbonItem& item : layout.items()) {
    EXPECT_TRUE(ascii.match(item.id).hasMatch()) << qPrintable(item.id);
    // The check runs before the insert, so the failure reports the second occurrence of a
    // duplicated id.
    EXPECT_FALSE(ids.contains(item.id)) << qPrintable(item.id);
    ids.insert(item.id);
    // Items without a parent are skipped; every other item must name an existing item as its
    // parent.
    if (item.parentId.isEmpty()) continue;
    const RibbonItem* parent = layout.find(item.parentId);
    ASSERT_NE(parent, nullptr) << qPrintable(item.id);
    // A group's parent must be a tab, and any other item that has a parent must sit under a group,
    // so a button placed directly under a tab fails.
    EXPECT_EQ(parent->kind, item.kind == RibbonItem::Kind::Group ? RibbonItem::Kind::Tab : RibbonItem::Kind::Group)
        << qPrintable(item.id);
  }
  // translationKey prefixes the id with a fixed context name and a dot, as the expected value for
  // tabBudget shows.
  EXPECT_EQ(RibbonLayout::translationKey(QStringLiteral("tabBudget")),
            QStringLiteral("FrmVendimarPrincipal.tabBudget"));
}

TEST(RibbonLayout, EachButtonSaysWhatItDoes) {
  const RibbonLayout layout;
  using Kind = RibbonCommand::Kind;
  // Dataset buttons carry a fixed dataset number; btnPermisosDiseno (7) and btnPermisosBudget
  // (3169) share the caption Permisos but are distinct ids with distinct numbers.
  const std::pair<const char*, int> datasets[] = {
      {"btnUsuarios", 1},
      {"btnGrupos", 2},
      {"btnOrigenesDatos", 3},
      {"btnTablas", 4},
      {"btnConjuntosDatos", 5},
      {"btnFormularios", 6},
      {"btnPermisosDiseno", 7},
      {"btnCubos", 9},
      {"btnImagenes", 10},
      {"btnProgramas", 29},
      {"btnSalidas", 103},
      {"btnEnvios", 116},
      {"btnRecepciones", 117},
      {"btnBodegaPartes", 124},
      {"btnTipoCambio", 3152},
      {"btnModelos", 3154},
      {"btnDivisionSubdivision", 3166},
      {"btnPeriodosRevisiones", 3168},
      {"btnPermisosBudget", 3169},
      {"btnGenerarPlanillaConteo", 3177},
      {"btnCargarPlanillaConteo", 3178},
      {"btnProcesos", 3190},
      {"btnPlanCuentas", 3191},
      {"btnIngresoGastos", 3192},
      {"btnIngresoVentas", 3193},
      {"btnHistoricoPagos", 3199},
      {"btnDeudaActualWeb", 3201},
      {"btnPagosNoAplicados", 3202},
  };
  for (const auto& [id, dataset] : datasets) {
    const RibbonCommand c = layout.command(QString::fromLatin1(id));
    EXPECT_EQ(c.kind, Kind::FixedDataset) << qPrintable(id);
    EXPECT_EQ(c.dataset, dataset) << qPrintable(id);
  }
  // Only some dataset commands switch tabs: btnEnvios asks for tabInicio, while btnSalidas leaves
  // activateTab empty.
  EXPECT_EQ(layout.command(QStringLiteral("btnEnvios")).activateTab, QStringLiteral("tabInicio"));
  EXPECT_TRUE(layout.command(QStringLiteral("btnSalidas")).activateTab.isEmpty());

  using Op = DocumentOperation;
  // Several buttons can share one operation: btnExportar, btnExportarExcel and btnTransferirExcel
  // all map to Exportar.
  const std::pair<const char*, Op> operations[] = {
      {"btnAgregar", Op::Agregar},
      {"btnActualizar", Op::Actualizar},
      {"btnGrabar", Op::Grabar},
      {"btnImportar", Op::Importar},
      {"btnExportar", Op::Exportar},
      {"btnExportarExcel", Op::Exportar},
      {"btnTransferirExcel", Op::Exportar},
      {"btnExportarCSV", Op::ExportarCSV},
      {"btnGrafico", Op::Grafico},
      {"btnConfiguracion", Op::Configurar},
      {"btnFormulario", Op::FormularioParametros},
      {"btnParametros", Op::Parametros},
      {"btnScript", Op::EditarScript},
  };
  for (const auto& [id, op] : operations) {
    const RibbonCommand c = layout.command(QString::fromLatin1(id));
    EXPECT_EQ(c.kind, Kind::Document) << qPrintable(id);
    EXPECT_EQ(c.operation, op) << qPrintable(id);
  }

  using Sh = RibbonCommand::Shell;
  // mnuSalir is a menu entry, so command resolves menu ids as well as button ids.
  const std::pair<const char*, Sh> shell[] = {
      {"btnCambiarClave", Sh::CambiarClave}, {"btnPreferencias", Sh::Preferencias},   {"btnAcercaDe", Sh::AcercaDe},
      {"btnLimpiarTabla", Sh::LimpiarTabla}, {"btnDocumentacion", Sh::Documentacion}, {"mnuSalir", Sh::Salir},
  };
  for (const auto& [id, s] : shell) {
    const RibbonCommand c = layout.command(QString::fromLatin1(id));
    EXPECT_EQ(c.kind, Kind::Shell) << qPrintable(id);
    EXPECT_EQ(c.shell, s) << qPrintable(id);
  }
  // Buttons with no binding, a tab id and an id absent from the layout all yield Kind::None rather
  // than failing.
  for (const char* id : {"btnActualizarVersion", "btnReportes", "btnEjecutar", "mnuSave", "btnImprimir",
                         "btnColocacionCopiadoras", "tabInicio", "noSuchButton"})
    EXPECT_EQ(layout.command(QString::fromLatin1(id)).kind, Kind::None) << qPrintable(id);
}

}  // namespace
