/*
 * Builds the client's file locations from the program's directory, the user's generic data
 * location and one application setting.
 */
#include "ClientPaths.h"

#include <QCoreApplication>
#include <QDir>
#include <QSettings>
#include <QStandardPaths>

namespace vd::session {

QString ClientPaths::programDir() { return QCoreApplication::applicationDirPath(); }

QString ClientPaths::dataDir() {
  const QString dir =
      QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Norvik/Vendimar");
  // Run on every call, so callers can write into the directory without creating it.
  QDir().mkpath(dir);
  return dir;
}

QString ClientPaths::demoDataDir() { return dataDir() + QStringLiteral("/demo"); }

QString ClientPaths::demoSeedDir() { return programDir() + QStringLiteral("/demo"); }

QString ClientPaths::workspacesFile() {
  const QSettings settings(QStringLiteral("Vendimar"), QStringLiteral("Vendimar"));
  const QString configured = settings.value(QStringLiteral("Espacios/Archivo")).toString();
  // A missing or empty setting falls back to workspaces.xml beside the program.
  return configured.isEmpty() ? programDir() + QStringLiteral("/workspaces.xml") : configured;
}

}  // namespace vd::session
