#pragma once

#include "data/Connection.h"

struct st_mysql;

namespace vd::data {

// MySQL and MariaDB servers through MariaDB Connector/C. Keys: "Data Source" (or
// "Server"; a path starting with "/" is a socket), "Port", "User ID", "Password",
// "Database". The connection is opened for each operation and closed after it, except
// inside a transaction.
class MariaDbConnection : public Connection {
 public:
  explicit MariaDbConnection(const QString& connectString);
  ~MariaDbConnection() override;

  void select(const QString& sql, TMemDataSet& into) override;
  // Rows as the server sends them, without holding the result; the connection serves
  // nothing else until the reader is gone.
  std::unique_ptr<RowReader> read(const QString& sql) override;
  qint64 execute(const QString& sql, const QList<BoundParameter>& parameters = {}) override;
  void beginTransaction() override;
  void commit() override;
  void rollback() override;

 private:
  friend class MariaDbReader;
  st_mysql* acquire();
  void release();
  [[noreturn]] void fail(st_mysql* db);
  qint64 executePrepared(st_mysql* db, const QString& sql, const QList<BoundParameter>& parameters);
  st_mysql* db_ = nullptr;
  bool inTransaction_ = false;
  QString host_, socket_, user_, password_, database_;
  unsigned port_ = 3306;
};

}  // namespace vd::data
