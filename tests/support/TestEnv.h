#pragma once

#include <gtest/gtest.h>
#include <QString>

namespace vd::test {

// The throwaway MariaDB server that scripts/test starts; its address comes from the
// environment. Tests that need it skip, saying why, when they run outside scripts/test.
struct MariaDbServer {
  QString host, socket, user, password, database;
  int port = 0;
};
bool mariaDbAvailable();
const MariaDbServer& mariaDb();

// A database of its own for one test (created empty, dropped by the caller or left to
// the sandbox), so tests can run side by side.
QString createMariaDbDatabase(const QString& prefix);
void dropMariaDbDatabase(const QString& name);
QString mariaDbConnectString(const QString& database);      // UniDAC style, "Provider Name=mySQL"
QString mariaDbOdbcConnectString(const QString& database);  // ODBC, MariaDB Unicode driver

}  // namespace vd::test

#define VD_REQUIRE_MARIADB()                                                                     \
  do {                                                                                           \
    if (!vd::test::mariaDbAvailable())                                                           \
      GTEST_SKIP() << "no MariaDB sandbox: run through scripts/test (VD_MARIADB_PORT is unset)"; \
  } while (0)
