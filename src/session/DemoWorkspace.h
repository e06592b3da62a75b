#pragma once

#include <QString>
#include <functional>

namespace vd::data {
class Connection;
}

namespace vd::session {

// Builds the demo workspace's databases from the seed files: the metadata (data
// source 1), the users (2) and the business database (5) with a few thousand
// generated customers, products and invoices.
class DemoWorkspace {
 public:
  explicit DemoWorkspace(QString seedDir) : seedDir_(std::move(seedDir)) {}

  // SQLite files in dataDir, created when the metadata file is missing. Answers
  // whether it created them.
  bool ensureSqlite(const QString& dataDir);
  // The customer demo (workspace DEMO_CLIENTE): the same databases in dataDir, created when
  // missing, with the seeds of demo/cliente/ and their generated rows on top: the billing
  // machines in the business database and the CRM database crm.db as data source 3, its
  // opportunities spread over the current year. Answers whether it created them.
  bool ensureSqliteCliente(const QString& dataDir);
  // The demo reached through a tunnel: the same databases in dataDir, created when missing,
  // whose data sources go through the tunnel that the workspace's own record names (its URL
  // and token), each to its database (metadatos, usuarios, negocio). The data sources are
  // pointed at that tunnel again at every call, so a tunnel moved to another port is
  // followed. Answers whether it created the files.
  bool ensureSqliteTunnel(const QString& dataDir, const QString& workspaceRecord);
  // Fresh databases <prefix>metadatos, <prefix>usuarios and <prefix>negocio on a
  // MariaDB server (existing ones are dropped first).
  void loadMariaDb(const QString& serverConnectString, const QString& prefix = QStringLiteral("vd_demo_"));

  static QString sqliteRecord(const QString& file, const QString& prefix);
  // The workspace's tunnel record with another database ("Nombre_base") and prefix.
  static QString tunnelRecord(const QString& workspaceRecord, const QString& database, const QString& prefix);
  static QString mariaDbRecord(const QString& serverConnectString, const QString& database, const QString& prefix);

  // Sizes of the generated business data.
  static constexpr int kClientes = 2000;
  static constexpr int kProductos = 300;
  static constexpr int kFacturas = 12000;

 private:
  void runSeed(vd::data::Connection& connection, const QString& file, const QString& dialect,
               const std::function<QString(int)>& record);
  void generateBusinessRows(vd::data::Connection& connection, const QString& dialect);
  bool buildSqlite(const QString& dataDir, const std::function<QString(int)>& record, bool cliente = false);
  QString seedDir_;
};

}  // namespace vd::session
