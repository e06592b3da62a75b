// The table designer's dialog on a table definition of the demo workspace, offscreen: the
// grid edited from the keyboard, a reference chosen through the detail dialog, the
// maintenance buttons of table definitions, and "Aceptar" storing the definition.
#include "../../session/widgets/WidgetTestSupport.h"
#include "app/DemoFixture.h"
#include "data/DefinicionTabla.h"
#include "data/TvdQuery.h"
#include "designers/ListasCrm.h"
#include "designers/TablaDisenador.h"
#include "designers/widgets/ReferenceDetailDialog.h"
#include "designers/widgets/TableDesignerDialog.h"

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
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

// A choice list copied from the CRM database: the data source chosen on the dialog, "Cargar"
// lists the names, choosing one shows its choices by order, "Transferir" appends them. The
// CRM's two tables stand in a SQLite file here; the statements are the same on its server.
TEST(TableDesignerDialog, AChoiceListIsCopiedFromTheCrmDatabase) {
  vd::test::widgetApp();
  const auto demo = vd::test::DemoFixture::sqlite();
  vd::data::Process process;
  demo->login(process, 1);
  QTemporaryDir dir;
  const QString crm = dir.filePath(QStringLiteral("crm.db"));
  QFile(crm).open(QIODevice::WriteOnly);  // an empty file is an empty database
  auto ejecutar = [&](int origen, const QString& sql) {
    vd::data::TvdQuery q(process);
    q.EstablecerConexion(origen);
    q.SetSQL(sql);
    q.ExecSQL();
  };
  {
    vd::data::TvdQuery q(process);
    q.EstablecerConexion(1);
    q.SetTableName(QStringLiteral("origen_dato"));
    q.AddField(QStringLiteral("Id"), qint32(40));
    q.AddField(QStringLiteral("vd_Estado"), qint32(1));
    q.AddField(QStringLiteral("Nombre"), QStringLiteral("CRM"));
    q.AddField(QStringLiteral("Parametros"),
               QStringLiteral("<Parametros_conexion><Tipo_conexion>UNIDAC</Tipo_conexion><Tipo_base_datos>SQLITE"
                              "</Tipo_base_datos><Cadena_conexion>Provider Name=sqlite;Database=%1</Cadena_conexion>"
                              "<Prefijo_tablas></Prefijo_tablas></Parametros_conexion>")
                   .arg(crm));
    q.Insert();
  }
  ejecutar(40, QStringLiteral("create table User_choice_names (User_choice_names_id blob, Rn_descriptor varchar(80))"));
  ejecutar(40, QStringLiteral("create table User_choice_choices (User_choice_choices_id blob, "
                              "User_choice_names_id blob, Ordinal int, Rn_descriptor varchar(80))"));
  ejecutar(40, QStringLiteral("insert into User_choice_names values (x'0001', 'Estado civil'), (x'0002', 'Rubro''s')"));
  ejecutar(40, QStringLiteral("insert into User_choice_choices values (x'01', x'0001', 2, 'Casado'), "
                              "(x'02', x'0001', 1, 'Soltero'), (x'03', x'0002', 1, 'Retail')"));

  QSettings().remove(QLatin1String(vd::designers::ListasCrm::kAjuste));
  vd::designers::ReferenceDetailDialog detalle(process);
  detalle.SetTipoReferencia(2);
  detalle.SetDatos(QStringLiteral("Numero1=9;Texto1=Otro;Items=1"));
  detalle.origenCrm()->setCurrentIndex(detalle.origenCrm()->findText(QStringLiteral("CRM")));
  detalle.CargarListasCrm();
  ASSERT_EQ(detalle.listasCrm()->count(), 2);
  EXPECT_EQ(detalle.listasCrm()->itemText(1), QStringLiteral("Rubro's"));
  EXPECT_EQ(detalle.opcionesCrm()->rowCount(), 2);  // the first list is shown
  EXPECT_EQ(detalle.opcionesCrm()->item(0, 1)->text(), QStringLiteral("Soltero"));
  detalle.TransferirListaCrm();
  detalle.listasCrm()->setCurrentIndex(1);
  Q_EMIT detalle.listasCrm()->textActivated(QStringLiteral("Rubro's"));  // a quote in the name is a value
  ASSERT_EQ(detalle.opcionesCrm()->rowCount(), 1);
  detalle.show();
  vd::test::saveScreenshot(detalle, QStringLiteral("reference-detail-crm.png"));
  const auto r = vd::data::ReferenciaCampo::leerDetalle(2, detalle.Datos());
  using O = vd::data::ReferenciaCampo::Opcion;
  EXPECT_EQ(r.opciones,
            (QList<O>{{9, QStringLiteral("Otro")}, {1, QStringLiteral("Soltero")}, {2, QStringLiteral("Casado")}}));
  // The data source that answered is offered the next time.
  EXPECT_EQ(vd::designers::ListasCrm::origenConfigurado(), 40);
  EXPECT_EQ(vd::designers::ReferenceDetailDialog(process).origenCrm()->currentData().toInt(), 40);
}
