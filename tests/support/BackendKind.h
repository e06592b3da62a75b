#pragma once

#include <gtest/gtest.h>
#include <string>

namespace vd::test {

// The back-ends a data test runs on: SQLite files, MariaDB through Connector/C, and MariaDB
// through ODBC; the name is the test's suffix.
enum class Kind { Sqlite, MariaDb, Odbc };

inline std::string kindName(const testing::TestParamInfo<Kind>& info) {
  switch (info.param) {
    case Kind::Sqlite: return "SQLite";
    case Kind::MariaDb: return "MariaDB";
    case Kind::Odbc: return "OdbcMariaDB";
  }
  return "?";
}

}  // namespace vd::test
