// The table designer's dialog on a table definition of the demo workspace, offscreen: the
// grid edited from the keyboard, a reference chosen through the detail dialog, the
// maintenance buttons of table definitions, and "Aceptar" storing the definition.
#include "../../session/widgets/WidgetTestSupport.h"
#include "app/DemoFixture.h"
#include "data/DefinicionTabla.h"
#include "data/TvdQuery.h"
#include "designers/TablaDisenador.h"
#include "designers/widgets/ReferenceDetailDialog.h"
#include "designers/widgets/TableDesignerDialog.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

using vd::designers::TablaDisenador;
using vd::designers::TableDesignerDialog;

TEST(TableDesignerDialog, AFieldAndItsReferenceAreStoredWithAceptar) {
  vd::test::widgetApp();
  const auto demo = vd::test::DemoFixture::sqlite();
  vd::data::Process process;
  demo->login(process, 1);
  TableDesignerDialog dialog(process, QStringLiteral("tabla"));
  dialog.SetActualId(104);  // ciudad
  dialog.show();
  QTableView* grid = dialog.grid();
  EXPECT_FALSE(grid->isColumnHidden(TablaDisenador::Clave));
  for (const char* boton : {"btnSincronizar", "btnTransformar", "btnCrearTriggers"})
    EXPECT_NE(dialog.findChild<QPushButton*>(QLatin1String(boton)), nullptr) << boton;
  const int antes = dialog.disenador().rowCount();

  // A new field, named from the keyboard, taking its values from the table of customers.
  QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("btnAgregar")), Qt::LeftButton);
  ASSERT_EQ(dialog.disenador().rowCount(), antes + 1);
  QLineEdit* editor = nullptr;  // the open editor, not one closed before and not yet deleted
  for (QLineEdit* e : grid->findChildren<QLineEdit*>())
    if (e->isVisible()) editor = e;
  ASSERT_NE(editor, nullptr);
  QTest::keyClicks(editor, QStringLiteral("Id_cliente_principal"));
  QTest::keyClick(editor, Qt::Key_Return);
  QApplication::processEvents();  // the delegate commits on the next turn of the event loop
  EXPECT_EQ(dialog.disenador().filas().last().nombre, QStringLiteral("Id_cliente_principal"));
  dialog.elegirTipoReferencia(1);
  vd::designers::ReferenceDetailDialog detalle(process);
  detalle.SetTipoReferencia(1);
  detalle.SetDatos(QString());
  detalle.tablas()->setCurrentText(QStringLiteral("cliente"));
  dialog.disenador().setDetalleReferencia(antes, detalle.Datos());
  EXPECT_EQ(dialog.disenador().data(dialog.disenador().index(antes, TablaDisenador::Referencia)).toString(),
            QStringLiteral("Tabla"));
  dialog.findChild<QLineEdit*>(QStringLiteral("txtCampoDescriptivo"))->setText(QStringLiteral("Nombre || Region"));
  vd::test::saveScreenshot(dialog, QStringLiteral("table-designer.png"));

  QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("btnAceptar")), Qt::LeftButton);
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  vd::data::TvdQuery q(process);
  q.EstablecerConexion(1);
  q.SetSQL(QStringLiteral("select Datos from mn_tabla where Id = 104"));
  q.Open();
  const auto guardada = vd::data::DefinicionTabla::leer(q.FieldByName(QStringLiteral("Datos")).AsString());
  EXPECT_EQ(guardada.expresionDescriptiva, QStringLiteral("Nombre || Region"));
  ASSERT_EQ(guardada.campos.size(), antes + 1);
  EXPECT_EQ(guardada.campos.last().nombre, QStringLiteral("Id_cliente_principal"));
  EXPECT_EQ(guardada.campos.last().referencia.tipo, 1);
  EXPECT_EQ(guardada.campos.last().referencia.tabla, QStringLiteral("cliente"));
}

// The detail dialog reads either form of a detail and answers the XML form; the parameters
// of a dataset have no key column and no maintenance buttons.
TEST(TableDesignerDialog, TheDetailDialogAndTheParametersOfADataset) {
  vd::test::widgetApp();
  const auto demo = vd::test::DemoFixture::sqlite();
  vd::data::Process process;
  demo->login(process, 1);
  vd::designers::ReferenceDetailDialog detalle(process);
  detalle.SetTipoReferencia(2);
  detalle.SetDatos(QStringLiteral("Numero1=1;Texto1=Activo;Numero2=2;Texto2=Baja;Items=2"));
  ASSERT_EQ(detalle.opciones()->rowCount(), 2);
  EXPECT_EQ(detalle.opciones()->item(1, 1)->text(), QStringLiteral("Baja"));
  const auto r = vd::data::ReferenciaCampo::leerDetalle(2, detalle.Datos());
  EXPECT_EQ(r.tipo, 2);
  ASSERT_EQ(r.opciones.size(), 2);
  EXPECT_EQ(r.opciones[1].valor, 2);
  EXPECT_GT(detalle.tablas()->count(), 10);  // the active table definitions

  TableDesignerDialog parametros(process, QStringLiteral("conjunto_dato"));
  parametros.SetActualId(100);
  EXPECT_TRUE(parametros.grid()->isColumnHidden(TablaDisenador::Clave));
  EXPECT_EQ(parametros.findChild<QPushButton*>(QStringLiteral("btnSincronizar")), nullptr);
}
