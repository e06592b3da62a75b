#pragma once

#include <QString>

namespace vd::data {

// The client's stored settings under registry-style key paths ("Software\Vendimar\Acceso"),
// kept with QSettings for organisation and application "Vendimar".
class RegistrySettings {
 public:
  // An empty file name uses the user's settings; tests give an INI file of their own.
  explicit RegistrySettings(const QString& settingsFile = QString());

  // The string value of a name under a key; "" when the key, the value or a string is
  // missing.
  QString read(const QString& key, const QString& name) const;
  // Writes the value as a string, creating the key when needed.
  void write(const QString& key, const QString& name, const QString& value) const;

  // The settings group of a key path: "Software\Vendimar\" dropped, "\" become "/".
  static QString groupFor(const QString& key);

 private:
  QString FSettingsFile;
};

}  // namespace vd::data
