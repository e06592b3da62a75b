#pragma once

#include "data/Connection.h"

#include <QElapsedTimer>
#include <mutex>

struct st_mysql;

namespace vd::data {

// MySQL and MariaDB servers through MariaDB Connector/C. Keys: "Data Source" (or
// "Server"; a path starting with "/" is a socket), "Port", "User ID", "Password",
// "Database". The connection is opened for each operation and closed after it, except
// inside a transaction.
//
// One call runs one statement: the connection is opened without multi-statements (a CALL
// may still answer several results), and with NO_BACKSLASH_ESCAPES added to the server's
// sql_mode, so doubling its quotes is all a text value needs (dialect::escapeText).
//
// A server that stops answering does not hang the client: connecting, waiting for a
// result and sending a statement have time-outs (the settings below), and a time-out
// raises EDatabaseError naming it. setTimeout(n > 0) puts n in place of the read and write
// time-outs; setNoTimeout lifts the read time-out. Inside a transaction the statements
// keep the time-outs the transaction's connection was opened with.
class MariaDbConnection : public Connection {
 public:
  // Seconds; 0 is no limit.
  struct Tiempos {
    int conexion = 10;
    int lectura = 300;
    int escritura = 300;
  };
  // "MariaDB/TiempoConexion", "MariaDB/TiempoLectura" and "MariaDB/TiempoEscritura" of the
  // client's settings; a missing or negative value keeps the default.
  static Tiempos tiemposConfigurados();

  explicit MariaDbConnection(const QString& connectString);
  MariaDbConnection(const QString& connectString, const Tiempos& tiempos);
  ~MariaDbConnection() override;

  void select(const QString& sql, TMemDataSet& into) override;
  // Rows as the server sends them, without holding the result; the connection serves
  // nothing else until the reader is gone.
  std::unique_ptr<RowReader> read(const QString& sql) override;
  qint64 execute(const QString& sql, const QList<BoundParameter>& parameters = {}) override;
  void beginTransaction() override;
  void commit() override;
  void rollback() override;

  // Sends KILL QUERY for the running statement over a second, short-lived connection with
  // the same parameters; the statement then fails with "La sentencia fue cancelada". Raises
  // EDatabaseError when the server cannot be asked.
  bool cancelarSentencia() override;
  // Whether a statement is running now; may be asked from any thread.
  bool sentenciaEnCurso() const;

  const Tiempos& tiempos() const { return tiempos_; }

 private:
  friend class MariaDbReader;
  st_mysql* acquire();
  void release();
  [[noreturn]] void fail(st_mysql* db);
  qint64 executePrepared(st_mysql* db, const QString& sql, const QList<BoundParameter>& parameters);
  // The running statement, for cancelarSentencia and for the message of its failure.
  void beginStatement(st_mysql* db);
  void endStatement();
  QString failureMessage(unsigned code, const QString& serverMessage) const;

  st_mysql* db_ = nullptr;
  bool inTransaction_ = false;
  QString host_, socket_, user_, password_, database_;
  unsigned port_ = 3306;
  Tiempos tiempos_;
  int readTimeout_ = 0, writeTimeout_ = 0;  // those of the open handle
  QElapsedTimer statementTimer_;

  mutable std::mutex statementMutex_;
  unsigned long runningThread_ = 0;  // the server's id of the connection running a statement
  bool cancelRequested_ = false;
};

}  // namespace vd::data
