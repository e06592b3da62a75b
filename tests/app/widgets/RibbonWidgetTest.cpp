/*
 * Drives the ribbon widget inside a main window the way the shell hosts it. Each test builds a
 * Host, feeds it a RibbonState made from the layout and a simulated session, and checks the
 * resulting child widgets, signals, geometry and keyboard behaviour. sessionState turns a list of
 * granted (object kind, object id, code) triples into the state a logged-in user would see, so
 * tests differ mainly in user id, workspace and those triples. One QApplication, created on first
 * use with the offscreen platform, serves every test. The last test writes PNG screenshots under
 * the build directory.
 */
#include "app/RibbonLayout.h"
#include "app/RibbonState.h"
#include "app/widgets/Ribbon.h"
#include "app/widgets/RibbonButton.h"
#include "app/widgets/RibbonGroup.h"
#include "app/widgets/RibbonKeyTips.h"
#include "app/widgets/RibbonTab.h"
#include "app/widgets/RibbonTabBar.h"

#include <gtest/gtest.h>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QMainWindow>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>

using namespace vd::app;

namespace {

// Returns the one QApplication for the whole test binary. The statics keep argc and argv alive as
// long as the application, which Qt requires. The object is never deleted, so it outlives every
// test's widgets.
QApplication& app() {
  static int argc = 1;
  static char name[] = "test_app_widgets";
  static char* argv[] = {name, nullptr};
  // Qt picks the platform plugin when QApplication is constructed, so the offscreen default must
  // be set before the line below. A value already in the environment is kept.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  static QApplication* application = new QApplication(argc, argv);
  return *application;
}

// Builds a file path in the screenshots folder of the build tree, creating the folder first.
// mkpath also succeeds when the folder already exists.
QString screenshotPath(const QString& name) {
  const QString dir = QStringLiteral(VD_BINARY_DIR "/screenshots");
  QDir().mkpath(dir);
  return dir + QLatin1Char('/') + name;
}

// The state of a logged-in session on the home tab with a dataset open.
RibbonState sessionState(const RibbonLayout& layout, int userId, const QString& workspace,
                         const QList<std::array<int, 3>>& rights, int kind = 6, int objectId = 10) {
  // The state goes through the same steps as at run time: it is created from the layout, shown
  // after permissions load, and then updated with the session input.
  RibbonState state = RibbonState::afterCreation(layout);
  state.showAfterPermissionLoad();
  RibbonInput input;
  input.kind = vd::app::objectKindOf(kind);
  input.objectId = objectId;
  input.userId = userId;
  input.workspace = workspace;
  input.permissionTableOpen = true;
  // The rights list is captured by value, so the lambda stays valid after this function returns. A
  // right is granted only when the exact triple of numeric object kind, object id and code is
  // listed, so an empty list grants nothing. For example, {6, 10, 2} matches code 2 on the default
  // open object, kind 6 and id 10.
  input.permisoOtorgado = [rights](vd::app::ObjectKind t, int id, int code) {
    return rights.contains(std::array<int, 3>{vd::app::tipoObjeto(t), id, code});
  };
  // perteneceAGrupo62 answers true for every query in these tests.
  input.perteneceAGrupo62 = [] { return true; };
  return state.ActualizarCinta(input);
}

// The ribbon in a main window, as the shell hosts it.
struct Host {
  // Members are built in declaration order, so initialising this one first makes sure the
  // QApplication exists before the QMainWindow below is constructed.
  QApplication& application = app();  // before any widget
  RibbonLayout layout;
  QMainWindow window;
  Ribbon* ribbon;
  Host() {
    // The window is the parent and owns the ribbon, so the raw pointer needs no delete. Set as the
    // menu widget, the ribbon sits above the central area.
    ribbon = new Ribbon(layout, &window);
    window.setMenuWidget(ribbon);
    window.resize(1180, 420);
  }
  // Looks a button up by object name, which the ribbon sets to the layout item's id. An id with no
  // such button gives null.
  RibbonButton* button(const char* id) const { return ribbon->findChild<RibbonButton*>(QString::fromLatin1(id)); }
  RibbonTabBar* tabBar() const { return ribbon->findChild<RibbonTabBar*>(); }
};

// Every item of the layout must exist under its id and carry the layout's caption. The remaining
// checks depend on the item's kind, and every kind not listed is treated as a button.
TEST(RibbonWidget, BuildsEveryItemOfTheLayoutAsANamedChild) {
  Host host;
  for (const RibbonItem& item : host.layout.items()) {
    QObject* child = host.ribbon->findChild<QObject*>(item.id);
    ASSERT_NE(child, nullptr) << qPrintable(item.id);
    EXPECT_EQ(host.ribbon->caption(item.id), item.caption) << qPrintable(item.id);
    switch (item.kind) {
      case RibbonItem::Kind::Tab: EXPECT_NE(qobject_cast<RibbonTab*>(child), nullptr) << qPrintable(item.id); break;
      case RibbonItem::Kind::Group: EXPECT_NE(qobject_cast<RibbonGroup*>(child), nullptr) << qPrintable(item.id); break;
      case RibbonItem::Kind::MenuEntry:
        EXPECT_TRUE(host.ribbon->applicationMenu()->actions().contains(qobject_cast<QAction*>(child)));
        break;
      // A button must be large exactly when its item is a LargeButton. It must expose its caption
      // as both accessible name and tooltip, accept Tab focus, and have an icon at both 32 and 16
      // pixels.
      default: {
        auto* button = qobject_cast<RibbonButton*>(child);
        ASSERT_NE(button, nullptr) << qPrintable(item.id);
        EXPECT_EQ(button->isLarge(), item.kind == RibbonItem::Kind::LargeButton) << qPrintable(item.id);
        EXPECT_EQ(button->accessibleName(), item.caption);
        EXPECT_EQ(button->toolTip(), item.caption);
        EXPECT_TRUE(button->focusPolicy() & Qt::TabFocus) << qPrintable(item.id);
        EXPECT_FALSE(button->icon().pixmap(32).isNull()) << qPrintable(item.id);
        EXPECT_FALSE(button->icon().pixmap(16).isNull()) << qPrintable(item.id);
        break;
      }
    }
  }
  // The application button is not a layout item, so it is checked on its own.
  EXPECT_NE(host.ribbon->findChild<QWidget*>(QStringLiteral("btnAplicacion")), nullptr);
}

// Visibility and enabling follow the state. Before login, the save and password buttons and
// tabServipag are hidden. A session state then shows or hides tabs, groups and buttons according
// to the granted triples.
TEST(RibbonWidget, ShowsHidesEnablesAndDisablesAsTheStateSays) {
  Host host;
  host.ribbon->applyState(RibbonState::afterCreation(host.layout));
  host.window.show();
  EXPECT_TRUE(host.button("btnGrabar")->isHidden());
  EXPECT_TRUE(host.button("btnCambiarClave")->isHidden());
  EXPECT_FALSE(host.ribbon->isTabVisible(QStringLiteral("tabServipag")));

  // A customer administrator with a dataset open that grants refreshing but not saving,
  // and the budget sales entry and the copier placement sheet.
  const RibbonState state =
      sessionState(host.layout, 1, QStringLiteral("ALDEBRA-CHILE"), {{6, 10, 2}, {6, 3193, 1}, {6, 3171, 1}});
  // With these rights, btnAgregar stays visible but disabled while btnActualizar is enabled. The
  // difference comes only from which codes the triples grant.
  host.ribbon->applyState(state);
  EXPECT_FALSE(host.button("btnActualizar")->isHidden());
  EXPECT_TRUE(host.button("btnActualizar")->isEnabled());
  EXPECT_FALSE(host.button("btnAgregar")->isHidden());
  EXPECT_FALSE(host.button("btnAgregar")->isEnabled());
  EXPECT_TRUE(host.button("btnGrabar")->isHidden());
  EXPECT_TRUE(host.ribbon->isTabVisible(QStringLiteral("tabDiseno")));
  EXPECT_TRUE(host.ribbon->isTabVisible(QStringLiteral("tabBudget")));
  EXPECT_TRUE(host.ribbon->isTabVisible(QStringLiteral("tabInventario")));
  EXPECT_FALSE(host.ribbon->isTabVisible(QStringLiteral("tabBodega")));
  EXPECT_TRUE(host.ribbon->findChild<RibbonGroup*>(QStringLiteral("grpGeneral"))->isHidden());
  EXPECT_FALSE(host.button("btnIngresoVentas")->isHidden());
  EXPECT_TRUE(host.button("btnModelos")->isHidden());
  // Visible in the state, but a button no group carries is never on screen.
  ASSERT_TRUE(state.isVisible(QStringLiteral("btnColocacionCopiadoras")));
  EXPECT_TRUE(host.button("btnColocacionCopiadoras")->isHidden());
}

// A hidden tab cannot become current. When a new state hides the current tab, the ribbon falls
// back to tabInicio and emits currentTabChanged exactly once, with that id.
TEST(RibbonWidget, HidingTheCurrentTabMovesToTheFirstVisibleOne) {
  Host host;
  host.ribbon->applyState(sessionState(host.layout, 1, QStringLiteral("DEMO"), {}));
  host.ribbon->setCurrentTab(QStringLiteral("tabDiseno"));
  EXPECT_EQ(host.ribbon->currentTab(), QStringLiteral("tabDiseno"));
  host.ribbon->setCurrentTab(QStringLiteral("tabBudget"));  // hidden: refused
  EXPECT_EQ(host.ribbon->currentTab(), QStringLiteral("tabDiseno"));
  QSignalSpy changed(host.ribbon, &Ribbon::currentTabChanged);
  // Under user 2, tabDiseno is no longer visible, as the expectations below show. That is what
  // forces the move to tabInicio.
  host.ribbon->applyState(sessionState(host.layout, 2, QStringLiteral("DEMO"), {}));
  EXPECT_EQ(host.ribbon->currentTab(), QStringLiteral("tabInicio"));
  ASSERT_EQ(changed.count(), 1);
  EXPECT_EQ(changed.first().first().toString(), QStringLiteral("tabInicio"));
}

// triggered carries the id of whatever fired it. The disabled btnAgregar must add nothing, so the
// recorded ids are exactly the three other sources, in order.
TEST(RibbonWidget, ButtonsAndMenuEntriesReportTheirIdWhenTriggered) {
  Host host;
  host.ribbon->applyState(sessionState(host.layout, 1, QStringLiteral("DEMO"), {{6, 10, 8}}));
  host.window.show();
  QSignalSpy triggered(host.ribbon, &Ribbon::triggered);

  QTest::mouseClick(host.button("btnGrabar"), Qt::LeftButton);
  QTest::mouseClick(host.button("btnAgregar"), Qt::LeftButton);  // disabled: nothing
  // The space key activates a button only when it has focus, so focus is given first.
  host.button("btnPreferencias")->setFocus(Qt::TabFocusReason);
  QTest::keyClick(host.button("btnPreferencias"), Qt::Key_Space);
  host.ribbon->findChild<QAction*>(QStringLiteral("mnuSalir"))->trigger();

  QStringList ids;
  for (const QList<QVariant>& call : triggered) ids << call.first().toString();
  EXPECT_EQ(ids, (QStringList{"btnGrabar", "btnPreferencias", "mnuSalir"}));
}

// Small buttons of a group stack three to a column: they share the same x and their y grows. The
// next column starts past the right edge of that stack.
TEST(RibbonWidget, SmallButtonsStackThreeToAColumnAndHiddenOnesTakeNoRoom) {
  Host host;
  host.window.show();
  host.ribbon->applyState(sessionState(host.layout, 5, QStringLiteral("DEMO"), {}));
  QApplication::processEvents();
  RibbonButton* version = host.button("btnActualizarVersion");
  RibbonButton* password = host.button("btnCambiarClave");
  RibbonButton* preferences = host.button("btnPreferencias");
  EXPECT_EQ(version->x(), password->x());
  EXPECT_EQ(password->x(), preferences->x());
  EXPECT_LT(version->y(), password->y());
  EXPECT_LT(password->y(), preferences->y());
  EXPECT_GT(host.button("btnAgregar")->x(), preferences->geometry().right());
  const int widthWithAll = host.ribbon->findChild<RibbonGroup*>(QStringLiteral("grpPrincipal"))->sizeHint().width();

  // Before a login Cambiar Clave, Agregar, Actualizar and Grabar are hidden.
  Host fresh;
  // In a fresh ribbon before login, btnCambiarClave is hidden and takes no room. btnPreferencias
  // therefore moves up into its slot: it shares btnActualizarVersion's column, sits at the y the
  // password button had, and the group's preferred width shrinks.
  fresh.window.show();
  fresh.ribbon->applyState(RibbonState::afterCreation(fresh.layout));
  QApplication::processEvents();
  EXPECT_EQ(fresh.button("btnPreferencias")->x(), fresh.button("btnActualizarVersion")->x());
  EXPECT_EQ(fresh.button("btnPreferencias")->y(), password->y());
  EXPECT_LT(fresh.ribbon->findChild<RibbonGroup*>(QStringLiteral("grpPrincipal"))->sizeHint().width(), widthWithAll);
}

// Growing the font by half must widen grpPrincipal and make the ribbon taller. No visible button
// may end up narrower than its own size hint.
TEST(RibbonWidget, FollowsTheFontAndLongerCaptions) {
  Host host;
  host.ribbon->applyState(sessionState(host.layout, 1, QStringLiteral("DEMO"), {}));
  host.window.show();
  QApplication::processEvents();
  RibbonGroup* principal = host.ribbon->findChild<RibbonGroup*>(QStringLiteral("grpPrincipal"));
  const QSize before = principal->size();
  const int heightBefore = host.ribbon->height();

  QFont larger = host.ribbon->font();
  larger.setPointSizeF(larger.pointSizeF() * 1.5);
  host.ribbon->setFont(larger);
  QApplication::processEvents();
  EXPECT_GT(principal->width(), before.width());
  EXPECT_GT(host.ribbon->height(), heightBefore);
  for (RibbonButton* button : principal->buttons()) {
    if (!button->isHidden()) {
      EXPECT_GE(button->width(), button->sizeHint().width()) << qPrintable(button->objectName());
    }
  }

  const int acercaWidth = host.button("btnAcercaDe")->width();
  host.ribbon->setCaption(QStringLiteral("btnAcercaDe"), QStringLiteral("Acerca del programa Vendimar"));
  // The new size travels up one layout at a time.
  for (int i = 0; i < 3; ++i) QApplication::processEvents();
  // After those rounds, the button must have widened and still end inside the group's width.
  EXPECT_GT(host.button("btnAcercaDe")->width(), acercaWidth);
  EXPECT_LE(host.button("btnAcercaDe")->geometry().right(), principal->width());
}

// A single click on a tab makes it current. A double click folds the ribbon to less than half its
// expanded height. A later click on the first tab unfolds it and restores the exact expanded
// height.
TEST(RibbonWidget, TabClicksSwitchAndDoubleClicksFold) {
  Host host;
  host.ribbon->applyState(sessionState(host.layout, 1, QStringLiteral("DEMO"), {}));
  host.window.show();
  QApplication::processEvents();
  RibbonTabBar* bar = host.tabBar();
  // Tab indices in the bar follow the layout's tab order, so the layout index locates the rect to
  // click.
  const int diseno = host.layout.tabIds().indexOf(QStringLiteral("tabDiseno"));
  QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(diseno).center());
  EXPECT_EQ(host.ribbon->currentTab(), QStringLiteral("tabDiseno"));

  const int expandedHeight = host.ribbon->sizeHint().height();
  QTest::mouseDClick(bar, Qt::LeftButton, {}, bar->tabRect(diseno).center());
  EXPECT_TRUE(host.ribbon->isCollapsed());
  EXPECT_LT(host.ribbon->sizeHint().height(), expandedHeight / 2);
  QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(0).center());
  EXPECT_FALSE(host.ribbon->isCollapsed());
  EXPECT_EQ(host.ribbon->currentTab(), QStringLiteral("tabInicio"));
  EXPECT_EQ(host.ribbon->sizeHint().height(), expandedHeight);

  // The arrow keys walk the visible tabs.
  bar->setFocus(Qt::TabFocusReason);
  // Right moves from tabInicio to the next visible tab, tabDiseno.
  QTest::keyClick(bar, Qt::Key_Right);
  EXPECT_EQ(host.ribbon->currentTab(), QStringLiteral("tabDiseno"));
}

// setCaption reaches each kind of item by id, including the menu action. The ampersand in the
// button caption must arrive unchanged in the accessible name. An unknown id must simply have no
// effect.
TEST(RibbonWidget, TranslatedCaptionsReachTabsGroupsButtonsAndMenu) {
  Host host;
  host.ribbon->setCaption(QStringLiteral("tabInicio"), QStringLiteral("Home"));
  host.ribbon->setCaption(QStringLiteral("grpPrincipal"), QStringLiteral("Main"));
  host.ribbon->setCaption(QStringLiteral("btnGrabar"), QStringLiteral("Save & close"));
  host.ribbon->setCaption(QStringLiteral("mnuSalir"), QStringLiteral("Exit"));
  EXPECT_EQ(host.ribbon->findChild<RibbonTab*>(QStringLiteral("tabInicio"))->caption(), QStringLiteral("Home"));
  EXPECT_EQ(host.ribbon->findChild<RibbonGroup*>(QStringLiteral("grpPrincipal"))->caption(), QStringLiteral("Main"));
  EXPECT_EQ(host.button("btnGrabar")->accessibleName(), QStringLiteral("Save & close"));
  EXPECT_EQ(host.ribbon->caption(QStringLiteral("btnGrabar")), QStringLiteral("Save & close"));
  EXPECT_EQ(host.ribbon->caption(QStringLiteral("mnuSalir")), QStringLiteral("Exit"));
  host.ribbon->setCaption(QStringLiteral("noSuchItem"), QStringLiteral("x"));  // ignored
}

// A new ribbon starts with the Blue scheme. Scheme names match regardless of case, with an
// optional Office2007 prefix written with or without a space. setColorScheme reports whether the
// name was known.
TEST(RibbonWidget, ColourSchemesFollowTheSkinNames) {
  Host host;
  EXPECT_EQ(host.ribbon->colorScheme(), QStringLiteral("Blue"));
  const QColor blueTab = host.ribbon->colors().tabText;
  struct Row {
    const char* name;
    const char* scheme;
    bool known;
  };
  // Lilac is unknown: the call returns false, and the scheme reads Blue, the value the row before
  // it had set.
  const Row rows[] = {{"Pink", "Pink", true},   {"Office2007Pink", "Pink", true}, {"Office2007 Silver", "Silver", true},
                      {"black", "Black", true}, {"Office2007Blue", "Blue", true}, {"Lilac", "Blue", false}};
  for (const Row& row : rows) {
    EXPECT_EQ(host.ribbon->setColorScheme(QString::fromLatin1(row.name)), row.known) << row.name;
    EXPECT_EQ(host.ribbon->colorScheme(), QString::fromLatin1(row.scheme)) << row.name;
  }
  host.ribbon->setColorScheme(QStringLiteral("Black"));
  EXPECT_NE(host.ribbon->colors().tabText, blueTab);
  // setColors replaces the palette directly, apart from any named scheme.
  RibbonPalette custom = host.ribbon->colors();
  custom.groupCaptionText = Qt::red;
  host.ribbon->setColors(custom);
  EXPECT_EQ(host.ribbon->colors().groupCaptionText, QColor(Qt::red));
}

// Pressing and releasing Alt shows key tips. The first level gives the application menu F and one
// key per tab. Typing a tab's key switches to that tab and lists tips for its buttons.
TEST(RibbonWidget, AltShowsKeyTipsThatChooseTabsAndButtons) {
  Host host;
  host.ribbon->applyState(sessionState(host.layout, 1, QStringLiteral("DEMO"), {{6, 10, 8}}));
  host.window.show();
  QApplication::processEvents();
  QSignalSpy triggered(host.ribbon, &Ribbon::triggered);
  // Keys go where the keyboard focus is, as they do when a person types.
  QWidget* window = QApplication::focusWidget() ? QApplication::focusWidget() : &host.window;

  QTest::keyPress(window, Qt::Key_Alt, Qt::AltModifier);
  QTest::keyRelease(window, Qt::Key_Alt);
  ASSERT_TRUE(host.ribbon->keyTipsShown());
  auto* tips = host.ribbon->findChild<RibbonKeyTips*>();
  QStringList keys;
  for (const auto& tip : tips->tips()) keys << tip.keys;
  EXPECT_EQ(keys.first(), QStringLiteral("F"));  // the application menu
  // No two tips may share the same key sequence.
  EXPECT_EQ(keys.size(), QSet<QString>(keys.begin(), keys.end()).size()) << qPrintable(keys.join(','));

  QString grabarKey;
  QTest::keyClick(window, Qt::Key_D);  // Diseño
  EXPECT_EQ(host.ribbon->currentTab(), QStringLiteral("tabDiseno"));
  // Each button of the page just shown has its own tip, on the button.
  QSet<int> columns;
  for (const auto& tip : tips->tips()) {
    ASSERT_NE(qobject_cast<RibbonButton*>(tip.target.data()), nullptr);
    // A tip's anchor is in ribbon coordinates. The button's geometry is therefore shifted by its
    // parent's offset within the ribbon before the containment check.
    EXPECT_TRUE(tip.target->geometry()
                    .translated(tip.target->parentWidget()->mapTo(host.ribbon, QPoint()))
                    .contains(tip.anchor))
        << qPrintable(tip.target->objectName());
    columns.insert(tip.anchor.x());
  }
  // tabDiseno shows 16 buttons under this state. Requiring at least 13 distinct anchor x positions
  // means the tips are spread over the buttons rather than stacked in one place.
  EXPECT_EQ(tips->tips().size(), 16);
  EXPECT_GE(columns.size(), 13);
  QTest::keyClick(window, Qt::Key_Escape);
  EXPECT_FALSE(host.ribbon->keyTipsShown());

  QTest::keyPress(window, Qt::Key_Alt, Qt::AltModifier);
  QTest::keyRelease(window, Qt::Key_Alt);
  QTest::keyClick(window, Qt::Key_I);  // Inicio
  EXPECT_EQ(host.ribbon->currentTab(), QStringLiteral("tabInicio"));
  // Tip keys are assigned at run time, so the key for btnGrabar is read back from the tip list
  // instead of being written into the test. Typing it triggers the button once and closes the
  // tips.
  for (const auto& tip : tips->tips())
    if (tip.target == host.button("btnGrabar")) grabarKey = tip.keys;
  ASSERT_FALSE(grabarKey.isEmpty());
  QTest::keyClicks(window, grabarKey);
  EXPECT_FALSE(host.ribbon->keyTipsShown());
  ASSERT_EQ(triggered.count(), 1);
  EXPECT_EQ(triggered.first().first().toString(), QStringLiteral("btnGrabar"));
}

// Pressing Tab from the tab bar visits the application button, then each visible, enabled button
// of the current tab in order, then returns to the tab bar. Twelve presses cover that nine-step
// cycle, and the loop stops early if no widget has focus.
TEST(RibbonWidget, TabWalksThroughEveryButtonOfTheCurrentTab) {
  Host host;
  host.ribbon->applyState(sessionState(host.layout, 1, QStringLiteral("DEMO"), {{6, 10, 2}, {6, 10, 3}, {6, 10, 6}}));
  host.window.show();
  QApplication::processEvents();
  host.tabBar()->setFocus(Qt::TabFocusReason);
  QStringList visited;
  for (int i = 0; i < 12 && QApplication::focusWidget(); ++i) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    visited << QApplication::focusWidget()->objectName();
  }
  // Hidden and disabled buttons are passed over; the walk comes round to the tab row.
  EXPECT_EQ(visited.mid(0, 9),
            (QStringList{"btnAplicacion", "btnActualizarVersion", "btnCambiarClave", "btnPreferencias", "btnAgregar",
                         "btnActualizar", "btnAcercaDe", "btnExportar", "ribbonTabBar"}));
}

// assignKeys gives each caption its first letter, skipping keys already taken, including the
// reserved F. As the expected list shows, Bodega clashes with Budget and gets O, and Inventario
// clashes with Inicio and gets N. Even 40 identical captions must yield 40 distinct keys.
TEST(RibbonWidget, KeyTipsAreUniqueAndPlain) {
  EXPECT_EQ(RibbonKeyTips::assignKeys({"Inicio", "Diseño", "Budget", "Bodega", "Inventario"}, {"F"}),
            (QStringList{"I", "D", "B", "O", "N"}));
  const QStringList many = RibbonKeyTips::assignKeys(QStringList(40, QStringLiteral("A")));
  EXPECT_EQ(QSet<QString>(many.begin(), many.end()).size(), 40);
}

// Pictures of the ribbon for a person to look at: the home tab of a logged-in
// administrator in a customer workspace, the design and budget tabs, each colour scheme.
TEST(RibbonWidget, Screenshots) {
  // These images are for viewing, not pixel comparison, so each EXPECT checks only that the file
  // was written. The state grants many triples so that most items appear in the pictures.
  Host host;
  host.ribbon->applyState(sessionState(host.layout, 1, QStringLiteral("ALDEBRA-CHILE"),
                                       {{6, 10, 2},
                                        {6, 10, 3},
                                        {6, 10, 6},
                                        {6, 10, 8},
                                        {6, 3193, 1},
                                        {6, 3168, 1},
                                        {6, 3152, 1},
                                        {6, 3192, 1},
                                        {6, 3191, 1},
                                        {6, 3154, 1},
                                        {6, 3190, 1},
                                        {6, 3199, 1},
                                        {6, 3201, 1},
                                        {6, 3202, 1}}));
  host.window.show();
  QApplication::processEvents();
  EXPECT_TRUE(host.ribbon->grab().save(screenshotPath(QStringLiteral("ribbon.png"))));

  const std::pair<const char*, const char*> pages[] = {{"tabDiseno", "ribbon-diseno.png"},
                                                       {"tabBudget", "ribbon-budget.png"},
                                                       {"tabInventario", "ribbon-inventario.png"}};
  for (const auto& [tab, file] : pages) {
    host.ribbon->setCurrentTab(QString::fromLatin1(tab));
    QApplication::processEvents();
    EXPECT_TRUE(host.ribbon->grab().save(screenshotPath(QString::fromLatin1(file))));
  }
  host.ribbon->setCurrentTab(QStringLiteral("tabInicio"));
  for (const char* scheme : {"Pink", "Silver", "Black"}) {
    host.ribbon->setColorScheme(QString::fromLatin1(scheme));
    QApplication::processEvents();
    EXPECT_TRUE(host.ribbon->grab().save(
        screenshotPath(QStringLiteral("ribbon-%1.png").arg(QString::fromLatin1(scheme).toLower()))));
  }
  // Blue is restored so that the key-tip picture uses the default scheme.
  host.ribbon->setColorScheme(QStringLiteral("Blue"));
  // showKeyTips shows the tips directly, without pressing Alt.
  host.ribbon->showKeyTips();
  QApplication::processEvents();
  EXPECT_TRUE(host.ribbon->grab().save(screenshotPath(QStringLiteral("ribbon-keytips.png"))));
}

}  // namespace
