#pragma once

namespace vd::app {
class ViewerRegistry;
}

namespace vd::viewers {

// Registers the object viewers of this folder with the main window's registry.
void registerViewers(vd::app::ViewerRegistry& registry);

}  // namespace vd::viewers
