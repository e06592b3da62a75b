#include "designers/widgets/DesignerRegistration.h"

#include "app/widgets/BusyCursor.h"
#include "app/widgets/RowDesignerRegistry.h"
#include "designers/widgets/CubeDesignerDialog.h"
#include "designers/widgets/TableDesignerDialog.h"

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

}  // namespace

void registerDesigners(vd::app::RowDesignerRegistry& registry) {
  registry.add(vd::app::DocumentOperation::Configurar, QStringLiteral("cubo"), disenarCubo);
  registry.add(vd::app::DocumentOperation::Configurar, QStringLiteral("tabla"), disenarTabla(QStringLiteral("tabla")));
  for (const char* tabla : {"conjunto_dato", "grafico"})
    registry.add(vd::app::DocumentOperation::Parametros, QLatin1String(tabla), disenarTabla(QLatin1String(tabla)));
}

}  // namespace vd::designers
