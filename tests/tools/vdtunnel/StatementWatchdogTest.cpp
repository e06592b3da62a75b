// The statement time limit on a real SQLite connection: a running statement is interrupted
// (SqliteConnection::cancelarSentencia) and fails with EDatabaseError; the connection serves on.
#include "StatementWatchdog.h"
#include "data/EDatabaseError.h"
#include "data/RowReader.h"
#include "data/sqlite/SqliteConnection.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <chrono>
#include <thread>

using namespace std::chrono_literals;
using vd::data::EDatabaseError;
using vd::data::SqliteConnection;
using vd::tunnel::StatementWatchdog;

namespace {

// Counts toward 10^12, far longer than any limit used here, so only a cancel ends it.
const QString kSinFin = QStringLiteral(
    "with recursive n(i) as (select 1 union all select i + 1 from n where i < 1000000000000) select count(*) from n");

// Runs the statement; answers the message it failed with, or an empty text.
QString fallo(SqliteConnection& c, const QString& sql) {
  // Only EDatabaseError becomes a message; any other exception leaves the test.
  try {
    c.execute(sql);
  } catch (const EDatabaseError& e) {
    return e.message();
  }
  return {};
}

}  // namespace

TEST(StatementWatchdog, CancelsAStatementPastItsTimeAndOnlyThen) {
  QTemporaryDir dir;
  SqliteConnection c(QStringLiteral("Provider Name=sqlite;Force Create Database=True;Database=") +
                     dir.filePath(QStringLiteral("x.db")));
  c.execute(QStringLiteral("create table t (a)"));
  // cancelarSentencia answers whether a statement was running to cancel.
  EXPECT_FALSE(c.cancelarSentencia());  // nothing is running
  StatementWatchdog perro;
  {
    // The turn lives until the end of the block, so each block watches only its own statement.
    const auto turno = perro.vigilar(c, 300ms);
    const auto inicio = std::chrono::steady_clock::now();
    EXPECT_EQ(fallo(c, kSinFin), QStringLiteral("La sentencia fue cancelada"));
    // A loose bound that shows the cancel came soon after 300 ms rather than when the statement
    // finished.
    EXPECT_LT(std::chrono::steady_clock::now() - inicio, 3s);
    EXPECT_TRUE(turno->cancelada());
    // The statement was ended by its time limit, not by cancelarTodas.
    EXPECT_FALSE(turno->porDetencion());
  }
  {
    const auto turno = perro.vigilar(c, 5s);
    // A quick statement under a long limit ends normally, and its turn stays uncancelled.
    EXPECT_EQ(fallo(c, QStringLiteral("insert into t values (1)")), QString());
    EXPECT_FALSE(turno->cancelada());
  }
  // A reader's statement runs from its first row to its end.
  {
    const auto turno = perro.vigilar(c, 300ms);
    // read returns before the rows are computed, so the limit strikes inside next.
    const auto lector = c.read(kSinFin);
    EXPECT_THROW(lector->next(), EDatabaseError);
    EXPECT_TRUE(turno->cancelada());
  }
  // One changed row shows the connection still serves after three cancels.
  EXPECT_EQ(c.execute(QStringLiteral("insert into t values (2)")), 1);
}

TEST(StatementWatchdog, StoppingCancelsWhatRunsAndWhatStarts) {
  QTemporaryDir dir;
  SqliteConnection c(QStringLiteral("Provider Name=sqlite;Force Create Database=True;Database=") +
                     dir.filePath(QStringLiteral("x.db")));
  StatementWatchdog perro;
  QString mensaje;
  bool porDetencion = false;
  std::thread hilo([&] {
    // The 60 s limit means only cancelarTodas can end this statement within the test.
    const auto turno = perro.vigilar(c, 60s);
    mensaje = fallo(c, kSinFin);
    porDetencion = turno->porDetencion();
  });
  // Gives the thread time to start its statement before the stop.
  std::this_thread::sleep_for(200ms);
  perro.cancelarTodas();
  hilo.join();
  EXPECT_EQ(mensaje, QStringLiteral("La sentencia fue cancelada"));
  EXPECT_TRUE(porDetencion);
  // A turn opened after cancelarTodas is cancelled too, by the stop rather than by time.
  const auto turno = perro.vigilar(c, 60s);
  EXPECT_EQ(fallo(c, kSinFin), QStringLiteral("La sentencia fue cancelada"));
  EXPECT_TRUE(turno->porDetencion());
}

TEST(StatementWatchdog, AReaderCancelledBetweenRowsLeavesTheConnectionUsable) {
  // As a query that has read enough does: cancel, then drop the reader unread.
  QTemporaryDir dir;
  SqliteConnection c(QStringLiteral("Provider Name=sqlite;Force Create Database=True;Database=") +
                     dir.filePath(QStringLiteral("x.db")));
  {
    const auto lector = c.read(QStringLiteral(
        "with recursive n(i) as (select 1 union all select i + 1 from n where i < 1000000000000) select i from n"));
    ASSERT_TRUE(lector->next());
    // Answers true because the reader's statement is still open after its first row.
    EXPECT_TRUE(c.cancelarSentencia());
  }
  // The reader is gone, so nothing is running.
  EXPECT_FALSE(c.cancelarSentencia());
  EXPECT_EQ(fallo(c, QStringLiteral("create table t (a)")), QString());
  const auto lector = c.read(QStringLiteral("select count(*) from t"));
  ASSERT_TRUE(lector->next());
  // Zero rows shows the table was created after the cancel and that reads work again.
  EXPECT_EQ(lector->integer(0), 0);
}
