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
  // Fresh databases <prefix>metadatos, <prefix>usuarios and <prefix>negocio on a
  // MariaDB server (existing ones are dropped first).
  void loadMariaDb(const QString& serverConnectString, const QString& prefix = QStringLiteral("vd_demo_"));

  static QString sqliteRecord(const QString& file, const QString& prefix);
  static QString mariaDbRecord(const QString& serverConnectString, const QString& database, const QString& prefix);

  // Sizes of the generated business data.
  static constexpr int kClientes = 2000;
  static constexpr int kProductos = 300;
  static constexpr int kFacturas = 12000;

 private:
  void runSeed(vd::data::Connection& connection, const QString& file, const QString& dialect,
               const std::function<QString(int)>& record);
  void generateBusinessRows(vd::data::Connection& connection, const QString& dialect);
  QString seedDir_;
};

}  // namespace vd::session
