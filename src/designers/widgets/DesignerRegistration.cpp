#include "designers/widgets/DesignerRegistration.h"

#include "app/ClientContext.h"
#include "app/widgets/BusyCursor.h"
#include "app/widgets/RowDesignerRegistry.h"
#include "app/widgets/TabSheet.h"
#include "app/widgets/ViewerRegistry.h"
#include "designers/EditorExterno.h"
#include "designers/widgets/CubeDesignerDialog.h"
#include "designers/widgets/DataSourceDesignerDialog.h"
#include "designers/widgets/PermissionEditor.h"
#include "designers/widgets/TableDesignerDialog.h"
#include "designers/widgets/TextDesignerDialog.h"
#include "viewers/ScriptCheck.h"

#include <QMessageBox>

namespace vd::designers {

namespace {

// "Configurar" on a cube's row: the designer on the stored definition, under the hourglass
// while the dataset's statement runs for its columns.
bool disenarCubo(const vd::app::RowDesignRequest& request) {
  CubeDesignerDialog dialog(request.process, request.parent);
  {
    vd::app::BusyCursor espera;
    dialog.SetActualId(request.id);
  }
  return dialog.exec() == QDialog::Accepted;
}

// "Configurar" on a table definition's row, "Parametros" on a dataset's or chart's: the
// table designer on that definition.
vd::app::RowDesignerRegistry::Designer disenarTabla(const QString& tabla) {
  return [tabla](const vd::app::RowDesignRequest& request) {
    TableDesignerDialog dialog(request.process, tabla, request.parent);
    {
      vd::app::BusyCursor espera;
      dialog.SetActualId(request.id);
    }
    return dialog.exec() == QDialog::Accepted;
  };
}

// "Configurar" on a dataset's or chart's row, "EditarScript" on a dataset's, form's or
// chart's: the text of the row in the external editor when one is set (not for charts,
// which always show the dialog), else in the client's own editor.
vd::app::RowDesignerRegistry::Designer disenarTexto(TextoDeFila::Clase clase, const QString& tabla) {
  return [clase, tabla](const vd::app::RowDesignRequest& request) {
    const QString programa = EditorExterno::programaConfigurado();
    if (!programa.isEmpty() && tabla != QLatin1String("grafico")) {
      TextoDeFila fila(request.process, clase);
      fila.SetTabla(tabla);
      const QString extension = clase == TextoDeFila::Clase::Script ? QStringLiteral(".pas") : QStringLiteral(".sql");
      const QString texto = EditorExterno::editar(programa, fila.Leer(request.id), extension);
      if (!fila.Grabar(request.id, texto))
        QMessageBox::information(request.parent, QStringLiteral("Vendimar"), fila.sinFila(request.id));
      return true;
    }
    TextDesignerDialog dialog(request.process, clase, tabla, request.parent);
    if (clase == TextoDeFila::Clase::Script)
      dialog.comprobar = [&request, tabla](const QString& fuente) {
        return vd::viewers::comprobarScript(request.process, tabla, request.id, fuente);
      };
    dialog.SetActualId(request.id);
    if (clase == TextoDeFila::Clase::Script && tabla == QLatin1String("grafico"))
      dialog.setWindowState(Qt::WindowMaximized);
    return dialog.exec() == QDialog::Accepted;
  };
}

// "Configurar" on a data source's row.
bool disenarOrigen(const vd::app::RowDesignRequest& request) {
  DataSourceDesignerDialog dialog(request.process, request.parent);
  dialog.SetActualId(request.id);
  return dialog.exec() == QDialog::Accepted;
}

// TFrmManPermiso01 in a tab captioned "Permiso": the row to edit comes in the shared
// parameter record as IdRegistro. A failing read leaves the editor in its tab.
QString abrirEditorDePermisos(const vd::app::DocumentRequest&, const vd::app::DocumentEnvironment& env,
                              vd::app::TabSheet& sheet) {
  auto& context = env.context;
  auto* editor = new PermissionEditor(context.process, &sheet);
  vd::session::FormTranslator::translate(editor, editor->objectName(), context.preferencias.language, env.lookup);
  sheet.setDocument(editor);
  editor->Abrir();
  return QStringLiteral("Permiso");
}

}  // namespace

void registerDesignerDocuments(vd::app::ViewerRegistry& registry) {
  registry.add(vd::app::ObjectKind::PermissionEditor, abrirEditorDePermisos);
}

void registerDesigners(vd::app::RowDesignerRegistry& registry) {
  registry.add(vd::app::DocumentOperation::Configurar, QStringLiteral("cubo"), disenarCubo);
  registry.add(vd::app::DocumentOperation::Configurar, QStringLiteral("origen_dato"), disenarOrigen);
  registry.add(vd::app::DocumentOperation::Configurar, QStringLiteral("tabla"), disenarTabla(QStringLiteral("tabla")));
  for (const char* tabla : {"conjunto_dato", "grafico"})
    registry.add(vd::app::DocumentOperation::Parametros, QLatin1String(tabla), disenarTabla(QLatin1String(tabla)));
  for (const char* tabla : {"conjunto_dato", "grafico"})
    registry.add(vd::app::DocumentOperation::Configurar, QLatin1String(tabla),
                 disenarTexto(TextoDeFila::Clase::Configuracion, QLatin1String(tabla)));
  for (const char* tabla : {"conjunto_dato", "formulario", "grafico"})
    registry.add(vd::app::DocumentOperation::EditarScript, QLatin1String(tabla),
                 disenarTexto(TextoDeFila::Clase::Script, QLatin1String(tabla)));
}

}  // namespace vd::designers
