/*
 * Checks that SessionLanguage maps a language name to a number locale and a Qt translation file
 * name, with the empty name expected to give the Spanish results.
 */
#include "app/SessionLanguage.h"

#include <gtest/gtest.h>

using vd::app::SessionLanguage;

TEST(SessionLanguage, EachLanguageWritesNumbersItsWayAndHasQtsTranslation) {
  const struct {
    const char* idioma;
    const char* numero;
    const char* qt;
  } cases[] = {
      {"Español", "1.997", "qtbase_es"},
      {"English", "1,997", "qtbase_en"},
      {"Português", "1.997", "qtbase_pt_BR"},
      {"", "1.997", "qtbase_es"},  // the platform's own language when none is chosen
  };
  // 1997 is formatted to check the grouping separator: a dot for Spanish and Portuguese, a comma
  // for English.
  for (const auto& c : cases) {
    const QString idioma = QString::fromUtf8(c.idioma);
    EXPECT_EQ(SessionLanguage::locale(idioma).toString(1997), QLatin1String(c.numero)) << c.idioma;
    EXPECT_EQ(SessionLanguage::qtTranslation(idioma), QLatin1String(c.qt)) << c.idioma;
  }
}
