#pragma once

namespace vd::app {
class RowDesignerRegistry;
class ViewerRegistry;
}  // namespace vd::app

namespace vd::designers {

// Registers the designers of this folder with the registry of metadata row designers.
void registerDesigners(vd::app::RowDesignerRegistry& registry);
// Registers the designers that open as documents in a tab (the permission editor).
void registerDesignerDocuments(vd::app::ViewerRegistry& registry);

}  // namespace vd::designers
