#pragma once

namespace vd::app {
class ViewerRegistry;
}

namespace vd::modules::tableros {

// Registers the dashboards of the customer workspaces (object kind Dashboard, which the
// main window asks for in place of web pages 15 and 16) with the main window's registry.
void registrarTableros(vd::app::ViewerRegistry& registry);

}  // namespace vd::modules::tableros
