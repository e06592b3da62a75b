#pragma once

#include "app/InterfaceTexts.h"
#include "app/PermissionTable.h"
#include "app/UserConfiguration.h"
#include "data/Process.h"
#include "data/TOParser.h"
#include "session/SessionPreferences.h"
#include "viewers/SharedFormRecords.h"

#include <QString>
#include <QStringList>

namespace vd::app {

// Everything one running client shares: the process context of the data layer, the
// session's preferences and rights, the command line and where the client's files are.
struct ClientContext {
  vd::data::Process process;
  vd::session::SessionPreferences preferencias;
  UserConfiguration::Ventana ventana;
  PermissionTable permisos;
  vd::viewers::SharedFormRecords formularios;  // the form runtime's records shared across tabs
  InterfaceTexts textos;
  vd::data::TOParser lineaComandos;  // every command-line parameter as key=value entries
  QString version;                   // "%d.%d.%d.%d"
  QString workspacesFile;
  QString demoSeedDir;
  QString demoDataDir;
  QString cacheFolder;   // where baselocal.db lives
  QString languageFile;  // idiomas.csv
  QString cacheKey;

  // LeerParametrosLinea: "-GRABARLOG" (any letter case) switches the run log on,
  // "-MNLOCAL" sets the local-model flag; every parameter, followed by ";", goes into
  // the command-line record.
  void LeerParametrosLinea(const QStringList& parameters);
};

}  // namespace vd::app
