/*
 * Builds HostSettings from the settings file: only documentServiceUrl is read here, and the proxy
 * keeps its defaults until the client fills it.
 */
#include "scripting/host/HostSettings.h"

#include "data/RegistrySettings.h"

namespace vd::script {

HostSettings HostSettings::load(const QString& settingsFile) {
  HostSettings settings;
  const vd::data::RegistrySettings stored(settingsFile);
  settings.documentServiceUrl =
      stored.read(QStringLiteral("Software\\Vendimar\\Scripts"), QStringLiteral("ServicioDocumentos"));
  return settings;
}

}  // namespace vd::script
