#pragma once

#include <QString>
#include <QStringList>

namespace vd::data {

// Turns the OLE DB connection strings stored in connection records into ODBC ones for
// the drivers installed on this machine. A string that already names Driver= or DSN=
// is used as it is.
class OleDbToOdbc {
 public:
  static QString translate(const QString& connectionString, const QStringList& installedDrivers);
  static QStringList installedDrivers();  // as unixODBC lists them

 private:
  static QString pickDriver(const QStringList& installed, const QStringList& preferred);
};

}  // namespace vd::data
