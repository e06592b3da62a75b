/*
 * Tests for the pipe-separated language table and for InterfaceTexts, which turns a chosen
 * language into the texts, month names and phrases of the interface. Each LanguageTable test
 * builds a table from a file or from text, calls SetIdioma and then ObtenerTexto, and compares the
 * answer. The shipped resource file is checked for coverage of the ribbon and the grids, for
 * duplicate rows and for Portuguese rows wherever English ones exist. The InterfaceTexts tests
 * chain calls to aplicarIdioma or TraducirInterfaz, whose effects add up, so the order of the
 * calls decides each expected value.
 */
#include "app/InterfaceTexts.h"
#include "app/LanguageTable.h"
#include "app/RibbonLayout.h"
#include "session/LoginRules.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QPair>
#include <QSet>
#include <QStringList>
#include <QTemporaryDir>

using vd::app::InterfaceTexts;
using vd::app::LanguageTable;

// The written file mixes ordinary rows with edge rows: a key given twice, a text holding the
// separator, a line with no separator, a row with no text, an over-long language name and an
// over-long text.
TEST(LanguageTable, LooksUpOneExactEntry) {
  QTemporaryDir dir;
  QFile file(dir.filePath(QStringLiteral("idiomas.csv")));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  // The language of the ninth row becomes 25 'L' characters and the last row's text becomes 300
  // 't' characters, which the table cuts to 20 and 255 characters.
  file.write(QStringLiteral("Idioma|Id_componente|Texto\r\n"
                            "English|FrmVendimarPrincipal.tabInicio|Home\r\n"
                            "English|Doble.clave|Uno\r\n"
                            "English|Doble.clave|Dos\r\n"
                            "English|Con.barras|a|b||c\r\n"
                            "Português|FrmVendimarPrincipal.tabInicio|Início\r\n"
                            "sin separadores\r\n"
                            "English|Sin.texto\r\n"
                            "%1|Largo|x\r\n"
                            "English|Largo.texto|%2")
                 .arg(QString(25, QLatin1Char('L')), QString(300, QLatin1Char('t')))
                 .toUtf8());
  file.close();

  LanguageTable table(file.fileName());
  ASSERT_TRUE(table.cargada()) << table.error().toStdString();
  // All nine data lines become entries, including the line without separators and the row without
  // a text.
  EXPECT_EQ(table.entradas().size(), 9);  // the heading is skipped, the last line needs no line end
  // An empty expected text means the look-up gives no answer.
  const struct {
    const char* language;
    const char* key;
    QString text;
  } cases[] = {
      {"English", "FrmVendimarPrincipal.tabInicio", QStringLiteral("Home")},
      {"Português", "FrmVendimarPrincipal.tabInicio", QStringLiteral("Início")},
      {"english", "FrmVendimarPrincipal.tabInicio", QString()},  // letter case counts
      {"English", "frmvendimarprincipal.tabinicio", QString()},
      {"English", "Doble.clave", QString()},  // two entries: none
      {"English", "Con.barras", QStringLiteral("a|b||c")},
      {"English", "Sin.texto", QString()},
      {"", "", QString()},
      {"Español", "FrmVendimarPrincipal.tabInicio", QString()},
      {"LLLLLLLLLLLLLLLLLLLL", "Largo", QStringLiteral("x")},  // cut to 20 characters
      {"English", "Largo.texto", QString(255, QLatin1Char('t'))},
  };
  // The language is set again before every look-up because ObtenerTexto answers only for the
  // language set last.
  for (const auto& c : cases) {
    table.SetIdioma(QString::fromUtf8(c.language));
    EXPECT_EQ(table.ObtenerTexto(QString::fromUtf8(c.key)), c.text) << c.language << " " << c.key;
  }
  // leerLinea is static, so a single line can be parsed without a table; with no separator the
  // text comes out empty.
  EXPECT_EQ(LanguageTable::leerLinea(QStringLiteral("sin separadores")).texto, QString());

  // A missing file leaves the table unloaded with a non-empty error, and look-ups still just
  // return empty texts.
  LanguageTable missing(dir.filePath(QStringLiteral("no-existe.csv")));
  EXPECT_FALSE(missing.cargada());
  EXPECT_FALSE(missing.error().isEmpty());
  EXPECT_TRUE(missing.ObtenerTexto(QStringLiteral("Grilla.SinDatos")).isEmpty());
}

// Every ribbon item with a caption must have a non-empty translation in English and in Portuguese,
// and the two grid hints must exist in all three languages.
TEST(LanguageTable, ShippedFileTranslatesTheRibbonAndTheGrids) {
  LanguageTable table(QStringLiteral(VD_SOURCE_DIR "/resources/idiomas.csv"));
  ASSERT_TRUE(table.cargada()) << table.error().toStdString();
  const vd::app::RibbonLayout ribbon;
  for (const char* language : {"English", "Português"}) {
    table.SetIdioma(QString::fromUtf8(language));
    for (const auto& item : ribbon.items()) {
      // An item without a caption shows no text, so it needs no translation.
      if (item.caption.isEmpty()) continue;
      EXPECT_FALSE(table.ObtenerTexto(vd::app::RibbonLayout::translationKey(item.id)).isEmpty())
          << language << ": " << item.id.toStdString();
    }
  }
  for (const char* language : {"Español", "English", "Português"}) {
    table.SetIdioma(QString::fromUtf8(language));
    for (const char* key : {"Grilla.Agrupacion", "Grilla.SinDatos"})
      EXPECT_FALSE(table.ObtenerTexto(QLatin1String(key)).isEmpty()) << language << ": " << key;
  }
  // A row with an empty text would give the same answer as a missing key.
  for (const auto& entry : table.entradas()) EXPECT_FALSE(entry.texto.isEmpty()) << entry.idComponente.toStdString();
}

TEST(LanguageTable, ShippedFileHasOneRowPerKeyAndPortugueseWhereverEnglish) {
  // A second row for the same language and key would make the look-up answer nothing, and
  // a language name spelt differently from the login list would never be asked for.
  LanguageTable table(QStringLiteral(VD_SOURCE_DIR "/resources/idiomas.csv"));
  ASSERT_TRUE(table.cargada()) << table.error().toStdString();
  // The language names allowed in the file are the ones the login offers, spelt exactly the same
  // way.
  const QStringList languages = vd::session::LoginRules::idiomas();
  // Pairs of language and key already seen; a pair met a second time is a duplicate row.
  QSet<QPair<QString, QString>> seen;
  QSet<QString> portuguese;
  for (const auto& entry : table.entradas()) {
    EXPECT_TRUE(languages.contains(entry.idioma))
        << entry.idioma.toStdString() << " " << entry.idComponente.toStdString();
    EXPECT_FALSE(seen.contains({entry.idioma, entry.idComponente}))
        << "twice: " << entry.idioma.toStdString() << " " << entry.idComponente.toStdString();
    seen.insert({entry.idioma, entry.idComponente});
    if (entry.idioma == QStringLiteral("Português")) portuguese.insert(entry.idComponente);
  }
  // A second pass runs after all Portuguese keys have been collected, so the order of the rows in
  // the file does not matter.
  for (const auto& entry : table.entradas()) {
    if (entry.idioma != QLatin1String("English")) continue;
    EXPECT_TRUE(portuguese.contains(entry.idComponente)) << "no Portuguese row: " << entry.idComponente.toStdString();
  }
}

// A new InterfaceTexts starts with the built-in Spanish texts. Each aplicarIdioma replaces only
// the texts that language defines and keeps everything set before.
TEST(InterfaceTexts, EachLanguageSetsItsOwnTextsAndKeepsTheRest) {
  InterfaceTexts texts;
  using T = InterfaceTexts::Texto;
  EXPECT_EQ(texts.meses().first(), QStringLiteral("Enero"));
  // Taken before any language is applied; English does not define this text, so it must stay the
  // same.
  const QString own = texts.texto(T::OrdenarAscendente);

  texts.aplicarIdioma(QStringLiteral("English"));
  EXPECT_EQ(texts.texto(T::OrdenarAscendente), own);
  EXPECT_EQ(texts.etiquetaFiltro(), QStringLiteral("Filter"));
  EXPECT_EQ(texts.meses().last(), QStringLiteral("Dicember"));

  // Spanish defines the grid texts, so after this call they carry through later languages that
  // leave them alone.
  texts.aplicarIdioma(QStringLiteral("Español"));
  EXPECT_EQ(texts.texto(T::OrdenarAscendente), QStringLiteral("Ordenar Ascendente"));
  EXPECT_EQ(texts.texto(T::FechaNoValida), QStringLiteral("Fecha no válida"));
  EXPECT_EQ(texts.meses()[8], QStringLiteral("Septiembre"));

  texts.aplicarIdioma(QStringLiteral("English"));  // the Spanish grid texts stay
  EXPECT_EQ(texts.texto(T::TotalGeneral), QStringLiteral("Total General"));
  EXPECT_EQ(texts.meses()[0], QStringLiteral("January"));

  // Portuguese sets the group area text, the months and the calendar months, but not Limpiar,
  // which keeps the Spanish text set earlier.
  texts.aplicarIdioma(QStringLiteral("Português"));
  EXPECT_EQ(texts.texto(T::AreaAgrupamiento), QStringLiteral("Remova o grupo"));
  EXPECT_EQ(texts.texto(T::Limpiar), QStringLiteral("Limpiar"));
  EXPECT_EQ(texts.mesesCalendario()[4], QStringLiteral("Maio"));
  EXPECT_EQ(texts.meses()[2], QStringLiteral("Março"));

  texts.aplicarIdioma(QStringLiteral("Deutsch"));  // unknown: nothing changes
  // Still the Portuguese months, because the unknown language changed nothing.
  EXPECT_EQ(texts.meses()[0], QStringLiteral("Janeiro"));
  EXPECT_EQ(texts.texto(T::Hoy), QStringLiteral("Hoje"));

  // The month columns of the budget expense sheet are headed by the first three letters.
  auto header = [&texts](int month) { return texts.meses()[month - 1].left(3).toUpper(); };
  // header takes a month from 1 to 12 and reads meses(), not mesesCalendario(), so in Portuguese
  // the fifth heading does not come from "Maio".
  texts.aplicarIdioma(QStringLiteral("English"));
  EXPECT_EQ(header(1), QStringLiteral("JAN"));
  EXPECT_EQ(header(12), QStringLiteral("DIC"));
  texts.aplicarIdioma(QStringLiteral("Português"));
  EXPECT_EQ(header(5), QStringLiteral("POD"));
  EXPECT_EQ(header(3), QStringLiteral("MAR"));
}

// TraducirInterfaz applies the table's current language, so the English months appear too, and it
// takes both grid hints from the table even when the table has no entry for them.
TEST(InterfaceTexts, GridHintsComeFromTheLanguageTableEvenWhenEmpty) {
  InterfaceTexts texts;
  // fromText parses text in memory in the same format, heading row first; here the lines end in a
  // bare line feed.
  LanguageTable table = LanguageTable::fromText(QStringLiteral(
      "Idioma|Id_componente|Texto\nEnglish|Grilla.Agrupacion|Drag here\nEnglish|Grilla.SinDatos|Nothing\n"));
  table.SetIdioma(QStringLiteral("English"));
  texts.TraducirInterfaz(table);
  EXPECT_EQ(texts.textoAgrupacion(), QStringLiteral("Drag here"));
  EXPECT_EQ(texts.textoSinDatos(), QStringLiteral("Nothing"));
  EXPECT_EQ(texts.meses()[0], QStringLiteral("January"));

  // A default table has no entries, so both hints are cleared rather than kept from the previous
  // call.
  texts.TraducirInterfaz(LanguageTable());  // no file: both become empty
  EXPECT_TRUE(texts.textoAgrupacion().isEmpty());
  EXPECT_TRUE(texts.textoSinDatos().isEmpty());
}

// Phrases work without a session through the static call with a null pointer, and otherwise follow
// the language of the last TraducirInterfaz.
TEST(InterfaceTexts, ClientPhrasesFollowTheSessionLanguageAndTheTableOverridesThem) {
  using F = InterfaceTexts::Frase;
  EXPECT_EQ(InterfaceTexts::frase(nullptr, F::Filtrar), QStringLiteral("Filtrar…"));  // outside a session
  InterfaceTexts texts;
  // The Filas phrase holds a %1 placeholder for the row count.
  EXPECT_EQ(texts.frase(F::Filas).arg(3), QStringLiteral("3 filas"));

  LanguageTable table = LanguageTable::fromText(
      QStringLiteral("Idioma|Id_componente|Texto\nEnglish|Cliente.Filtrar|Filter rows…\nPortuguês|Cliente.Filas|%1 "
                     "registros\n"));
  table.SetIdioma(QStringLiteral("English"));
  texts.TraducirInterfaz(table);
  // A table row under the phrase's key wins over the built-in phrase for that language.
  EXPECT_EQ(texts.frase(F::Filtrar), QStringLiteral("Filter rows…"));  // the table's entry
  EXPECT_EQ(texts.frase(F::Filas).arg(3), QStringLiteral("3 rows"));   // built in
  EXPECT_EQ(texts.frase(F::Buscar), QStringLiteral("Search"));

  // The Portuguese row for Filas now applies, while Filtrar has only an English row and falls back
  // to a built-in text.
  table.SetIdioma(QStringLiteral("Português"));
  texts.TraducirInterfaz(table);
  EXPECT_EQ(texts.frase(F::Filas).arg(3), QStringLiteral("3 registros"));
  EXPECT_EQ(texts.frase(F::Filtrar), QStringLiteral("Filtrar…"));
  // claveFrase builds a phrase's table key as "Cliente." followed by the phrase's name.
  EXPECT_EQ(InterfaceTexts::claveFrase(F::CargandoPermisos), QStringLiteral("Cliente.CargandoPermisos"));
}
