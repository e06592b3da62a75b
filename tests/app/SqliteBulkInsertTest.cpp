/*
 * Tests SqliteConnection::insertRows, which copies rows from a reader into a named table and
 * returns how many it wrote; the caller opens and commits the transaction around the call. Each
 * test makes an encrypted database in its own temporary folder and fills a source, either an
 * in-memory TMemDataSet wrapped in a DataSetReader or the reader another connection's read
 * returns. It calls insertRows with the destination columns to fill, then reads the table back
 * through select, using typeof to see the storage class SQLite gave each value. checkReaderCopy
 * runs the same copy from a SQLite source and from a MariaDB source.
 */
#include "data/DataSetReader.h"
#include "data/EDatabaseError.h"
#include "data/OleDate.h"
#include "data/TMemDataSet.h"
#include "data/mariadb/MariaDbConnection.h"
#include "data/sqlite/SqliteConnection.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QTemporaryDir>

using namespace vd::data;

namespace {

// Every database here is opened with an encryption key; Force Create Database lets the connection
// create the file, which the empty temporary folders need.
QString connectString(const QString& file, const QString& key = QStringLiteral("clave")) {
  return QStringLiteral("Provider Name=sqlite;Database=%1;Encryption Key=%2;Force Create Database=True").arg(file, key);
}

}  // namespace

TEST(SqliteBulkInsert, WritesEveryStorageAsTheTableDeclaresIt) {
  QTemporaryDir dir;
  SqliteConnection c(connectString(dir.filePath(QStringLiteral("t.db"))));
  // Fecha and FechaTexto both receive ftDateTime values but are declared REAL and TEXT, so
  // together they show whether the writer follows the declared type; Solo_destino is never filled
  // and stays null.
  c.execute(
      QStringLiteral("create table destino (Entero INTEGER, Real REAL, Texto TEXT(50), Bytes BLOB, "
                     "Fecha REAL, FechaTexto TEXT, Solo_destino INTEGER)"));
  TMemDataSet rows;
  rows.AddField(QStringLiteral("entero"), TFieldType::ftLargeint);  // names match without regard to case
  rows.AddField(QStringLiteral("Real"), TFieldType::ftFloat);
  rows.AddField(QStringLiteral("Texto"), TFieldType::ftMemo);
  rows.AddField(QStringLiteral("Bytes"), TFieldType::ftBlob);
  rows.AddField(QStringLiteral("Fecha"), TFieldType::ftDateTime);
  rows.AddField(QStringLiteral("FechaTexto"), TFieldType::ftDateTime);
  // Solo_origen is left out of the insertRows column list, so its values must not reach the table.
  rows.AddField(QStringLiteral("Solo_origen"), TFieldType::ftInteger);
  rows.Open();
  // The bytes include a zero byte and a high byte, so a blob cut at the first zero or passed
  // through a text conversion would fail the comparison further down.
  const QByteArray binary("a\0b\xff", 4);
  const QDateTime noon(QDate(2024, 1, 15), QTime(12, 0));
  const QDateTime before(QDate(1899, 12, 29), QTime(6, 0));
  // Row 1 holds a value in every column, row 2 only nulls, row 3 a date before 1899-12-30.
  rows.Column(0).appendInt(-7);
  rows.Column(1).appendReal(1.25);
  rows.Column(2).appendText("Año 'O''Ryan' \"x\"");
  rows.Column(3).appendBytes(std::string_view(binary.constData(), size_t(binary.size())));
  rows.Column(4).appendDateTimeMs(dateTimeToMs(noon));
  rows.Column(5).appendDateTimeMs(dateTimeToMs(noon));
  // Columns are filled one at a time, so each column's appends must follow row order. Column 4
  // receives noon, then a null for row 2, then the early date for row 3, which is why the next
  // loop skips it and the line after it adds the date.
  for (int col : {0, 1, 2, 3, 4, 5}) rows.Column(col).appendNull();
  for (int col : {0, 1, 2, 3, 5}) rows.Column(col).appendNull();
  rows.Column(4).appendDateTimeMs(dateTimeToMs(before));
  // Column 6 gets 1, 2 and 3, so every row holds a value in the one column the insert leaves out.
  for (int i = 1; i <= 3; ++i) rows.Column(6).appendInt(i);
  rows.EndLoad();
  // Three rows means every column received exactly three appends; a column one short or long would
  // show here rather than as a wrong insert.
  ASSERT_EQ(rows.RecordCount(), 3);

  // The count of 3 includes the row that is null in every copied column.
  c.beginTransaction();
  DataSetReader reader(rows);
  EXPECT_EQ(
      c.insertRows(QStringLiteral("destino"), {"entero", "Real", "Texto", "Bytes", "Fecha", "FechaTexto"}, reader), 3);
  c.commit();

  TMemDataSet back;
  // typeof reports the storage class SQLite chose for each value, and ordering by rowid returns
  // the rows in the order they were inserted.
  c.select(
      QStringLiteral("select typeof(Entero) as te, Entero, Real, Texto, Bytes, Fecha, FechaTexto, typeof(Fecha) as tf, "
                     "typeof(Texto) as tt from destino order by rowid"),
      back);
  ASSERT_EQ(back.RecordCount(), 3);
  EXPECT_EQ(back.FieldByName(QStringLiteral("te")).AsString(), QStringLiteral("integer"));
  EXPECT_EQ(back.FieldByName(QStringLiteral("Entero")).AsLargeInt(), -7);
  EXPECT_EQ(back.FieldByName(QStringLiteral("Real")).AsFloat(), 1.25);
  // Single quotes, doubled quotes, double quotes and a non-ASCII letter must all arrive unchanged.
  EXPECT_EQ(back.FieldByName(QStringLiteral("Texto")).AsString(), QStringLiteral("Año 'O''Ryan' \"x\""));
  EXPECT_EQ(back.FieldByName(QStringLiteral("tt")).AsString(), QStringLiteral("text"));
  EXPECT_EQ(back.FieldByName(QStringLiteral("Bytes")).AsBytes(), binary);
  EXPECT_EQ(back.FieldByName(QStringLiteral("tf")).AsString(), QStringLiteral("real"));
  // The REAL column holds the number toOleDate gives for the moment, while the TEXT column holds
  // the same moment written as yyyy-MM-dd hh:mm:ss.
  EXPECT_DOUBLE_EQ(back.FieldByName(QStringLiteral("Fecha")).AsFloat(), toOleDate(noon));
  EXPECT_EQ(back.FieldByName(QStringLiteral("FechaTexto")).AsString(), QStringLiteral("2024-01-15 12:00:00"));
  back.Next();
  // A null in the source must stay null in every storage class, not turn into 0, an empty string
  // or an empty blob.
  for (const char* name : {"Entero", "Real", "Texto", "Bytes", "Fecha", "FechaTexto"})
    EXPECT_TRUE(back.FieldByName(QLatin1String(name)).IsNull()) << name;
  back.Next();
  // For the early date both directions are checked: the stored number equals toOleDate's result,
  // and fromOleDate turns it back into the same moment.
  EXPECT_DOUBLE_EQ(back.FieldByName(QStringLiteral("Fecha")).AsFloat(), toOleDate(before));
  EXPECT_EQ(fromOleDate(back.FieldByName(QStringLiteral("Fecha")).AsFloat()), before);
}

TEST(SqliteBulkInsert, ReportsProgressAndFailsOnAnUnknownColumn) {
  QTemporaryDir dir;
  SqliteConnection c(connectString(dir.filePath(QStringLiteral("t.db"))));
  c.execute(QStringLiteral("create table t (Id INTEGER)"));
  TMemDataSet rows;
  rows.AddField(QStringLiteral("Id"), TFieldType::ftInteger);
  rows.Open();
  // 10000 rows span more than two progress steps. The expected calls 4096, 8192 and 10000 mean the
  // callback receives the running total after each full step and once more after the final partial
  // one.
  for (int i = 0; i < 10000; ++i) rows.Column(0).appendInt(i);
  rows.EndLoad();
  QList<qint64> heard;
  c.beginTransaction();
  DataSetReader reader(rows);
  c.insertRows(QStringLiteral("t"), {"Id"}, reader, [&heard](qint64 done) { heard << done; });
  c.commit();
  EXPECT_EQ(heard, (QList<qint64>{4096, 8192, 10000}));
  TMemDataSet sum;
  c.select(QStringLiteral("select count(*) as n, sum(Id) as s from t"), sum);
  EXPECT_EQ(sum.FieldByName(QStringLiteral("n")).AsLargeInt(), 10000);
  // The sum of 0 to 9999 is 9999 × 10000 / 2 = 49,995,000, so a dropped or repeated batch would
  // change it.
  EXPECT_EQ(sum.FieldByName(QStringLiteral("s")).AsLargeInt(), 9999LL * 10000 / 2);

  // A fresh reader is used, so the failures below cannot come from the first reader already
  // standing at its end.
  DataSetReader again(rows);
  // A column the destination table lacks and a table that does not exist must both raise
  // EDatabaseError.
  EXPECT_THROW(c.insertRows(QStringLiteral("t"), {"Nada"}, again), EDatabaseError);
  EXPECT_THROW(c.insertRows(QStringLiteral("no_existe"), {"Id"}, again), EDatabaseError);
}

TEST(SqliteBulkInsert, CloseLetsTheFileBeReplaced) {
  QTemporaryDir dir;
  const QString file = dir.filePath(QStringLiteral("t.db"));
  SqliteConnection c(connectString(file));
  c.execute(QStringLiteral("create table vieja (Id INTEGER)"));
  // close must release the file for QFile::remove to succeed; the select afterwards opens the
  // connection again on the same path.
  c.close();
  ASSERT_TRUE(QFile::remove(file));
  TMemDataSet tables;
  c.select(QStringLiteral("select count(*) as n from sqlite_master"), tables);  // opens a new, empty file
  EXPECT_EQ(tables.FieldByName(QStringLiteral("n")).AsLargeInt(), 0);
  // Force Create Database in the connection string is what lets the reopened connection create the
  // file again.
  EXPECT_TRUE(QFile::exists(file));
}

namespace {

// Copies a small table of every kind of column from a back-end into an encrypted file
// through the back-end's reader, and checks what arrived.
void checkReaderCopy(Connection& source, bool mysql) {
  // MariaDB gets decimal(10,2) and longblob where SQLite gets real and blob. The destination
  // declares REAL and BLOB either way, so both sources must arrive as the same storage classes.
  source.execute(QStringLiteral("create table origen (Id int, Nombre varchar(20), Monto %1, Fecha datetime, Datos %2, "
                                "Nada int, Sobra int)")
                     .arg(mysql ? QStringLiteral("decimal(10,2)") : QStringLiteral("real"),
                          mysql ? QStringLiteral("longblob") : QStringLiteral("blob")));
  // Row 2 leaves everything except Id and Sobra null. Nada is null in both rows, and Sobra has no
  // destination column to go to.
  source.execute(
      QStringLiteral("insert into origen values (1, 'Ñuñoa', 12.5, '2024-01-15 12:00:00', X'00FF41', null, 7), "
                     "(2, null, null, null, null, null, 8)"));
  QTemporaryDir dir;
  SqliteConnection cache(connectString(dir.filePath(QStringLiteral("c.db"))));
  cache.execute(QStringLiteral(
      "create table destino (Id INTEGER, Nombre TEXT(20), Monto REAL, Fecha REAL, Datos BLOB, Nada INTEGER)"));
  // The reader exposes all seven source columns including Sobra; insertRows copies only the six
  // named ones, matched by name.
  auto reader = source.read(QStringLiteral("select * from origen order by Id"));
  ASSERT_EQ(reader->columnCount(), 7);
  EXPECT_EQ(reader->columnName(1), QStringLiteral("Nombre"));
  cache.beginTransaction();
  EXPECT_EQ(cache.insertRows(QStringLiteral("destino"), {"Id", "Nombre", "Monto", "Fecha", "Datos", "Nada"}, *reader),
            2);
  cache.commit();
  // After insertRows has drained the reader, a further next must still return false.
  EXPECT_FALSE(reader->next()) << "a finished reader stays finished";
  // The reader is ended here, before the failing read and the select below use the source
  // connection again.
  reader.reset();

  TMemDataSet back;
  cache.select(QStringLiteral("select Id, Nombre, Monto, Fecha, Datos, typeof(Id) as ti, typeof(Monto) as tm, "
                              "typeof(Fecha) as tf, typeof(Datos) as td, typeof(Nada) as tn from destino order by Id"),
               back);
  ASSERT_EQ(back.RecordCount(), 2);
  EXPECT_EQ(back.FieldByName(QStringLiteral("ti")).AsString(), QStringLiteral("integer"));
  EXPECT_EQ(back.FieldByName(QStringLiteral("Nombre")).AsString(), QStringLiteral("Ñuñoa"));
  EXPECT_EQ(back.FieldByName(QStringLiteral("tm")).AsString(), QStringLiteral("real"));
  EXPECT_DOUBLE_EQ(back.FieldByName(QStringLiteral("Monto")).AsFloat(), 12.5);
  EXPECT_EQ(back.FieldByName(QStringLiteral("tf")).AsString(), QStringLiteral("real"));
  // The source's datetime text must become a REAL holding the number toOleDate gives for the same
  // moment.
  EXPECT_DOUBLE_EQ(back.FieldByName(QStringLiteral("Fecha")).AsFloat(),
                   toOleDate(QDateTime(QDate(2024, 1, 15), QTime(12, 0))));
  EXPECT_EQ(back.FieldByName(QStringLiteral("td")).AsString(), QStringLiteral("blob"));
  EXPECT_EQ(back.FieldByName(QStringLiteral("Datos")).AsBytes(), QByteArray("\x00\xff\x41", 3));
  // Nada, null in the source, stays null: typeof reports null rather than integer.
  EXPECT_EQ(back.FieldByName(QStringLiteral("tn")).AsString(), QStringLiteral("null"));
  back.Next();
  // In row 2 the null amount, date, blob and Nada all arrive as nulls whatever their declared
  // type.
  for (const char* name : {"tm", "tf", "td", "tn"})
    EXPECT_EQ(back.FieldByName(QLatin1String(name)).AsString(), QStringLiteral("null"));

  // A read on a missing table throws at once, and the source must remain usable afterwards.
  EXPECT_THROW(source.read(QStringLiteral("select * from no_existe")), EDatabaseError);
  // The connection serves again once the reader is gone.
  TMemDataSet n;
  source.select(QStringLiteral("select count(*) as n from origen"), n);
  EXPECT_EQ(n.FieldByName(QStringLiteral("n")).AsInteger(), 2);
}

}  // namespace

TEST(SqliteBulkInsert, CopiesWhatASqliteReaderHandsOver) {
  QTemporaryDir dir;
  SqliteConnection source(QStringLiteral("Provider Name=sqlite;Force Create Database=True;Database=") +
                          dir.filePath(QStringLiteral("origen.db")));
  checkReaderCopy(source, false);
}

TEST(SqliteBulkInsert, CopiesWhatAMariaDbReaderHandsOver) {
  VD_REQUIRE_MARIADB();
  const QString database = vd::test::createMariaDbDatabase(QStringLiteral("h4lector"));
  {
    MariaDbConnection source(vd::test::mariaDbConnectString(database));
    checkReaderCopy(source, true);
  }
  // The connection was destroyed when its block ended, so the database is dropped with no session
  // left open on it.
  vd::test::dropMariaDbDatabase(database);
}
