/*
 * Maps connect strings to shared connections in at most ten slots, each stamped with a use
 * counter. acquire hands back a slot's connection, or makes a new one through create and evicts
 * the least recently used slot when all ten are taken.
 */
#include "ConnectionPool.h"

#include "ConnectString.h"
#include "EDatabaseError.h"
#include "mariadb/MariaDbConnection.h"
#include "sqlite/SqliteConnection.h"

namespace vd::data {

std::shared_ptr<Connection> ConnectionPool::create(const QString& connectString) {
  // Only the "Provider Name" entry chooses the back-end, after trimming and lower-casing, so "
  // MySQL " opens a MariaDB connection.
  const QString provider = ConnectString(connectString).value(QStringLiteral("Provider Name")).trimmed().toLower();
  if (provider == QLatin1String("mysql") || provider == QLatin1String("mariadb"))
    return std::make_shared<MariaDbConnection>(connectString);
  if (provider == QLatin1String("sqlite")) return std::make_shared<SqliteConnection>(connectString);
  // An unknown or missing provider raises EDatabaseError before any slot is changed.
  throw EDatabaseError(provider.isEmpty()
                           ? QStringLiteral("La cadena de conexión no indica el proveedor (Provider Name)")
                           : QStringLiteral("Proveedor no disponible: %1").arg(provider));
}

std::shared_ptr<Connection> ConnectionPool::acquire(const QString& connectString) {
  ++clock_;
  for (Slot& slot : slots_) {
    // Strings must match exactly, so the same entries written in another order or case take a slot
    // of their own.
    if (slot.connection->connectString() == connectString) {
      slot.lastUse = clock_;
      return slot.connection;
    }
  }
  auto connection = create(connectString);
  if (static_cast<int>(slots_.size()) < kSlots) {
    slots_.push_back({connection, clock_});
  } else {
    // With ten slots last used at 1 to 10, an eleventh string replaces the slot stamped 1. Callers
    // that still hold that connection keep it alive through their shared pointer.
    auto oldest = std::min_element(slots_.begin(), slots_.end(),
                                   [](const Slot& a, const Slot& b) { return a.lastUse < b.lastUse; });
    *oldest = {connection, clock_};
  }
  return connection;
}

}  // namespace vd::data
