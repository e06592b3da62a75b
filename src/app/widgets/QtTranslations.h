#pragma once

#include <QString>
#include <QTranslator>

namespace vd::app {

// Qt's own texts (the Yes and No of a question, the file dialog) in the session language.
class QtTranslations {
 public:
  ~QtTranslations();
  // Loads Qt's translation for the language once it changes; answers whether one is in place.
  bool aplicar(const QString& idioma);

 private:
  QString idioma_;
  QTranslator translator_;
  bool installed_ = false;
};

}  // namespace vd::app
