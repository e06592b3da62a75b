/*
 * Keeps each viewer factory under its kind's tipoObjeto number. Adding a kind a second time
 * replaces its factory, and asking for a kind that was never added throws.
 */
#include "app/widgets/ViewerRegistry.h"

#include "app/ENoViewerError.h"

namespace vd::app {

void ViewerRegistry::add(ObjectKind kind, Factory factory) { factories_.insert(tipoObjeto(kind), std::move(factory)); }

const ViewerRegistry::Factory& ViewerRegistry::factory(ObjectKind kind) const {
  const auto it = factories_.constFind(tipoObjeto(kind));
  if (it == factories_.constEnd()) throw ENoViewerError(kind);
  return it.value();
}

}  // namespace vd::app
