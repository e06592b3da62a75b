/*
 * Tests the record parser that splits separator-delimited key=value text into entries, its typed
 * field conversions and its file loaders. Each test builds a TOParser from text or a file, then
 * checks the entries, the rebuilt Text(), or values read through FieldByName and the numbered-item
 * searches. TOParserField tests cover numbers, booleans and dates, and one of them reruns itself
 * in a child process under a comma-decimal locale. Tests share no state.
 */
#include "data/TOParser.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QLocale>
#include <QProcess>
#include <QTemporaryDir>
#include <stdexcept>

using vd::data::TOParser;
using vd::data::TOParserField;
using vd::data::TOStringList;

namespace {

// Sorting is turned off so the entries stay in written order and each case can list them as they
// appear in the text.
QStringList entriesOf(const QString& text) { return TOParser(text, false).StringList().Entries(); }

// Writes the raw bytes with no text encoding, so the loaders see exactly what the test gives.
void writeFile(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(bytes);
}

}  // namespace

// A trailing separator ends an entry without adding an empty one, but two separators in a row give
// an empty entry. A backslash escapes only when the separator follows it, so "C:\datos\x" keeps
// its backslashes.
TEST(TOParser, SplitsTextIntoEntries) {
  const struct {
    const char* text;
    QStringList entries;
  } cases[] = {
      {"a=1;b=2;", {"a=1", "b=2"}},
      {"a=1;b=2", {"a=1", "b=2"}},
      {"", {}},
      {"a=1;;b=2;", {"a=1", "", "b=2"}},
      {";", {""}},
      {"k=x\\;y;", {"k=x;y"}},
      // The last entry without a separator keeps its escape.
      {"k=x\\;y", {"k=x\\;y"}},
      // A backslash before a separator always escapes it.
      {"k=a\\;b=2;", {"k=a;b=2"}},
      {"ruta=C:\\datos\\x;n=1;", {"ruta=C:\\datos\\x", "n=1"}},
      {"f=a=b;", {"f=a=b"}},
  };
  // The input is streamed into the message because every case shares this one assertion.
  for (const auto& c : cases) EXPECT_EQ(entriesOf(QString::fromUtf8(c.text)), c.entries) << c.text;
}

// FieldByName gives "x;y" for both the closed and the unclosed entry, even though the split entry
// keeps its escape in the unclosed form. Only the first "=" splits key from value.
TEST(TOParser, FieldByNameUndoesEscapesWhetherOrNotTheEntryWasClosed) {
  for (const char* text : {"k=x\\;y;", "k=x\\;y"}) {
    TOParser record{QString::fromUtf8(text)};
    EXPECT_EQ(record.FieldByName("k").AsString(), "x;y") << text;
  }
  TOParser record("f=a=b;");
  EXPECT_EQ(record.FieldByName("f").AsString(), "a=b");
}

// With sorting off, entries are written in the order they were set. The ";" inside a value is
// written as "\;", and every entry, the last one included, gets a final separator.
TEST(TOParser, BuildsTextWithEscapesAndAFinalSeparator) {
  TOParser record;
  record.setSorted(false);
  record.ReplaceFieldByName("a", "x;y");
  record.ReplaceFieldByName("b", "1");
  EXPECT_EQ(record.Text(), "a=x\\;y;b=1;");
  // What is built reads back to the same entries.
  EXPECT_EQ(entriesOf(record.Text()), (QStringList{"a=x;y", "b=1"}));
}

// The second constructor argument decides the order; the unsorted record gives back its text
// unchanged except for the added final separator.
TEST(TOParser, SortedRecordsHoldEntriesInKeyOrder) {
  EXPECT_EQ(TOParser("b=2;a=1", true).Text(), "a=1;b=2;");
  EXPECT_EQ(TOParser("b=2;a=1", false).Text(), "b=2;a=1;");
  // Case plays no part in the order.
  EXPECT_EQ(TOParser("b=1;A=2;c=3;", true).Text(), "A=2;b=1;c=3;");
}

// Both orderings are checked, since a lookup must ignore case whether or not the record is sorted.
TEST(TOParser, KeysMatchWithoutRegardToCase) {
  for (bool sorted : {true, false}) {
    TOParser record("a=1;Nombre=Ana;", sorted);
    EXPECT_EQ(record.FieldByName("A").AsString(), "1") << sorted;
    EXPECT_EQ(record.FieldByName("NOMBRE").AsString(), "Ana") << sorted;
  }
}

TEST(TOParser, TenOrMoreNumberedItemsAreFoundByTheirOwnKey) {
  // "Codigo10=..." orders before "Codigo1=..." as a whole text but after it as a key: the
  // index must still lead every key to its own entry.
  QString text;
  // Builds 24 numbered entries and then Items=12, so IndexOfField has a count to search up to.
  for (int i = 1; i <= 12; ++i) text += QStringLiteral("Codigo%1=%1;Nombre%1=N%1;").arg(i);
  text += "Items=12;";
  TOParser record(text);
  for (int i = 1; i <= 12; ++i) {
    EXPECT_EQ(record.FieldByName(QStringLiteral("Codigo%1").arg(i)).AsInteger(), i);
    // IndexOfField returns the item number whose "Codigo<n>" holds the value, so value i is found
    // at item i.
    EXPECT_EQ(record.IndexOfField("Codigo", QString::number(i)), i);
  }
}

// A missing key still returns a usable field reference. Its date reads as the current time, so the
// check allows five seconds of slack.
TEST(TOParser, MissingKeyGivesEmptyZeroAndNow) {
  TOParser record("a=1;");
  TOParserField& field = record.FieldByName("falta");
  EXPECT_EQ(field.AsString(), "");
  EXPECT_EQ(field.AsInteger(), 0);
  EXPECT_FALSE(field.AsBoolean());
  EXPECT_EQ(field.AsFloat(), 0.0);
  EXPECT_LE(qAbs(field.AsDateTime().secsTo(QDateTime::currentDateTime())), 5);
}

// Integer reads accept surrounding spaces but give 0 for trailing text, decimals and values beyond
// int range. In these cases the boolean is true just when the integer is nonzero. Float reads
// accept only ".", so "3,5" gives 0 while "99999999999" still reads as a double.
TEST(TOParserField, ReadsNumbersAndBooleans) {
  const struct {
    const char* text;
    int integer;
    bool boolean;
    double real;
  } cases[] = {
      {" 12 ", 12, true, 12.0}, {"12x", 0, false, 0.0},     {"", 0, false, 0.0},
      {"-7", -7, true, -7.0},   {"0", 0, false, 0.0},       {"3.5", 0, false, 3.5},
      {"3,5", 0, false, 0.0},   {" 2.25 ", 0, false, 2.25}, {"99999999999", 0, false, 99999999999.0},
  };
  for (const auto& c : cases) {
    const TOParserField field{QString::fromUtf8(c.text)};
    EXPECT_EQ(field.AsInteger(), c.integer) << c.text;
    EXPECT_EQ(field.AsBoolean(), c.boolean) << c.text;
    EXPECT_DOUBLE_EQ(field.AsFloat(), c.real) << c.text;
  }
}

// On a machine whose user locale writes decimals with a comma the record still reads and
// writes "3.5". The check runs in a child copy of this test started with such a locale, so
// no locale of this process is touched.
TEST(TOParserField, DecimalPointHoldsUnderACommaLocale) {
  // Under a comma locale the test makes the real checks and returns; otherwise it falls through
  // and becomes the launcher of the child run.
  if (QLocale::system().decimalPoint() == QLatin1String(",")) {
    EXPECT_DOUBLE_EQ(TOParserField("3.5").AsFloat(), 3.5);
    EXPECT_EQ(TOParserField("3,5").AsFloat(), 0.0);
    TOParserField field;
    field.setAsFloat(1234.5);
    EXPECT_EQ(field.AsString(), "1234.5");
    const QDateTime value(QDate(2024, 3, 5), QTime(9, 7, 3));
    field.setAsDateTime(value);
    EXPECT_EQ(field.AsDateTime(), value) << field.AsString().toStdString();
    return;
  }
  // The current suite and test name build a gtest filter, so the child runs this test alone.
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  QProcess child;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  // The German locale writes decimals with a comma, so in the child the test takes the branch
  // above.
  environment.insert("LC_ALL", "de_DE.UTF-8");
  environment.insert("LANG", "de_DE.UTF-8");
  child.setProcessEnvironment(environment);
  child.setProcessChannelMode(QProcess::MergedChannels);
  // "/proc/self/exe" names this same binary on Linux, so the launch depends on a Linux /proc.
  child.start("/proc/self/exe", {QStringLiteral("--gtest_filter=%1.%2").arg(info->test_suite_name(), info->name())});
  // Waits up to 30 seconds for the child to finish.
  ASSERT_TRUE(child.waitForFinished(30000));
  const QString output = QString::fromUtf8(child.readAll());
  EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
  // Looking for "1 test" in the output catches a filter that matched nothing, since that run would
  // also exit with 0.
  EXPECT_TRUE(output.contains("1 test")) << output.toStdString();
}

// Floats are written in shortest form with a point: -1234.0 gives "-1234" and 0.1 gives "0.1".
// Booleans are written as "1" and "0".
TEST(TOParserField, WritesNumbersWithAPoint) {
  TOParserField field;
  field.setAsFloat(3.5);
  EXPECT_EQ(field.AsString(), "3.5");
  field.setAsFloat(0.1);
  EXPECT_EQ(field.AsString(), "0.1");
  field.setAsFloat(-1234.0);
  EXPECT_EQ(field.AsString(), "-1234");
  field.setAsInteger(-42);
  EXPECT_EQ(field.AsString(), "-42");
  field.setAsBoolean(true);
  EXPECT_EQ(field.AsString(), "1");
  field.setAsBoolean(false);
  EXPECT_EQ(field.AsString(), "0");
}

// For each locale, setAsDateTime and AsDateTime must undo each other. The written text must hold
// the four-digit year, so no format may cut it to two digits.
TEST(TOParserField, DateTimesRoundTripInTheUsersFormat) {
  const QDateTime value(QDate(2024, 3, 5), QTime(9, 7, 3));
  for (const QLocale& locale : {QLocale::system(), QLocale::c(), QLocale(QLocale::Spanish, QLocale::Chile),
                                QLocale(QLocale::English, QLocale::UnitedStates), QLocale(QLocale::German)}) {
    TOParserField field;
    field.setAsDateTime(value, locale);
    EXPECT_TRUE(field.AsString().contains("2024")) << field.AsString().toStdString();
    EXPECT_EQ(field.AsDateTime(locale), value) << field.AsString().toStdString();
  }
}

// Besides the locale's own format, ISO texts with "T" or a space, and with milliseconds, are read.
// A date alone reads as midnight, in day-month-year order.
TEST(TOParserField, ReadsDatesAloneAndIsoTexts) {
  const QLocale spanish(QLocale::Spanish, QLocale::Chile);
  const struct {
    const char* text;
    QDateTime expected;
  } cases[] = {
      {"2024-03-05T09:07:03", QDateTime(QDate(2024, 3, 5), QTime(9, 7, 3))},
      {"2024-03-05 09:07:03.004", QDateTime(QDate(2024, 3, 5), QTime(9, 7, 3, 4))},
      {"05-03-2024", QDateTime(QDate(2024, 3, 5), QTime(0, 0))},
  };
  for (const auto& c : cases)
    EXPECT_EQ(TOParserField(QString::fromUtf8(c.text)).AsDateTime(spanish), c.expected) << c.text;
}

// Unlike a missing key, text that is not a date throws std::invalid_argument. Setting an invalid
// QDateTime empties the field.
TEST(TOParserField, TextThatIsNoDateRaises) {
  EXPECT_THROW(TOParserField("mañana").AsDateTime(), std::invalid_argument);
  TOParserField field("algo");
  field.setAsDateTime(QDateTime());
  EXPECT_EQ(field.AsString(), "");
}

// IndexOfField checks items 1 to Items. When Items is missing or not a number nothing is searched
// and the result is 0, which also means no match. With duplicate values the lowest item wins, and
// the prefix matches whatever its case.
TEST(TOParser, IndexOfFieldSearchesTheNumberedItems) {
  const struct {
    const char* text;
    const char* value;
    int index;
  } cases[] = {
      {"Codigo1=1;Codigo2=3;Items=2;", "3", 2},
      {"Codigo1=1;Codigo2=3;", "3", 0},  // without "Items" nothing is searched
      {"Codigo1=1;Codigo2=3;Items=x;", "3", 0},
      {"Codigo1=1;Codigo2=3;Items=2;", "4", 0},
      {"Codigo1=3;Codigo2=3;Items=2;", "3", 1},
  };
  for (const auto& c : cases) {
    TOParser record{QString::fromUtf8(c.text)};
    EXPECT_EQ(record.IndexOfField("codigo", QString::fromUtf8(c.value)), c.index) << c.text;
  }
}

// FieldByField finds the item whose Codigo equals "2", returns that item's Nombre, and records 2
// as LastSearchIndex.
TEST(TOParser, FieldByFieldFindsTheOutputOfTheMatchingItem) {
  TOParser record(
      "Codigo1=1;Nombre1=Visualizar;Codigo2=2;Nombre2=Actualizar;Codigo3=3;Nombre3=Borrar;"
      "Items=3;");
  auto found = record.FieldByField("Codigo", "2", "Nombre");
  ASSERT_TRUE(found);
  EXPECT_EQ(found->AsString(), "Actualizar");
  EXPECT_EQ(record.LastSearchIndex(), 2);

  // The second search is answered from the item found last.
  record.ReplaceFieldByName("Items", "0");
  found = record.FieldByField("Codigo", "2", "Nombre");
  ASSERT_TRUE(found);
  EXPECT_EQ(found->AsString(), "Actualizar");

  // A value that matches no item still gives a non-null pointer, whose field is empty.
  found = record.FieldByField("Codigo", "9", "Nombre");
  ASSERT_TRUE(found);
  EXPECT_EQ(found->AsString(), "");

  // Reading new text starts the searches over.
  record.setText("Codigo1=2;Nombre1=Otro;Items=1;");
  // setText resets LastSearchIndex to 0, so the next search scans the items again.
  EXPECT_EQ(record.LastSearchIndex(), 0);
  EXPECT_EQ(record.FieldByField("Codigo", "2", "Nombre")->AsString(), "Otro");
}

// Each case starts from a fresh sorted record. Replacing a key keeps its place but takes the new
// spelling ("B"), a new key goes in key order ("0" before "a"), and an empty value removes the
// entry or, for an absent key, changes nothing.
TEST(TOParser, ReplaceFieldByNameSetsAddsAndRemoves) {
  const struct {
    const char* name;
    const char* value;
    const char* text;
  } cases[] = {
      {"b", "9", "a=1;b=9;c=3;"},       {"B", "9", "a=1;B=9;c=3;"}, {"d", "4", "a=1;b=2;c=3;d=4;"},
      {"0", "x", "0=x;a=1;b=2;c=3;"},   {"b", "", "a=1;c=3;"},      {"z", "", "a=1;b=2;c=3;"},
      {"b", "x;y", "a=1;b=x\\;y;c=3;"},
  };
  for (const auto& c : cases) {
    TOParser record("c=3;a=1;b=2;");
    record.ReplaceFieldByName(QString::fromUtf8(c.name), QString::fromUtf8(c.value));
    EXPECT_EQ(record.Text(), QString::fromUtf8(c.text)) << c.name << "=" << c.value;
    // The index follows the entries.
    EXPECT_EQ(record.FieldByName(QString::fromUtf8(c.name)).AsString(), QString::fromUtf8(c.value));
  }
}

// Once sorted, Add appends without sorting again and turns Sorted off. Lookups then take the first
// match in list order, so "a" finds "a=1" ahead of "A=3", and setValue on a new key appends it at
// the end.
TEST(TOStringList, AddTurnsTheIndexOffUntilSortedAgain) {
  TOStringList list;
  list.Add("b=2");
  list.Add("a=1");
  list.setSorted(true);
  EXPECT_EQ(list.Entries(), (QStringList{"a=1", "b=2"}));
  list.Add("A=3");
  EXPECT_FALSE(list.Sorted());
  EXPECT_EQ(list.Value("a"), "1");  // the first entry in list order
  list.setValue("c", "4");
  EXPECT_EQ(list.Entries(), (QStringList{"a=1", "b=2", "A=3", "c=4"}));
  EXPECT_EQ(list.Value("sinigual"), "");
  EXPECT_EQ(list.Value("b"), "2");
}

// The named value is split on commas: "\," keeps a comma inside an item and empty items are kept.
// The target list is cleared first, so a missing key leaves it empty.
TEST(TOParser, LoadToStringListSplitsOneValue) {
  TOParser record("Campos=Id\\,Clave,Nombre,,Fecha;Otro=1;");
  QStringList list{"viejo"};
  record.LoadToStringList("campos", list);
  EXPECT_EQ(list, (QStringList{"Id,Clave", "Nombre", "", "Fecha"}));
  record.LoadToStringList("falta", list);
  EXPECT_TRUE(list.isEmpty());
}

// With "\" as the separator the record splits a path, and the text written back ends with a
// separator, just as with ";".
TEST(TOParser, CustomSeparatorKeepsTheWrittenOrder) {
  TOParser path;
  path.setSeparator('\\');
  path.setSorted(false);
  path.setText("Parametros_conexion\\Tipo_conexion");
  EXPECT_EQ(path.StringList().Entries(), (QStringList{"Parametros_conexion", "Tipo_conexion"}));
  EXPECT_EQ(path.Text(), "Parametros_conexion\\Tipo_conexion\\");
}

TEST(TOParser, LoadsFilesInLatin1) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString file = dir.filePath("parametros.txt");
  // These bytes are single-byte Latin-1 rather than UTF-8, so matching the expected strings shows
  // that the loader decodes Latin-1.
  writeFile(file, QByteArray("Nombre=Mu\xf1oz;Ciudad=Valpara\xedso;"));
  TOParser record;
  ASSERT_TRUE(record.LoadFromFile(file));
  EXPECT_EQ(record.FieldByName("Nombre").AsString(), QString::fromUtf8("Muñoz"));
  EXPECT_EQ(record.FieldByName("Ciudad").AsString(), QString::fromUtf8("Valparaíso"));
  // A failed load returns false and keeps the entries loaded before.
  EXPECT_FALSE(record.LoadFromFile(dir.filePath("no-existe.txt")));
  EXPECT_EQ(record.FieldByName("Nombre").AsString(), QString::fromUtf8("Muñoz"));
}

// Only the named section is loaded, matched without regard to case. Lines starting with ";" and
// lines without "=" are skipped, spaces around keys and values are trimmed, and the result is
// sorted. A section that is not in the file still returns true, with empty text.
TEST(TOParser, LoadsOneSectionOfAnIniFile) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString file = dir.filePath("vendimar.ini");
  writeFile(file,
            "[General]\r\nServidor=otro\r\n\r\n[Acceso]\r\n; comentario\r\n"
            "Servidor = localhost \r\nPuerto=3306\r\nsin igual\r\n[Fin]\r\nX=1\r\n");
  TOParser record;
  ASSERT_TRUE(record.LoadFromINIFile(file, "acceso"));
  EXPECT_EQ(record.Text(), "Puerto=3306;Servidor=localhost;");
  ASSERT_TRUE(record.LoadFromINIFile(file, "NoHay"));
  EXPECT_EQ(record.Text(), "");
}

// The tab is stripped without setting any invalid characters, and only from ParametersLine; the
// parsed fields keep it, as "\t2" shows. setInvalidChars replaces the set, so the second pass
// strips "=" and ";" from the already cleaned line.
TEST(TOParser, DeleteInvalidCharactersCleansTheStoredLineOnly) {
  TOParser record("a=1\t;b=\t2;");
  record.DeleteInvalidCharacters();
  EXPECT_EQ(record.ParametersLine(), "a=1;b=2;");
  EXPECT_EQ(record.FieldByName("b").AsString(), "\t2");
  record.setInvalidChars("=;");
  record.DeleteInvalidCharacters();
  EXPECT_EQ(record.ParametersLine(), "a1b2");
}
