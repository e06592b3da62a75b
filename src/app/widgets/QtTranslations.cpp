/*
 * Keeps one QTranslator for Qt's own texts, installed on the application for the session language;
 * aplicar swaps it on a language change and the destructor removes it.
 */
#include "app/widgets/QtTranslations.h"

#include "app/SessionLanguage.h"

#include <QCoreApplication>
#include <QLibraryInfo>

namespace vd::app {

QtTranslations::~QtTranslations() {
  if (installed_) QCoreApplication::removeTranslator(&translator_);
}

bool QtTranslations::aplicar(const QString& idioma) {
  // Asking again for the current language reports the earlier outcome without reloading.
  if (idioma == idioma_) return installed_;
  idioma_ = idioma;
  if (installed_) QCoreApplication::removeTranslator(&translator_);
  installed_ =
      translator_.load(SessionLanguage::qtTranslation(idioma), QLibraryInfo::path(QLibraryInfo::TranslationsPath)) &&
      QCoreApplication::installTranslator(&translator_);
  return installed_;
}

}  // namespace vd::app
