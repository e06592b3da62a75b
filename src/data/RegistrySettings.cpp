/*
 * Maps registry-style key paths onto QSettings groups and reads or writes string values through a
 * QSettings opened afresh for each call, either the user's native store or a given INI file.
 */
#include "data/RegistrySettings.h"

#include <QSettings>
#include <memory>

namespace vd::data {

namespace {

std::unique_ptr<QSettings> openSettings(const QString& file) {
  if (file.isEmpty()) return std::make_unique<QSettings>(QStringLiteral("Vendimar"), QStringLiteral("Vendimar"));
  return std::make_unique<QSettings>(file, QSettings::IniFormat);
}

QString settingsKey(const QString& key, const QString& name) {
  const QString group = RegistrySettings::groupFor(key);
  // A name directly under the root has no group and is stored bare.
  return group.isEmpty() ? name : group + QLatin1Char('/') + name;
}

}  // namespace

RegistrySettings::RegistrySettings(const QString& settingsFile) : FSettingsFile(settingsFile) {}

// Example: "\Software\vendimar\Acceso\" becomes "Acceso"; the root alone gives "", and a path
// outside the root keeps all its parts.
QString RegistrySettings::groupFor(const QString& key) {
  QString group = key;
  group.replace(QLatin1Char('\\'), QLatin1Char('/'));
  while (group.startsWith(QLatin1Char('/'))) group.remove(0, 1);
  // Registry keys compare without regard to case.
  const QString root = QStringLiteral("Software/Vendimar");
  if (group.compare(root, Qt::CaseInsensitive) == 0) return QString();
  if (group.startsWith(root + QLatin1Char('/'), Qt::CaseInsensitive)) group.remove(0, root.size() + 1);
  while (group.endsWith(QLatin1Char('/'))) group.chop(1);
  return group;
}

QString RegistrySettings::read(const QString& key, const QString& name) const {
  if (name.isEmpty()) return QString();
  const auto settings = openSettings(FSettingsFile);
  const QVariant value = settings->value(settingsKey(key, name));
  // A stored value of another type reads as empty, like a missing one.
  if (value.typeId() != QMetaType::QString) return QString();
  return value.toString();
}

void RegistrySettings::write(const QString& key, const QString& name, const QString& value) const {
  const auto settings = openSettings(FSettingsFile);
  settings->setValue(settingsKey(key, name), value);
  // sync() flushes the change at once.
  settings->sync();
}

}  // namespace vd::data
