/*
 * Maps a session language name to a Qt locale and to the base name of Qt's translation file. It
 * matches "English" and "Português" exactly, and every other name falls to Spanish (Chile), the
 * empty name included.
 */
#include "app/SessionLanguage.h"

namespace vd::app {

QLocale SessionLanguage::locale(const QString& idioma) {
  if (idioma == QLatin1String("English")) return QLocale(QLocale::English, QLocale::UnitedStates);
  if (idioma == QStringLiteral("Português")) return QLocale(QLocale::Portuguese, QLocale::Brazil);
  return QLocale(QLocale::Spanish, QLocale::Chile);
}

QString SessionLanguage::qtTranslation(const QString& idioma) {
  if (idioma == QLatin1String("English")) return QStringLiteral("qtbase_en");
  if (idioma == QStringLiteral("Português")) return QStringLiteral("qtbase_pt_BR");
  return QStringLiteral("qtbase_es");
}

}  // namespace vd::app
