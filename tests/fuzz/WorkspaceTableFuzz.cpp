// workspaces.xml as the client reads it at the login: the file's bytes (any encoding a
// byte-order mark names), the size and depth limits, the variables, then each entry's
// connection record and connection string as the login takes them apart.
#include "FuzzInput.h"
#include "data/ConnectString.h"
#include "data/ParametrosConexion.h"
#include "session/WorkspaceTable.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <cstdlib>

namespace {

const QString& fileName() {
  static const QString name = [] {
    const QString path =
        QDir::temp().filePath(QStringLiteral("vd-fuzz-espacios-%1.xml").arg(QCoreApplication::applicationPid()));
    std::atexit([] { QFile::remove(fileName()); });
    return path;
  }();
  return name;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  {
    QFile file(fileName());
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return 0;
    file.write(vd::fuzz::bytesOf(data, size));
  }
  QString error;
  const auto table = vd::session::WorkspaceTable::load(fileName(), QStringLiteral("/demo"), &error);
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
