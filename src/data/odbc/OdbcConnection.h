#pragma once

#include "data/Connection.h"

namespace vd::data {

// Any ODBC data source through unixODBC. The connection string is an ODBC one (see
// OleDbToOdbc for the stored OLE DB strings). The connection stays open for the life
// of the object, so session values such as the last identity survive between
// statements.
class OdbcConnection : public Connection {
 public:
  explicit OdbcConnection(const QString& odbcConnectString);
  ~OdbcConnection() override;

  void select(const QString& sql, TMemDataSet& into) override;
  qint64 execute(const QString& sql, const QList<BoundParameter>& parameters = {}) override;
  void beginTransaction() override;
  void commit() override;
  void rollback() override;

 private:
  void connect();
  void* env_ = nullptr;
  void* dbc_ = nullptr;
};

}  // namespace vd::data
