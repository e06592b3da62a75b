// Which statements answer rows, which only read, and which leave state in the session, read
// the way each back-end reads comments and quotes.
#include "StatementKind.h"

#include <gtest/gtest.h>

using vd::tunnel::SqlDialecto;
using vd::tunnel::StatementKind;

TEST(StatementKind, ReadsTheStatementAsItsBackEndDoes) {
  constexpr auto S = SqlDialecto::Sqlite;
  constexpr auto M = SqlDialecto::MySql;
  const struct {
    SqlDialecto dialecto;
    const char* sql;
    const char* palabra;
    bool filas, soloLee, cambiaSesion;
  } casos[] = {
      {S, "select * from t", "select", true, true, false},
      {S, "  /* a note */ -- another\n SELECT 1", "select", true, true, false},
      {M, "# a note\nselect 1", "select", true, true, false},
      {M, "-- a note\nshow tables", "show", true, true, false},
      {S, "values (1), (2)", "values", true, true, false},
      {M, "describe t", "describe", true, true, false},
      {S, "explain query plan select * from t", "explain", true, true, false},
      {S, "with x(n) as (select 1) select n from x", "with", true, true, false},
      {S, "with recursive x(n) as (select 1 union all select n + 1 from x) select * from x", "with", true, true, false},
      // The common tables end in a write: it is no read whatever its first word says.
      {S, "with x as (select 1) delete from t where id in (select * from x)", "with", false, false, false},
      {M, "with x as (select 1) update t set a = 1", "with", false, false, false},
      // A write word inside a quoted text, an identifier or the common table is not the statement.
      {S, "with \"delete\" as (select 'update') select * from \"delete\"", "with", true, true, false},
      {S, "select [insert] from t", "select", true, true, false},
      // MySQL runs the inside of /*! */ and sends rows of "into" elsewhere.
      {M, "select * from t /*!50000 into outfile '/tmp/x' */", "select", false, false, false},
      {M, "select 1 into @x", "select", false, false, false},
      {S, "select 1 /*! into x */", "select", true, true, false},
      // "--" without a blank is two minus signs in MySQL, a comment in SQLite.
      {M, "select 1--1 into outfile '/tmp/x'", "select", false, false, false},
      {M, "# select\ndelete from t", "delete", false, false, false},
      {M, "explain analyze delete from t", "explain", true, false, false},
      {S, "pragma table_info(t)", "pragma", true, false, true},
      {S, "insert into t values (1)", "insert", false, false, false},
      {S, "update t set a = 1", "update", false, false, false},
      {S, "create temp table x (a)", "create", false, false, true},
      {S, "attach database '/tmp/x.db' as x", "attach", false, false, true},
      {M, "set session transaction read write", "set", false, false, true},
      {S, "begin", "begin", false, false, true},
      {S, "", "", false, false, true},
  };
  for (const auto& c : casos) {
    const StatementKind k = StatementKind::de(QString::fromUtf8(c.sql), c.dialecto);
    EXPECT_EQ(k.palabra, QLatin1String(c.palabra)) << c.sql;
    EXPECT_EQ(k.devuelveFilas, c.filas) << c.sql;
    EXPECT_EQ(k.soloLee, c.soloLee) << c.sql;
    EXPECT_EQ(k.cambiaSesion, c.cambiaSesion) << c.sql;
  }
}

TEST(StatementKind, TheLogShowsKnownWordsOnly) {
  // A first "word" may be anything the client sent: the log never repeats it.
  EXPECT_EQ(StatementKind::de(QStringLiteral("SELECT 1"), SqlDialecto::Sqlite).palabraParaRegistro(),
            QStringLiteral("select"));
  EXPECT_EQ(StatementKind::de(QStringLiteral("s3cr3tpassword"), SqlDialecto::Sqlite).palabraParaRegistro(),
            QStringLiteral("otra"));
  EXPECT_EQ(StatementKind::de(QStringLiteral("  -- nothing"), SqlDialecto::Sqlite).palabraParaRegistro(),
            QStringLiteral("-"));
}
