#pragma once

#include "data/Connection.h"

#include <QStringList>
#include <functional>
#include <mutex>

struct sqlite3;

namespace vd::data {

// SQLite (SQLCipher) files: "Database" names the file, "Encryption Key" unlocks it and
// "Force Create Database" lets a missing file be created. Encrypted files use 4096-byte
// cipher pages. The file stays open while the connection lives: every open of an
// encrypted file derives its key again, which costs more than most statements.
// One call runs one statement: a text that holds more than blanks, comments and ";" after
// its first statement is refused before anything runs. A read-only connection
// (setSoloLectura) opens the file with query_only set.
class SqliteConnection : public Connection {
 public:
  explicit SqliteConnection(const QString& connectString);
  ~SqliteConnection() override;

  void select(const QString& sql, TMemDataSet& into) override;
  qint64 execute(const QString& sql, const QList<BoundParameter>& parameters = {}) override;
  void beginTransaction() override;
  void commit() override;
  void rollback() override;

  sqlite3* handle();  // opens the file when needed
  // Closes the file (an open transaction is rolled back); the next statement opens it
  // again, so the file may be deleted and made anew in between.
  void close();

  // Rows as they come from the file, without holding the result.
  std::unique_ptr<RowReader> read(const QString& sql) override;

  // Appends the rows of a reader to a table with one prepared insert, inside the
  // caller's transaction: `columns` names columns of the reader, written to the table's
  // columns of the same names. Cells go in as the reader holds them, except that a
  // date-time text becomes a day number where the table declares the column REAL.
  // `progress` hears the rows written so far every 4096 rows and at the end. Answers the
  // rows written.
  qint64 insertRows(const QString& table, const QStringList& columns, RowReader& rows,
                    const std::function<void(qint64 done)>& progress = {});

  static TFieldType fieldTypeOfDeclaration(const QString& declared, int& size);

  // Interrupts the running statement (sqlite3_interrupt, safe from any thread; a reader's too,
  // and every other statement the connection runs at that moment); it then fails with
  // EDatabaseError "La sentencia fue cancelada".
  bool cancelarSentencia() override;

 private:
  friend class SqliteReader;
  // Counts a statement as running while it lives (a reader's from its preparation to its
  // end), so that cancelarSentencia knows whether there is one to interrupt.
  class Running {
   public:
    explicit Running(SqliteConnection& connection);
    ~Running();
    Running(const Running&) = delete;
    Running& operator=(const Running&) = delete;

   private:
    SqliteConnection& connection_;
  };

  [[noreturn]] void fail(const QString& context);
  void open();
  sqlite3* db_ = nullptr;
  QString path_;
  QString key_;
  bool create_ = false;
  // Held while the running count changes and while another thread interrupts, so the file
  // cannot be closed under the interrupt.
  std::mutex runningMutex_;
  int running_ = 0;
};

}  // namespace vd::data
