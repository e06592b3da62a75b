// The text designers in their window, offscreen: the script designer's routines, going to
// one, find and replace, "Aceptar" storing; and "Configurar" on a dataset's row through the
// external editor the setting names.
#include "../../session/widgets/WidgetTestSupport.h"
#include "app/DemoFixture.h"
#include "app/widgets/RowDesignerRegistry.h"
#include "data/TvdQuery.h"
#include "designers/EditorExterno.h"
#include "designers/widgets/CodeEditor.h"
#include "designers/widgets/DesignerRegistration.h"
#include "designers/widgets/FindReplaceDialog.h"
#include "designers/widgets/ScriptRunPanel.h"
#include "designers/widgets/TextDesignerDialog.h"
#include "support/QueryValue.h"
#include "viewers/ScriptCheck.h"

#include <QListWidget>

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

using vd::designers::TextDesignerDialog;
using vd::designers::TextoDeFila;

TEST(TextDesignerDialog, TheScriptDesignerListsTheRoutinesGoesToThemAndStoresTheScript) {
  vd::test::widgetApp();
  const auto demo = vd::test::DemoFixture::sqlite();
  vd::data::Process process;
  demo->login(process, 1);
  // The script designer on row 100 of the formulario table.
  TextDesignerDialog dialog(process, TextoDeFila::Clase::Script, QStringLiteral("formulario"));
  dialog.SetActualId(100);
  dialog.show();
  EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Codigo Script"));
  QStringList nombres;
  QTreeWidgetItem* click = nullptr;
  for (int i = 0; i < dialog.rutinas()->topLevelItemCount(); ++i) {
    nombres << dialog.rutinas()->topLevelItem(i)->text(0);
    // Keeps the ClickBoton1 item to click later while gathering every routine name.
    if (nombres.last() == QLatin1String("ClickBoton1")) click = dialog.rutinas()->topLevelItem(i);
  }
  EXPECT_TRUE(nombres.contains(QStringLiteral("CrearRegistro"))) << nombres.join(QLatin1Char(',')).toStdString();
  ASSERT_NE(click, nullptr);
  // The signal is emitted directly instead of clicking on screen, so the item's position does not
  // matter; the editor's cursor moves to the routine.
  Q_EMIT dialog.rutinas()->itemClicked(click, 0);
  // lineaActual() is 1-based and text(n) takes a 0-based line, hence the - 1.
  EXPECT_TRUE(
      dialog.editor()->text(dialog.editor()->lineaActual() - 1).contains(QLatin1String("procedure ClickBoton1")));

  // Find and replace: every "Nombre :=" of the script in one undo step.
  auto* buscar = dialog.editor()->buscar();
  // The search here is for ShowMessage, replaced with vdMensaje.
  buscar->buscado()->setText(QStringLiteral("ShowMessage"));
  buscar->reemplazo()->setText(QStringLiteral("vdMensaje"));
  // reemplazarTodo returns how many it replaced; the script is expected to hold at least two.
  const int n = buscar->reemplazarTodo();
  EXPECT_GE(n, 2);
  EXPECT_FALSE(dialog.editor()->text().contains(QLatin1String("ShowMessage")));
  // One undo brings back all n occurrences, which shows they were replaced in a single step.
  dialog.editor()->undo();
  EXPECT_EQ(dialog.editor()->text().count(QLatin1String("ShowMessage")), n);
  buscar->buscado()->setText(QStringLiteral("no-esta-en-el-script"));
  // siguiente returns false when the text is absent, and the status line says so.
  EXPECT_FALSE(buscar->siguiente());
  EXPECT_TRUE(buscar->estado()->text().startsWith(QStringLiteral("No se encontró")));

  // A routine typed at the end shows up in the list.
  dialog.editor()->append(
      QStringLiteral("\nfunction Descuento(Monto: Double): Double;\nbegin\n  Result := Monto * 0.1;\nend;\n"));
  // The list is rebuilt on this call; the appended function must then appear exactly once.
  dialog.actualizarRutinas();
  const auto encontrados = dialog.rutinas()->findItems(QStringLiteral("Descuento"), Qt::MatchExactly);
  ASSERT_EQ(encontrados.size(), 1);

  // "Compilar" checks the script with the form's own names and runs nothing; an error is
  // listed with its place and the cursor goes there.
  dialog.comprobar = [&](const QString& fuente) {
    // Checks against the names of formulario 100, so identifiers the form declares pass and
    // unknown ones fail.
    return vd::viewers::comprobarScript(process, QStringLiteral("formulario"), 100, fuente);
  };
  // gtest evaluates the streamed message only on failure, so item(0) is read only when there is an
  // error listed.
  EXPECT_TRUE(dialog.Compilar()) << dialog.errores()->item(0)->text().toStdString();
  const QString bueno = dialog.editor()->text();
  // Tasa is declared nowhere, so the check must fail with one error that names it.
  dialog.editor()->setText(
      QString(bueno).replace(QLatin1String("Result := Monto * 0.1;"), QLatin1String("Result := Monto * Tasa;")));
  EXPECT_FALSE(dialog.Compilar());
  ASSERT_EQ(dialog.errores()->count(), 1);
  EXPECT_TRUE(dialog.errores()->item(0)->text().contains(QLatin1String("Tasa")))
      << dialog.errores()->item(0)->text().toStdString();
  // After the failed check the cursor sits on the line with the unknown name.
  EXPECT_TRUE(dialog.editor()->text(dialog.editor()->lineaActual() - 1).contains(QLatin1String("Tasa")));
  vd::test::saveScreenshot(dialog, QStringLiteral("script-designer.png"));
  // The good text goes back before Aceptar, so the stored script has Descuento and no error.
  dialog.editor()->setText(bueno);

  QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("btnAceptar")), Qt::LeftButton);
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_TRUE(vd::test::valorEn(process, 1, QStringLiteral("select Codigo_script from mn_formulario where Id = 100"))
                  .contains(QLatin1String("function Descuento")));
}

TEST(TextDesignerDialog, ConfigurarOnADatasetRowGoesThroughTheExternalEditorWhenOneIsSet) {
  vd::test::widgetApp();
  const auto demo = vd::test::DemoFixture::sqlite();
  vd::data::Process process;
  demo->login(process, 1);
  QTemporaryDir dir;
  const QString editor = dir.filePath(QStringLiteral("editor.sh"));
  QFile script(editor);
  ASSERT_TRUE(script.open(QIODevice::WriteOnly));
  // The script edits the file given as $1 in place, adding c.Ciudad to the order by.
  script.write("#!/bin/sh\nsed -i 's/order by c.Nombre/order by c.Ciudad, c.Nombre/' \"$1\"\n");
  script.close();
  // Owner execute permission is needed for the designer to start the file as a program.
  script.setPermissions(QFileDevice::ReadOwner | QFileDevice::ExeOwner);
  // The setting names this script as the external editor, so Configurar edits through it instead
  // of the built-in dialog.
  QSettings().setValue(QLatin1String(vd::designers::EditorExterno::kAjuste), editor);

  vd::app::RowDesignerRegistry registry;
  vd::designers::registerDesigners(registry);
  const auto* configurar = registry.find(vd::app::DocumentOperation::Configurar, QStringLiteral("conjunto_dato"));
  ASSERT_NE(configurar, nullptr);
  ASSERT_TRUE(vd::test::valorEn(process, 1, QStringLiteral("select Sentencias from mn_conjunto_dato where Id = 100"))
                  .contains(QLatin1String("order by c.Nombre")));
  // Opens row 100 of conjunto_dato; the call returns true and, per the next check, stores what the
  // editor left in the file.
  EXPECT_TRUE((*configurar)({process, 100, nullptr}));
  EXPECT_TRUE(vd::test::valorEn(process, 1, QStringLiteral("select Sentencias from mn_conjunto_dato where Id = 100"))
                  .contains(QLatin1String("order by c.Ciudad, c.Nombre")));
  // The setting is removed so later tests use the built-in editor again.
  QSettings().remove(QLatin1String(vd::designers::EditorExterno::kAjuste));
}

// The run panel: a customer is opened in the form's runtime (its load events traced), the
// button's routine stops at a breakpoint, F10 goes to the next line where the local variable
// holds the customer's name, and F5 lets it finish.
TEST(TextDesignerDialog, TheRunPanelStopsAtABreakpointStepsAndShowsTheVariables) {
  vd::test::widgetApp();
  const auto demo = vd::test::DemoFixture::sqlite();
  vd::data::Process process;
  demo->login(process, 1);
  TextDesignerDialog dialog(process, TextoDeFila::Clase::Script, QStringLiteral("formulario"));
  dialog.SetActualId(100);
  dialog.resize(1100, 760);
  dialog.show();
  vd::designers::ScriptRunPanel* panel = dialog.ejecucion();
  ASSERT_NE(panel, nullptr);
  const QString fuente = dialog.editor()->text();
  const int linea = int(fuente.left(fuente.indexOf(QLatin1String("Nombre := Trim("))).count(QLatin1Char('\n'))) + 1;
  EXPECT_TRUE(panel->alternarPunto(linea));
  panel->rutina()->setCurrentText(QStringLiteral("ClickBoton1"));
  // With abrirAntes checked, record 5 is opened in the form before ClickBoton1 runs, which fires
  // the form's load events.
  panel->abrirAntes()->setChecked(true);
  panel->registro()->setValue(5);

  QStringList lineas, nombres;
  // Called at each stop: the first stop steps one line with Saltar, the second takes the
  // screenshot and lets the routine finish with Continuar.
  panel->alDetenerse = [&] {
    lineas << QString::number(dialog.editor()->lineaActual());
    // The first top-level item of the variables tree is taken as the locals; a missing item yields
    // no name.
    QTreeWidgetItem* locales = panel->variables()->topLevelItem(0);
    for (int i = 0; locales && i < locales->childCount(); ++i)
      if (locales->child(i)->text(0) == QLatin1String("Nombre")) nombres << locales->child(i)->text(1);
    if (lineas.size() == 1) {
      panel->Saltar();
    } else {
      vd::test::saveScreenshot(dialog, QStringLiteral("script-debugger.png"));
      panel->Continuar();
    }
  };
  panel->Ejecutar();
  // Two stops: the breakpoint line, then the next line after one step.
  EXPECT_EQ(lineas, (QStringList{QString::number(linea), QString::number(linea + 1)}));
  ASSERT_EQ(nombres.size(), 2);
  EXPECT_TRUE(nombres[0].isEmpty());   // before the line ran
  EXPECT_FALSE(nombres[1].isEmpty());  // after it: the customer's name
  QStringList traza;
  for (int i = 0; i < panel->traza()->count(); ++i) traza << panel->traza()->item(i)->text();
  // The load event has no routine in the script, and the trace says so; the button's routine
  // appears as a call.
  EXPECT_TRUE(traza.contains(QStringLiteral("DespuesDeLeerRegistro (sin rutina)"))) << traza.join('|').toStdString();
  EXPECT_TRUE(traza.contains(QStringLiteral("ClickBoton1 (llamada)")));
  EXPECT_EQ(panel->estado()->text(), QStringLiteral("ClickBoton1 terminó"));
  EXPECT_FALSE(panel->corriendo());
}
