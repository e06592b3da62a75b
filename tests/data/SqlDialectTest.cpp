/*
 * Tests the dialect helpers that write SQL literals and dialect-specific statements. Table-driven
 * tests compare each helper's exact text for every dialect name, including the empty one.
 * SqliteLiterals then runs the SQLite forms against a real file, and MariaDbLiterals runs the
 * MySQL forms against the sandbox server. Those two insert rows with the literals and expect to
 * find them again through conditions written with the same literals. Both real-database tests
 * share the kTrickyTexts list.
 */
#include "data/SqlDialect.h"
#include "data/TMemDataSet.h"
#include "data/mariadb/MariaDbConnection.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <QTemporaryDir>

namespace dialect = vd::data::dialect;

namespace {

// kDateTime carries 4 ms, so each dialect's handling of milliseconds shows: padded to .004, or
// dropped.
const QDate kDate(2024, 3, 5);
const QDateTime kDateTime(QDate(2024, 3, 5), QTime(9, 7, 3, 4));
// The one value isZeroDateTime accepts, and the one the ADO literals turn into null.
const QDateTime kZero(QDate(1899, 12, 30), QTime(0, 0));

struct Case {
  const char* dialect;
  const char* expected;
};

}  // namespace

// Only the single quote is doubled, in every dialect listed. Backslash, double quote, tab and
// newline pass through unchanged: the C text a\\'b, which is a\'b, becomes a\''b.
TEST(SqlDialect, EscapesTextForEachDialect) {
  const struct {
    const char* dialect;
    const char* text;
    const char* expected;
  } cases[] = {
      // MySQL sessions run with NO_BACKSLASH_ESCAPES: a backslash is a character like any other.
      {"MYSQL", "a\\'b", "a\\''b"},
      {"MYSQL", "zzz\\", "zzz\\"},
      {"MYSQL", "O'Brien \"x\"\t1\n2\r3", "O''Brien \"x\"\t1\n2\r3"},
      {"MSSQL", "O'Brien", "O''Brien"},
      {"", "O'Brien", "O''Brien"},
      {"ORACLE", "O'Brien", "O''Brien"},
      {"ACCESS", "O'Brien", "O''Brien"},
      {"SQLITE", "' or '1'='1", "'' or ''1''=''1"},
      {"MSSQL", "a\\b\"c", "a\\b\"c"},
  };
  // The failure message names the dialect and the input, so a failing row of the table can be
  // identified.
  for (const auto& c : cases)
    EXPECT_EQ(dialect::escapeText(c.dialect, QString::fromUtf8(c.text)), QString::fromUtf8(c.expected))
        << c.dialect << " " << c.text;
}

// quoteAdoText and quoteConditionText wrap the escaped text in single quotes, and an empty text
// gives ''. In the MySQL case the backslash stays before the doubled quote, so the whole input
// stays inside one literal.
TEST(SqlDialect, QuotesTextValues) {
  EXPECT_EQ(dialect::quoteAdoText("O'Brien"), "'O''Brien'");
  EXPECT_EQ(dialect::quoteAdoText(""), "''");
  EXPECT_EQ(dialect::quoteConditionText("MYSQL", "x' or '1'='1"), "'x'' or ''1''=''1'");
  EXPECT_EQ(dialect::quoteConditionText("MYSQL", "\\' or 1=1 -- "), "'\\'' or 1=1 -- '");
  EXPECT_EQ(dialect::quoteConditionText("MSSQL", "x' or '1'='1"), "'x'' or ''1''=''1'");
}

// MSSQL and the empty dialect share the compact form, and MYSQL writes month and day without
// padding. A dialect outside the list, such as DB2, gets an empty string.
TEST(SqlDialect, DateLiterals) {
  const Case cases[] = {
      {"MSSQL", "20240305"},
      {"", "20240305"},
      {"MYSQL", "str_to_date('2024-3-5', '%Y-%m-%d')"},
      {"ORACLE", "to_date('05-03-2024','dd-mm-yyyy')"},
      {"SQLITE", "'2024-03-05'"},
      {"ACCESS", "#2024-03-05#"},
      {"DB2", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(dialect::dateLiteral(c.dialect, kDate), c.expected) << c.dialect;
  // An invalid QDate becomes the word null rather than a literal.
  EXPECT_EQ(dialect::dateLiteral("MSSQL", QDate()), "null");
}

TEST(SqlDialect, DateTimeLiterals) {
  const Case cases[] = {
      // Three digits of milliseconds: .04 would be read as 40 ms.
      {"MSSQL", "20240305 09:07:03.004"},
      {"", "20240305 09:07:03.004"},
      {"MYSQL", "str_to_date('2024-3-5 9:7:3', '%Y-%m-%d %H:%i:%s')"},
      {"ORACLE", "to_date('05-03-2024 09:07:03','dd-mm-yyyy hh24:mi:ss')"},
      {"SQLITE", "'2024-03-05 09:07:03.004'"},
      {"ACCESS", "#2024-03-05 09:07:03#"},
  };
  for (const auto& c : cases) EXPECT_EQ(dialect::dateTimeLiteral(c.dialect, kDateTime), c.expected) << c.dialect;
  // 987 ms is kept as three digits, with no rounding up to the next second.
  EXPECT_EQ(dialect::dateTimeLiteral("MSSQL", QDateTime(kDate, QTime(23, 59, 59, 987))), "20240305 23:59:59.987");
}

// Both ADO helpers are checked on each value. kZero and an invalid QDateTime give null, and 450 ms
// keeps its trailing zero as .450.
TEST(SqlDialect, AdoDateLiterals) {
  const struct {
    const char* dialect;
    QDateTime value;
    const char* date;
    const char* dateTime;
  } cases[] = {
      {"MSSQL", kDateTime, "convert(datetime,'2024-3-5',111)", "convert(datetime,'2024-3-5 9:7:3.004',121)"},
      {"", kDateTime, "convert(datetime,'2024-3-5',111)", "convert(datetime,'2024-3-5 9:7:3.004',121)"},
      {"MSSQL", QDateTime(kDate, QTime(9, 7, 3, 450)), "convert(datetime,'2024-3-5',111)",
       "convert(datetime,'2024-3-5 9:7:3.450',121)"},
      {"MSSQL", kZero, "null", "null"},
      {"MSSQL", QDateTime(), "null", "null"},
      {"MYSQL", kDateTime, "str_to_date('2024-3-5', '%Y-%m-%d')", "str_to_date('2024-3-5 9:7:3', '%Y-%m-%d %H:%i:%s')"},
      {"ORACLE", kDateTime, "to_date('05-03-2024','dd-mm-yyyy')",
       "to_date('05-03-2024 09:07:03','dd-mm-yyyy hh24:mi:ss')"},
      {"SQLITE", kDateTime, "'2024-03-05'", "'2024-03-05 09:07:03.004'"},
      {"ACCESS", kDateTime, "#2024-03-05#", "#2024-03-05 09:07:03#"},
      {"SQLITE", kZero, "null", "null"},
      // Only exactly zero is null: the origin day with a time is a value.
      {"MSSQL", QDateTime(QDate(1899, 12, 30), QTime(0, 0, 0, 1)), "convert(datetime,'1899-12-30',111)",
       "convert(datetime,'1899-12-30 0:0:0.001',121)"},
  };
  // Each row checks the date form and the date-time form of the same value.
  for (const auto& c : cases) {
    EXPECT_EQ(dialect::adoDateLiteral(c.dialect, c.value), c.date) << c.dialect;
    EXPECT_EQ(dialect::adoDateTimeLiteral(c.dialect, c.value), c.dateTime) << c.dialect;
  }
}

// Hex digits are upper case, and the memo flag changes only the MSSQL-style form. An empty array
// gives 0x00 for MYSQL, and DB2 gives an empty string.
TEST(SqlDialect, BinaryLiterals) {
  const QByteArray bytes("\x01\xAB", 2);
  const struct {
    const char* dialect;
    QByteArray bytes;
    bool memo;
    const char* expected;
  } cases[] = {
      {"MYSQL", bytes, false, "0x01AB"},
      {"ORACLE", bytes, false, "hextoraw('01AB')"},
      {"MSSQL", bytes, false, "cast(0x01AB as image)"},
      {"", bytes, false, "cast(0x01AB as image)"},
      {"MSSQL", bytes, true, "cast(0x01AB as varchar(max))"},
      {"ACCESS", bytes, false, "cast(0x01AB as image)"},
      {"SQLITE", bytes, false, "X'01AB'"},
      {"MYSQL", QByteArray(), false, "0x00"},
      {"MYSQL", QByteArray("\x00\xff\x10", 3), false, "0x00FF10"},
      {"DB2", bytes, false, ""},
  };
  // Each case passes its own bytes, so the empty and three-byte arrays exercise the same call.
  for (const auto& c : cases) EXPECT_EQ(dialect::binaryLiteral(c.dialect, c.bytes, c.memo), c.expected) << c.dialect;
}

// The prefix mn_ is joined straight onto the table name. An empty result means the dialect has no
// such probe or key query, and only MSSQL and the empty dialect have an inserted-key query.
TEST(SqlDialect, StructureProbesAndKeys) {
  const struct {
    const char* dialect;
    const char* probe;
    const char* designer;
    const char* insertedKey;
  } cases[] = {
      {"MSSQL", "select top 0 * from mn_tabla", "select top 1 * from mn_tabla", "select scope_identity() as NuevoId"},
      {"", "select top 0 * from mn_tabla", "select top 1 * from mn_tabla", "select scope_identity() as NuevoId"},
      {"ACCESS", "select top 1 * from mn_tabla", "", ""},
      {"MYSQL", "", "select * from mn_tabla limit 0,1", ""},
      {"ORACLE", "select * from mn_tabla where rownum<=0", "select * from mn_tabla where rownum<=1", ""},
      {"SQLITE", "", "", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(dialect::structureProbe(c.dialect, "mn_", "tabla"), c.probe) << c.dialect;
    EXPECT_EQ(dialect::designerStructureProbe(c.dialect, "mn_", "tabla"), c.designer) << c.dialect;
    EXPECT_EQ(dialect::insertedKeyQuery(c.dialect), c.insertedKey) << c.dialect;
  }
  // rowRange puts the offset first and the row count second: 20 rows skipped, 10 taken.
  EXPECT_EQ(dialect::rowRange(20, 10), "limit 20,10");
}

// Each dialect limits the same ordered select to 100 rows in its own way: MYSQL appends limit
// 0,100, SQLITE appends limit 100, MSSQL-style dialects insert top after select, and ORACLE wraps
// the select in an outer rownum filter.
TEST(SqlDialect, FirstRowsOfAnOrderedSelect) {
  const QString select = QStringLiteral("select * from de_log where Idb>7 order by Idb");
  const struct {
    const char* dialect;
    const char* expected;
  } cases[] = {
      {"MYSQL", "select * from de_log where Idb>7 order by Idb limit 0,100"},
      {"SQLITE", "select * from de_log where Idb>7 order by Idb limit 100"},
      {"MSSQL", "select top 100 * from de_log where Idb>7 order by Idb"},
      {"", "select top 100 * from de_log where Idb>7 order by Idb"},
      {"ACCESS", "select top 100 * from de_log where Idb>7 order by Idb"},
      {"ORACLE", "select * from (select * from de_log where Idb>7 order by Idb) where rownum<=100"},
      {"DB2", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(dialect::firstRows(c.dialect, select, 100), c.expected) << c.dialect;
  // top goes after distinct, so the distinct keyword still leads the column list.
  EXPECT_EQ(dialect::firstRows("MSSQL", "Select distinct Id from t", 5), "Select distinct top 5 Id from t");
  // A statement starting with a with clause gets no top, and the result is empty.
  EXPECT_EQ(dialect::firstRows("MSSQL", "with x as (select 1) select * from x", 5), "");
}

// Only the exact origin instant counts as zero: one millisecond later, the next day and an invalid
// value all give false.
TEST(SqlDialect, ZeroDateTimeIsTheOriginExactly) {
  EXPECT_TRUE(dialect::isZeroDateTime(kZero));
  EXPECT_FALSE(dialect::isZeroDateTime(QDateTime(QDate(1899, 12, 30), QTime(0, 0, 0, 1))));
  EXPECT_FALSE(dialect::isZeroDateTime(QDateTime(QDate(1899, 12, 31), QTime(0, 0))));
  EXPECT_FALSE(dialect::isZeroDateTime(QDateTime()));
}

// The SQLite forms run on a real database: values inserted with the literals are found
// again by a condition written with the same literals.
class SqliteLiterals : public ::testing::Test {
 protected:
  // Each test gets a fresh database file in its own temporary directory, with one untyped-affinity
  // table t.
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    ASSERT_EQ(sqlite3_open(dir_.filePath("literales.db").toUtf8().constData(), &db_), SQLITE_OK);
    exec("create table t (nombre text, fecha date, momento datetime, datos blob)");
  }
  void TearDown() override { sqlite3_close(db_); }

  // A failure reports SQLite's message together with the statement. sqlite3_free accepts the null
  // pointer left when no error was set.
  void exec(const QString& sql) {
    char* error = nullptr;
    const int rc = sqlite3_exec(db_, sql.toUtf8().constData(), nullptr, nullptr, &error);
    EXPECT_EQ(rc, SQLITE_OK) << (error ? error : "") << " in " << sql.toStdString();
    sqlite3_free(error);
  }

  // First column of every row of a query.
  QStringList column(const QString& sql) {
    sqlite3_stmt* stmt = nullptr;
    QStringList values;
    EXPECT_EQ(sqlite3_prepare_v2(db_, sql.toUtf8().constData(), -1, &stmt, nullptr), SQLITE_OK)
        << sqlite3_errmsg(db_) << " in " << sql.toStdString();
    // When prepare fails, stmt stays null and the loop is skipped, so the test sees an empty list
    // plus the failed expectation.
    while (stmt && sqlite3_step(stmt) == SQLITE_ROW)
      values.append(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0))));
    sqlite3_finalize(stmt);
    return values;
  }

  // Declared before db_, so the directory outlives the connection closed in TearDown.
  QTemporaryDir dir_;
  sqlite3* db_ = nullptr;
};

// The second row is one day later in both date columns, so each equality condition below must pick
// only the first row.
TEST_F(SqliteLiterals, InsertedValuesAreFoundByTheirLiterals) {
  const QString d = "SQLITE";
  const QByteArray bytes("\x01\xAB\x00\xff", 4);
  // All four values of the first row come from the dialect helpers being tested.
  exec(QStringLiteral("insert into t values(%1, %2, %3, %4)")
           .arg(dialect::quoteConditionText(d, "O'Brien"), dialect::dateLiteral(d, kDate),
                dialect::dateTimeLiteral(d, kDateTime), dialect::binaryLiteral(d, bytes)));
  exec(QStringLiteral("insert into t values('otro', %1, %2, X'00')")
           .arg(dialect::dateLiteral(d, kDate.addDays(1)), dialect::dateTimeLiteral(d, kDateTime.addDays(1))));

  EXPECT_EQ(column("select nombre from t where fecha = " + dialect::dateLiteral(d, kDate)), QStringList{"O'Brien"});
  EXPECT_EQ(column("select nombre from t where momento = " + dialect::dateTimeLiteral(d, kDateTime)),
            QStringList{"O'Brien"});
  // A millisecond apart is another value.
  EXPECT_TRUE(
      column("select nombre from t where momento = " + dialect::dateTimeLiteral(d, kDateTime.addMSecs(1))).isEmpty());
  EXPECT_EQ(column("select nombre from t where datos = " + dialect::binaryLiteral(d, bytes)), QStringList{"O'Brien"});
  // hex() returns all four bytes, including the zero byte in the middle, so the literal did not
  // stop at it.
  EXPECT_EQ(column("select hex(datos) from t where nombre = " + dialect::quoteConditionText(d, "O'Brien")),
            QStringList{"01AB00FF"});
  // SQLite's own date functions read the stored texts.
  EXPECT_EQ(column("select nombre from t where date(momento) = " + dialect::dateLiteral(d, kDate)),
            QStringList{"O'Brien"});
  // A typed quote cannot widen a condition.
  EXPECT_TRUE(
      column("select nombre from t where nombre = " + dialect::quoteConditionText(d, "x' or '1'='1")).isEmpty());
}

// Texts that end a quoted text early where a backslash escapes: each must come back as it
// was written, and a condition written with it must find its own row and no other.
const char* const kTrickyTexts[] = {
    "O'Brien", "zzz\\", "\\' or 1=1 -- ", "x'; create table pwned(a int); --", "a\\'b", "tab\tline\nfin\r\"dq\"",
    "Ñandú €", "",
};

// Every text, including the empty one, must find exactly its own row. The list therefore needs
// distinct entries, because a duplicate would return two rows.
TEST_F(SqliteLiterals, TrickyTextsReadBackAsWritten) {
  const QString d = "SQLITE";
  for (const char* raw : kTrickyTexts)
    exec("insert into t (nombre) values (" + dialect::quoteConditionText(d, QString::fromUtf8(raw)) + ")");
  for (const char* raw : kTrickyTexts) {
    const QString text = QString::fromUtf8(raw);
    EXPECT_EQ(column("select nombre from t where nombre = " + dialect::quoteConditionText(d, text)), QStringList{text})
        << raw;
  }
}

// The MySQL forms on the sandbox server, through the client's own connection.
TEST(MariaDbLiterals, ValuesWrittenByTheDialectReadBackAsWritten) {
  // Placed before anything touches the server.
  VD_REQUIRE_MARIADB();
  const QString database = vd::test::createMariaDbDatabase(QStringLiteral("vdlit"));
  // The destructor drops the database on every exit, including an ASSERT that returns early from
  // the test.
  struct Drop {
    QString name;
    ~Drop() { vd::test::dropMariaDbDatabase(name); }
  } drop{database};
  vd::data::MariaDbConnection c(vd::test::mariaDbConnectString(database));
  const QString d = "MYSQL";

  // The server's own modes stay; the one that makes a backslash plain is added.
  vd::data::TMemDataSet mode;
  // The session modes and the global modes are read in one row, as m and g.
  c.select(QStringLiteral("select @@SESSION.sql_mode as m, @@GLOBAL.sql_mode as g"), mode);
  const QStringList session = mode.FieldByName("m").AsString().split(',');
  // The MYSQL escaping tested above relies on this mode: with it on, a backslash is an ordinary
  // character.
  EXPECT_TRUE(session.contains("NO_BACKSLASH_ESCAPES")) << mode.FieldByName("m").AsString().toStdString();
  // Every global mode must also appear in the session, so the connection added its mode instead of
  // replacing the list. SkipEmptyParts stops an empty global list from producing one empty entry.
  for (const QString& global : mode.FieldByName("g").AsString().split(',', Qt::SkipEmptyParts))
    EXPECT_TRUE(session.contains(global)) << global.toStdString();

  c.execute("create table t (nombre varchar(100), fecha date, momento datetime, datos blob)");
  const QByteArray bytes("\x01\xAB\x00\xff", 4);
  // Every row gets the same date, date-time and bytes, so only nombre tells the rows apart.
  for (const char* raw : kTrickyTexts)
    c.execute(QStringLiteral("insert into t values(%1, %2, %3, %4)")
                  .arg(dialect::quoteConditionText(d, QString::fromUtf8(raw)), dialect::dateLiteral(d, kDate),
                       dialect::dateTimeLiteral(d, kDateTime), dialect::binaryLiteral(d, bytes)));
  for (const char* raw : kTrickyTexts) {
    const QString text = QString::fromUtf8(raw);
    vd::data::TMemDataSet rows;
    c.select("select nombre, fecha, momento, datos from t where nombre = " + dialect::quoteConditionText(d, text),
             rows);
    ASSERT_EQ(rows.RecordCount(), 1) << raw;
    EXPECT_EQ(rows.FieldByName("nombre").AsString(), text) << raw;
    EXPECT_EQ(rows.FieldByName("fecha").AsDateTime().date(), kDate) << raw;
    // The expected value has no milliseconds because the MYSQL literal drops them and the datetime
    // column stores none.
    EXPECT_EQ(rows.FieldByName("momento").AsDateTime(), QDateTime(kDate, QTime(9, 7, 3))) << raw;
    EXPECT_EQ(rows.FieldByName("datos").AsBytes(), bytes) << raw;
  }
  vd::data::TMemDataSet tables;
  // No schema may contain a table named pwned after the tricky texts were inserted.
  c.select("select count(*) as n from information_schema.tables where table_name = 'pwned'", tables);
  EXPECT_EQ(tables.FieldByName("n").AsInteger(), 0);
}
