#pragma once

#include <QLocale>
#include <QString>

namespace vd::app {

// The conventions of a session language ("Español", "English", "Português"): how numbers
// and dates are written, and which of Qt's own translations (buttons, file dialogs) goes
// with it. Any other language name is taken as Spanish, the platform's own language.
class SessionLanguage {
 public:
  static QLocale locale(const QString& idioma);
  // The base name of Qt's translation file ("qtbase_es").
  static QString qtTranslation(const QString& idioma);
};

}  // namespace vd::app
