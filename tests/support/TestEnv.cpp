/*
 * Reads the MariaDB sandbox's address from the VD_MARIADB_* variables once, with defaults for
 * everything but the port. It turns that address into two connect strings, one in the UniDAC key
 * style and one for ODBC. Per-test databases are created and dropped through an admin connection
 * to the configured database.
 */
#include "support/TestEnv.h"

#include "data/mariadb/MariaDbConnection.h"

#include <QRandomGenerator>
#include <QtGlobal>

namespace vd::test {

// Only the port marks the sandbox as present, since every other setting has a default.
bool mariaDbAvailable() { return qEnvironmentVariableIsSet("VD_MARIADB_PORT"); }

const MariaDbServer& mariaDb() {
  // Built on the first call, so later changes to the environment are not seen.
  static const MariaDbServer server = [] {
    MariaDbServer s;
    s.host = qEnvironmentVariable("VD_MARIADB_HOST", QStringLiteral("127.0.0.1"));
    s.port = qEnvironmentVariableIntValue("VD_MARIADB_PORT");
    s.socket = qEnvironmentVariable("VD_MARIADB_SOCKET");
    s.user = qEnvironmentVariable("VD_MARIADB_USER", QStringLiteral("vendimar"));
    s.password = qEnvironmentVariable("VD_MARIADB_PASSWORD", QStringLiteral("vendimar"));
    s.database = qEnvironmentVariable("VD_MARIADB_DATABASE", QStringLiteral("vdtest"));
    return s;
  }();
  return server;
}

QString mariaDbConnectString(const QString& database) {
  const auto& s = mariaDb();
  // The single-argument arg calls fill %1 and %2, and the three-argument one fills %3 to %5 in a
  // single pass.
  return QStringLiteral("Provider Name=mySQL;Data Source=%1;Port=%2;User ID=%3;Password=%4;Database=%5")
      .arg(s.host)
      .arg(s.port)
      .arg(s.user, s.password, database);
}

QString mariaDbOdbcConnectString(const QString& database) {
  const auto& s = mariaDb();
  return QStringLiteral("DRIVER={MariaDB Unicode};SERVER=%1;PORT=%2;DATABASE=%3;UID=%4;PWD=%5")
      .arg(s.host)
      .arg(s.port)
      .arg(database, s.user, s.password);
}

QString createMariaDbDatabase(const QString& prefix) {
  // A random suffix below 2^30, for example vd_tunel_123456, keeps tests with the same prefix
  // apart.
  const QString name = prefix + QLatin1Char('_') + QString::number(QRandomGenerator::global()->bounded(1u << 30));
  // The admin connection opens the configured database, because the new one does not exist yet.
  vd::data::MariaDbConnection admin(mariaDbConnectString(mariaDb().database));
  admin.execute(QStringLiteral("CREATE DATABASE `%1` CHARACTER SET utf8mb4").arg(name));
  return name;
}

void dropMariaDbDatabase(const QString& name) {
  // Every exception is swallowed, so cleanup never turns into a test failure.
  try {
    vd::data::MariaDbConnection admin(mariaDbConnectString(mariaDb().database));
    admin.execute(QStringLiteral("DROP DATABASE IF EXISTS `%1`").arg(name));
  } catch (...) {
  }
}

}  // namespace vd::test
