#pragma once

#include <QString>

namespace vd::session {

// Where the client finds its files: the workspace table and the demo seed beside the
// program, the user's data (local cache, demo databases) under Norvik/Vendimar/.
struct ClientPaths {
  static QString programDir();
  static QString dataDir();      // created when missing
  static QString demoDataDir();  // dataDir()/demo
  static QString demoSeedDir();  // the demo/ folder beside the program
  // The workspace table: the file named by the setting "Espacios/Archivo", else
  // workspaces.xml beside the program.
  static QString workspacesFile();
};

}  // namespace vd::session
