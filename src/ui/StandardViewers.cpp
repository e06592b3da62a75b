/*
 * Fills the client's viewer registry in a fixed order: viewers, then the tableros module, then
 * designers into the registry's designer list, then designer documents.
 */
#include "ui/StandardViewers.h"

#include "app/widgets/ViewerRegistry.h"
#include "designers/widgets/DesignerRegistration.h"
#include "modules/tableros/widgets/RegistroTableros.h"
#include "viewers/widgets/ViewerRegistration.h"

namespace vd::ui {

void registerStandardViewers(vd::app::ViewerRegistry& registry) {
  vd::viewers::registerViewers(registry);
  vd::modules::tableros::registrarTableros(registry);
  vd::designers::registerDesigners(registry.disenadores());
  vd::designers::registerDesignerDocuments(registry);
}

}  // namespace vd::ui
