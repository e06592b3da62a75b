#pragma once

namespace vd::app {
class RowDesignerRegistry;
}

namespace vd::designers {

// Registers the designers of this folder with the registry of metadata row designers.
void registerDesigners(vd::app::RowDesignerRegistry& registry);

}  // namespace vd::designers
