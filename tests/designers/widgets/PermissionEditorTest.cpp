// The permission editor in a tab, offscreen, on the demo workspace: opened through the
// registry as the main window opens form 1, it shows the row named by IdRegistro, is worked
// from the keyboard, saves a new permission with the boxes as they were left, names a
// missing choice, and counts the rows "Sincronizar" copies.
#include "../../session/widgets/WidgetTestSupport.h"
#include "app/ClientContext.h"
#include "app/DemoFixture.h"
#include "app/widgets/TabSheet.h"
#include "app/widgets/ViewerRegistry.h"
#include "data/TvdQuery.h"
#include "designers/widgets/DesignerRegistration.h"
#include "designers/widgets/PermissionEditor.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

using vd::app::ObjectKind;
using vd::designers::PermissionEditor;

namespace {

// The editor the registry puts into a tab for form 1 of the table "formulario".
PermissionEditor* abrir(vd::app::ClientContext& context, vd::app::TabSheet& sheet, QStringList& mensajes) {
  vd::app::ViewerRegistry registry;
  vd::designers::registerDesignerDocuments(registry);
  vd::app::DocumentRequest request;
  request.kind = ObjectKind::PermissionEditor;
  request.id = 1;
  request.tabla = QStringLiteral("formulario");
  // The editor needs none of the shell's services.
  const vd::app::DocumentEnvironment environment{context, {}, nullptr, {}, {}, {}, nullptr, {}};
  EXPECT_EQ(registry.factory(ObjectKind::PermissionEditor)(request, environment, sheet), QStringLiteral("Permiso"));
  auto* editor = dynamic_cast<PermissionEditor*>(sheet.document());
  if (editor) editor->Informar = [&mensajes](const QString& m) { mensajes << m; };
  return editor;
}

}  // namespace

TEST(PermissionEditor, OpensARowInATabAndSavesWhatIsChosenFromTheKeyboard) {
  vd::test::widgetApp();
  const auto demo = vd::test::DemoFixture::sqlite();
  vd::app::ClientContext context;
  demo->login(context.process, 1);
  demo->onUsers(
      {QStringLiteral("insert into mn_permiso (Id, vd_Estado, Id_grupo, Tipo_objeto, Id_objeto, "
                      "Codigo_funcionalidad, Habilitado, Habilitado_web) values (9001, 1, 2, 1, 2, 3, 1, 1)")});
  context.process.parametros.setText(QStringLiteral("IdRegistro=9001"));

  vd::app::TabSheet sheet;
  sheet.resize(760, 360);
  QStringList mensajes;
  PermissionEditor* editor = abrir(context, sheet, mensajes);
  ASSERT_NE(editor, nullptr);
  sheet.show();
  sheet.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&sheet));
  EXPECT_EQ(editor->grupos()->currentText(), QStringLiteral("Ventas"));
  EXPECT_EQ(editor->tipos()->currentText(), QStringLiteral("Cubo"));
  EXPECT_EQ(editor->objetos()->currentText(), QStringLiteral("Unidades por familia y año"));
  EXPECT_EQ(editor->funcionalidades()->currentText(), QStringLiteral("Exportar"));
  EXPECT_TRUE(editor->habilitado()->isChecked());
  EXPECT_TRUE(editor->habilitadoWeb()->isChecked());
  vd::test::saveScreenshot(sheet, QStringLiteral("permission-editor.png"));

  // Tab goes through the choices, the boxes and the buttons in the order they are shown.
  editor->grupos()->setFocus();
  const QList<QWidget*> orden = {editor->tipos(),
                                 editor->objetos(),
                                 editor->funcionalidades(),
                                 editor->habilitado(),
                                 editor->habilitadoWeb(),
                                 editor->findChild<QPushButton*>(QStringLiteral("btnGrabar")),
                                 editor->findChild<QPushButton*>(QStringLiteral("btnSincronizar"))};
  for (QWidget* siguiente : orden) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), siguiente) << siguiente->objectName().toStdString();
  }

  // "Configurar" (code 4) of that cube, not granted to Ventas yet, unticked in the client.
  editor->funcionalidades()->setFocus();
  QTest::keyClick(editor->funcionalidades(), Qt::Key_Down);
  EXPECT_EQ(editor->funcionalidades()->currentText(), QStringLiteral("Configurar"));
  QTest::keyClick(editor->funcionalidades(), Qt::Key_Tab);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
  EXPECT_FALSE(editor->habilitado()->isChecked());
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);  // Grabar
  EXPECT_TRUE(mensajes.isEmpty()) << mensajes.join(QLatin1Char('\n')).toStdString();
  EXPECT_EQ(editor->estado()->text(), QStringLiteral("Permiso grabado"));

  vd::data::TvdQuery q(context.process);
  q.EstablecerConexion(2);
  q.SetSQL(
      QStringLiteral("select Habilitado, Habilitado_web, vd_Estado from mn_permiso where Id_grupo=2 and "
                     "Tipo_objeto=1 and Id_objeto=2 and Codigo_funcionalidad=4"));
  q.Open();
  ASSERT_FALSE(q.Eof());
  EXPECT_EQ(q.FieldByName(QStringLiteral("Habilitado")).AsInteger(), 0);
  EXPECT_EQ(q.FieldByName(QStringLiteral("Habilitado_web")).AsInteger(), 1);
  EXPECT_EQ(q.FieldByName(QStringLiteral("vd_Estado")).AsInteger(), 1);

  // The demo's activity log goes to data source 8, counted in the status line.
  QTest::mouseClick(editor->findChild<QPushButton*>(QStringLiteral("btnSincronizar")), Qt::LeftButton);
  EXPECT_EQ(editor->estado()->text(), QStringLiteral("Grabando registro 9"));
  EXPECT_TRUE(mensajes.isEmpty()) << mensajes.join(QLatin1Char('\n')).toStdString();

  // A new editor has nothing chosen: saving says what is missing.
  context.process.parametros.setText(QString());
  vd::app::TabSheet otra;
  PermissionEditor* nuevo = abrir(context, otra, mensajes);
  ASSERT_NE(nuevo, nullptr);
  otra.show();
  EXPECT_EQ(nuevo->grupos()->currentIndex(), -1);
  EXPECT_EQ(nuevo->grupos()->count(), 4);
  EXPECT_EQ(nuevo->objetos()->count(), 0);
  QTest::mouseClick(nuevo->findChild<QPushButton*>(QStringLiteral("btnGrabar")), Qt::LeftButton);
  EXPECT_EQ(mensajes, QStringList{vd::designers::PermisoEditor::kFaltaGrupo});
}
