// workspaces.xml as the client reads it at the login: the file's bytes (any encoding a
// byte-order mark names), the size and depth limits, the variables, then each entry's
// connection record and connection string as the login takes them apart.
#include "FuzzInput.h"
#include "data/ConnectString.h"
#include "data/ParametrosConexion.h"
#include "session/WorkspaceTable.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QString fileName = vd::fuzz::inputFile("espacios.xml", data, size);
  if (fileName.isEmpty()) return 0;
  QString error;
  const auto table = vd::session::WorkspaceTable::load(fileName, QStringLiteral("/demo"), &error);
  for (const auto& entry : table.entries()) {
    table.find(entry.names.first());
    vd::data::ParametrosConexion record;
    if (vd::data::ParametrosConexion::fromXml(entry.record, record)) {
      const vd::data::ConnectString connect(record.cadenaConexion);
      connect.valueOf({"Database", "Data Source"});
      connect.flag(QStringLiteral("Force Create Database"));
    }
  }
  return 0;
}
