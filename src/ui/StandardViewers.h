#pragma once

namespace vd::app {
class ViewerRegistry;
}

namespace vd::ui {

// Every viewer, designer and module of the client, registered in one place: a new kind of
// document adds its folder's registration here.
void registerStandardViewers(vd::app::ViewerRegistry& registry);

}  // namespace vd::ui
