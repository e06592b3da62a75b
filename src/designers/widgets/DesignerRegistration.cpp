#include "designers/widgets/DesignerRegistration.h"

#include "app/widgets/BusyCursor.h"
#include "app/widgets/RowDesignerRegistry.h"
#include "designers/widgets/CubeDesignerDialog.h"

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

}  // namespace

void registerDesigners(vd::app::RowDesignerRegistry& registry) {
  registry.add(vd::app::DocumentOperation::Configurar, QStringLiteral("cubo"), disenarCubo);
}

}  // namespace vd::designers
