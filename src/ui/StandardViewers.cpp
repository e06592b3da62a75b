#include "ui/StandardViewers.h"

#include "viewers/widgets/ViewerRegistration.h"

namespace vd::ui {

void registerStandardViewers(vd::app::ViewerRegistry& registry) { vd::viewers::registerViewers(registry); }

}  // namespace vd::ui
