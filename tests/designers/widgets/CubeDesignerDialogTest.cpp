// The cube designer's dialog on a stored cube of the demo workspace, used with the keyboard
// and the mouse as a person would, offscreen.
#include "../../session/widgets/WidgetTestSupport.h"
#include "../CuboDePrueba.h"
#include "designers/CuboDefinicion.h"
#include "designers/CuboDisenador.h"
#include "designers/widgets/CubeDesignerDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

using vd::designers::CubeDesignerDialog;
using vd::designers::CuboDefinicion;
using vd::designers::CuboDisenador;

TEST(CubeDesignerDialog, ChangesToTheFieldListAreStoredWithAceptar) {
  vd::test::widgetApp();
  const auto demo = vd::test::DemoFixture::sqlite();
  vd::data::Process process;
  demo->login(process, 1);
  // The test cube has five columns, so the grid shows five rows.
  vd::test::crearCuboDePrueba(
      *demo,
      QStringLiteral("select p.Categoria, p.Nombre as Producto, l.Cantidad, l.Precio, l.Descuento "
                     "from <Prefijo_tablas>factura_linea l join <Prefijo_tablas>producto p on p.Id = l.Id_producto"),
      QString());

  CubeDesignerDialog dialog(process);
  auto* aceptar = dialog.findChild<QPushButton*>(QStringLiteral("btnAceptar"));
  ASSERT_NE(aceptar, nullptr);
  // Aceptar stays disabled until a cube is loaded.
  EXPECT_FALSE(aceptar->isEnabled()) << "no cube yet";
  dialog.SetActualId(vd::test::kCuboDePrueba);
  EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Configurar Cubo"));
  EXPECT_TRUE(aceptar->isEnabled());
  dialog.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));

  QTableView* grid = dialog.grid();
  CuboDisenador& lista = dialog.disenador();
  ASSERT_EQ(lista.rowCount(), 5);
  grid->setFocus();
  // Space on a box cell unticks it; the name column is not edited.
  grid->setCurrentIndex(lista.index(2, CuboDisenador::Visible));
  // Space unticks Visible on row 2 (Cantidad) and Totales on row 4 (Descuento). X on the name
  // column leaves Categoria as it was.
  QTest::keyClick(grid->viewport(), Qt::Key_Space);
  grid->setCurrentIndex(lista.index(4, CuboDisenador::Totales));
  QTest::keyClick(grid->viewport(), Qt::Key_Space);
  grid->setCurrentIndex(lista.index(0, CuboDisenador::Campo));
  QTest::keyClick(grid->viewport(), Qt::Key_X);
  EXPECT_EQ(lista.filas()[0].campo, QStringLiteral("Categoria"));

  // The area from its drop-down list: "Filtro" up one is "Fila".
  grid->setCurrentIndex(lista.index(0, CuboDisenador::Ubicacion));
  grid->edit(grid->currentIndex());
  auto* combo = grid->viewport()->findChild<QComboBox*>();
  ASSERT_NE(combo, nullptr);
  // The area list has four entries, and Up moves from Filtro to Fila.
  EXPECT_EQ(combo->count(), 4);
  QTest::keyClick(combo, Qt::Key_Up);
  EXPECT_EQ(lista.filas()[0].ubicacion, QStringLiteral("Fila"));

  auto* totalColumnas = dialog.findChild<QCheckBox*>(QStringLiteral("chkTotalGeneralColumnas"));
  ASSERT_NE(totalColumnas, nullptr);
  EXPECT_TRUE(totalColumnas->isChecked());
  // The ampersand mnemonic is stripped before the label is compared.
  EXPECT_EQ(totalColumnas->text().remove(QLatin1Char('&')), QStringLiteral("Mostrar Total General Columnas"));
  QTest::mouseClick(totalColumnas, Qt::LeftButton);
  // The selection is cleared so that the screenshot shows no highlight.
  grid->clearSelection();
  vd::test::saveScreenshot(dialog, QStringLiteral("cube-designer.png"));

  QTest::mouseClick(aceptar, Qt::LeftButton);
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  // The cube row is read back after Aceptar. Only the unticked column total changed, while the row
  // total stays true.
  const CuboDefinicion guardada = CuboDefinicion::leerXml(vd::test::filaDelCubo(process).datos);
  EXPECT_EQ(guardada.totalGeneralFilas, true);
  EXPECT_EQ(guardada.totalGeneralColumnas, false);
  // Each dimension lists name, visible, area and totals, followed by the remaining values shown,
  // matching the keyboard edits above.
  const std::vector<CuboDefinicion::Dimension> esperadas{
      {QStringLiteral("Categoria"), true, QStringLiteral("Fila"), true, {}, QStringLiteral("Suma")},
      {QStringLiteral("Producto"), true, QStringLiteral("Filtro"), true, {}, QStringLiteral("Suma")},
      {QStringLiteral("Cantidad"), false, QStringLiteral("Filtro"), true, {}, QStringLiteral("Suma")},
      {QStringLiteral("Precio"), true, QStringLiteral("Filtro"), true, {}, QStringLiteral("Suma")},
      {QStringLiteral("Descuento"), true, QStringLiteral("Filtro"), false, {}, QStringLiteral("Suma")},
  };
  EXPECT_EQ(guardada.dimensiones, esperadas);
}
