#pragma once

#include "data/Connection.h"

struct sqlite3;

namespace vd::data {

// SQLite (SQLCipher) files: "Database" names the file, "Encryption Key" unlocks it and
// "Force Create Database" lets a missing file be created. Encrypted files use 4096-byte
// cipher pages. The file stays open while the connection lives: every open of an
// encrypted file derives its key again, which costs more than most statements.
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

  static TFieldType fieldTypeOfDeclaration(const QString& declared, int& size);

 private:
  [[noreturn]] void fail(const QString& context);
  void open();
  sqlite3* db_ = nullptr;
  QString path_;
  QString key_;
  bool create_ = false;
};

}  // namespace vd::data
