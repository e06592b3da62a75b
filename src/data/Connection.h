#pragma once

#include "FieldType.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <memory>

namespace vd::data {

class RowReader;
class TMemDataSet;

// A value bound by name to a ":Name" parameter of a statement.
struct BoundParameter {
  QString name;
  QVariant value;
  TFieldType type = TFieldType::ftUnknown;
};

// One database connection of a back-end. Selects fill an in-memory dataset; the
// connection may be opened for each operation and closed after it.
class Connection {
 public:
  explicit Connection(QString connectString) : connectString_(std::move(connectString)) {}
  virtual ~Connection() = default;
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  const QString& connectString() const { return connectString_; }

  virtual void select(const QString& sql, TMemDataSet& into) = 0;
  // Reads a select row by row. This default holds the whole result first (see
  // DataSetReader); back-ends that can hand rows over as they come do so.
  virtual std::unique_ptr<RowReader> read(const QString& sql);
  // Runs a statement without a result; answers the rows it touched.
  virtual qint64 execute(const QString& sql, const QList<BoundParameter>& parameters = {}) = 0;
  qint64 lastInsertId() const { return lastInsertId_; }

  // A transaction keeps the connection open until it ends.
  virtual void beginTransaction() = 0;
  virtual void commit() = 0;
  virtual void rollback() = 0;

  // Seconds a statement may run; 0 leaves the back-end's own limit (none on ODBC, the
  // settings' time-outs on MariaDB). Not every back-end can honour it.
  void setTimeout(int seconds) { timeout_ = seconds; }
  int timeout() const { return timeout_; }
  // Lets the statements run while it is set wait for their result as long as they need
  // (the few that may run for hours); connecting and sending keep their time-outs.
  void setNoTimeout(bool on) { noTimeout_ = on; }
  bool noTimeout() const { return noTimeout_; }

  // May be called from any thread: stops the statement the connection is running, where
  // the back-end can; that statement then fails with EDatabaseError. Answers whether a
  // statement was running.
  virtual bool cancelarSentencia() { return false; }

  // Makes the sessions this connection opens refuse writes where the back-end can (SQLite:
  // query_only; MySQL/MariaDB: a read-only session transaction): a second guard for a caller
  // that sends reads only. Set it before the first statement.
  void setSoloLectura(bool on) { soloLectura_ = on; }
  bool soloLectura() const { return soloLectura_; }

 protected:
  QString connectString_;
  qint64 lastInsertId_ = 0;
  int timeout_ = 0;
  bool noTimeout_ = false;
  bool soloLectura_ = false;
};

}  // namespace vd::data
