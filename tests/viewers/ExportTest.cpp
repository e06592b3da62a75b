/*
 * Runs the CSV and XLSX exporters over a GridModel backed by a small invoice dataset. CSV output
 * is parsed back and compared cell by cell: it writes the dataset's own fields and rows in their
 * own order, whatever the grid shows. XLSX output is read back with XlsxReader and holds what the
 * grid shows, grouped and totalled. Both exporters are held to the same file rules: progress
 * callbacks, cancellation, refusal of targets that are not plain files or sheets too large, and a
 * failed write that keeps the previous file with no .parcial file left behind.
 */
#include "GridTestData.h"
#include "data/EFileError.h"
#include "viewers/CsvExport.h"
#include "viewers/GridModel.h"
#include "viewers/XlsxExport.h"
#include "viewers/XlsxReader.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

using namespace vd::viewers;
using vd::data::TFieldType;

namespace {

// An invalid QVariant, used as a null cell in the rows given to makeDataSet.
const QVariant kNull;

// Reads the whole file. A file that cannot be opened reads as empty bytes, so comparisons on it
// fail rather than throw.
QByteArray readFile(const QString& path) {
  QFile f(path);
  f.open(QIODevice::ReadOnly);
  return f.readAll();
}

// Splits a CSV text of ";" separated values with double-quoted fields back into cells.
QList<QStringList> parseCsv(const QString& text) {
  QList<QStringList> lines;
  QStringList cells;
  QString cell;
  bool quoted = false;
  // A line is closed only by CR LF. A lone LF, as inside a quoted cell, stays in the cell, and any
  // text after the last CR LF is dropped; the export ends with CR LF, so no cell is lost.
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text[i];
    if (quoted) {
      // Inside quotes a doubled quote stands for one literal quote. A single quote ends the
      // quoting, and the field runs on to the next separator.
      if (c == QLatin1Char('"') && i + 1 < text.size() && text[i + 1] == QLatin1Char('"')) {
        cell += c;
        ++i;
      } else if (c == QLatin1Char('"')) {
        quoted = false;
      } else {
        cell += c;
      }
    } else if (c == QLatin1Char('"')) {
      quoted = true;
    } else if (c == QLatin1Char(';')) {
      cells << cell;
      cell.clear();
    } else if (c == QLatin1Char('\r') && i + 1 < text.size() && text[i + 1] == QLatin1Char('\n')) {
      cells << cell;
      lines << cells;
      cells.clear();
      cell.clear();
      ++i;
    } else {
      cell += c;
    }
  }
  return lines;
}

// Four invoices covering the awkward cases: a client with outer blanks, one holding the separator,
// one with quotes and a line break next to null date, total and paid cells, and a null client with
// an 1899 date.
std::unique_ptr<vd::data::TMemDataSet> facturas() {
  return vd::test::makeDataSet(
      {{QStringLiteral("Id"), TFieldType::ftInteger},
       {QStringLiteral("Cliente"), TFieldType::ftString},
       {QStringLiteral("Fecha"), TFieldType::ftDateTime},
       {QStringLiteral("Total"), TFieldType::ftFloat},
       {QStringLiteral("Pagada"), TFieldType::ftBoolean},
       {QStringLiteral("Estado"), TFieldType::ftString}},
      {
          {1, QStringLiteral("  Ana Pérez  "), QDateTime(QDate(2024, 3, 1), QTime(0, 0)), 1500.5, true,
           QStringLiteral("Pagada")},
          {2, QStringLiteral("Comercial; Sur"), QDateTime(QDate(2024, 3, 2), QTime(9, 30)), 20.0, false,
           QStringLiteral("Pendiente")},
          {3, QStringLiteral("Dice \"hola\"\nadiós"), kNull, kNull, kNull, QStringLiteral("Pagada")},
          {4, kNull, QDateTime(QDate(1899, 12, 31), QTime(0, 0)), -3.25, true, QStringLiteral("Pendiente")},
      });
}

}  // namespace

// The expected lines show what the grid's arrangement does not change. The header uses field
// names, not the caption on column 1. The hidden Estado is still written and Total stays in its
// place. The filter and the descending sort are ignored, so ids run 1 to 4. Texts come out
// trimmed, a midnight date has no time, booleans read Sí or No, 20.0 reads 20, and nulls are empty
// cells.
TEST(CsvExport, WritesEveryFieldAndRowOfTheResultWhateverTheGridShowsAndReadsBack) {
  QTemporaryDir dir;
  auto ds = facturas();
  GridModel m;
  m.setLocale(QLocale::c());
  m.setDataSet(ds.get());
  // None of the grid's arrangement reaches the file: hidden, moved, filtered, sorted.
  m.setColumnVisible(5, false);
  m.moveColumn(3, 0);
  m.setCaption(1, QStringLiteral("Nombre del cliente"));
  // In the grid this condition on column 0 drops Id 4; the file still has that row.
  m.setCondition({0, FilterOp::Distinto, {4.0}});
  m.sort(0, Qt::DescendingOrder);
  const QString file = dir.filePath(QStringLiteral("facturas.csv"));
  CsvExport::ExportarCSV(m, file);
  const QByteArray bytes = readFile(file);
  EXPECT_TRUE(bytes.startsWith("Id;Cliente;Fecha;Total;Pagada;Estado\r\n")) << bytes.left(60).toStdString();
  EXPECT_TRUE(bytes.endsWith("\r\n"));
  const QList<QStringList> lines = parseCsv(QString::fromUtf8(bytes));
  const QList<QStringList> expected = {
      {"Id", "Cliente", "Fecha", "Total", "Pagada", "Estado"},
      {"1", QStringLiteral("Ana Pérez"), "01-03-2024", "1500.5", QStringLiteral("Sí"), "Pagada"},
      {"2", "Comercial; Sur", "02-03-2024 09:30:00", "20", "No", "Pendiente"},
      {"3", QStringLiteral("Dice \"hola\"\nadiós"), "", "", "", "Pagada"},
      {"4", "", "31-12-1899", "-3.25", QStringLiteral("Sí"), "Pendiente"},
  };
  EXPECT_EQ(lines, expected);
  EXPECT_TRUE(bytes.contains("\"Comercial; Sur\"")) << "a value holding the separator is quoted";
  EXPECT_TRUE(bytes.contains("\"Dice \"\"hola\"\"\nadi")) << "inner quotes doubled";
}

// Progress is reported after each hundredth row and once more at the end with (rows, rows). So 250
// rows give 100, 200 and 250, 200 rows report 200 twice, and 99 or 0 rows give only the final
// call.
TEST(CsvExport, ReportsProgressEveryHundredRowsAndAtTheEnd) {
  struct Case {
    int rows;
    QList<QPair<qint64, qint64>> progress;
  };
  const Case cases[] = {
      {250, {{250, 100}, {250, 200}, {250, 250}}},
      {99, {{99, 99}}},
      {200, {{200, 100}, {200, 200}, {200, 200}}},
      {0, {{0, 0}}},
  };
  QTemporaryDir dir;
  for (const auto& c : cases) {
    std::vector<QVariantList> rows;
    for (int i = 1; i <= c.rows; ++i) rows.push_back({i});
    auto ds = vd::test::makeDataSet({{QStringLiteral("n"), TFieldType::ftInteger}}, rows);
    GridModel m;
    m.setDataSet(ds.get());
    QList<QPair<qint64, qint64>> seen;
    const QString file = dir.filePath(QStringLiteral("n%1.csv").arg(c.rows));
    CsvExport::ExportarCSV(m, file, [&seen](qint64 maximo, qint64 progreso) { seen << qMakePair(maximo, progreso); });
    EXPECT_EQ(seen, c.progress) << c.rows << " rows";
    // One CR LF per data row plus the header, so 0 rows still write the header line.
    EXPECT_EQ(readFile(file).count("\r\n"), c.rows + 1);
  }
}

// A path under directories that do not exist throws EFileError rather than returning false.
TEST(CsvExport, AFileThatCannotBeWrittenIsReported) {
  QTemporaryDir dir;
  auto ds = facturas();
  GridModel m;
  m.setDataSet(ds.get());
  EXPECT_THROW(CsvExport::ExportarCSV(m, dir.filePath(QStringLiteral("no/existe/x.csv"))), vd::data::EFileError);
}

// Grouping by Estado and sorting by Id lays out ten sheet rows: the header, the Pagada heading,
// ids 1 and 3, its footer, the Pendiente heading, ids 2 and 4, its footer, and the general footer.
TEST(XlsxExport, AGroupedGridReadsBackWithTypesOutlinesAndTotalizers) {
  QTemporaryDir dir;
  auto ds = facturas();
  GridModel m;
  m.setDataSet(ds.get());
  m.setGrouping({5});  // Estado: Pagada, Pendiente
  m.sort(0);
  // Group summaries go under their column in each group footer, and the general ones in the last
  // row, each with its own number format.
  m.setSummaries({{SummaryPlace::Agrupamiento, SummaryKind::Suma, QStringLiteral("#,#.00"), 3},
                  {SummaryPlace::Agrupamiento, SummaryKind::Contar, QString(), 0},
                  {SummaryPlace::General, SummaryKind::Suma, QStringLiteral("#,#"), 3},
                  {SummaryPlace::General, SummaryKind::Maximo, QString(), 2},
                  {SummaryPlace::General, SummaryKind::Minimo, QString(), 1}});
  const QString file = dir.filePath(QStringLiteral("facturas.xlsx"));
  QList<QPair<qint64, qint64>> progress;
  XlsxExport::Exportar(m, file, QStringLiteral("Facturas"),
                       [&progress](qint64 maximo, qint64 progreso) { progress << qMakePair(maximo, progreso); });
  // Here progress comes in a single call carrying the 4 data rows.
  EXPECT_EQ(progress, (QList<QPair<qint64, qint64>>{{4, 4}}));

  const XlsxReader reader(file);
  EXPECT_EQ(reader.sheetNames(), QStringList{QStringLiteral("Facturas")});
  const XlsxReader::Sheet sheet = reader.sheet(0);
  // Looks up a 1-based sheet row. A missing row is recorded as a failure and read as an empty row,
  // so the checks after it fail instead of dereferencing null.
  auto row = [&sheet](int n) {
    const XlsxReader::Row* r = sheet.row(n);
    EXPECT_NE(r, nullptr) << "row " << n;
    static const XlsxReader::Row empty;
    return r ? *r : empty;
  };
  // Header, group Pagada (1, 3) with its totals, group Pendiente (2, 4) with its totals, footer.
  EXPECT_EQ(row(1).value(1), QVariant(QStringLiteral("Cliente")));
  EXPECT_EQ(row(1).value(5), QVariant(QStringLiteral("Estado")));
  // A group heading names the field and the value, with the group's row count in brackets.
  EXPECT_EQ(row(2).value(0), QVariant(QStringLiteral("Estado: Pagada (2)")));
  EXPECT_EQ(row(2).outlineLevel, 0);
  EXPECT_EQ(row(3).outlineLevel, 1);
  EXPECT_EQ(row(3).value(0), QVariant(1.0));
  EXPECT_EQ(row(3).format(0), QStringLiteral("0"));
  EXPECT_EQ(row(3).value(1), QVariant(QStringLiteral("  Ana Pérez  "))) << "cells hold what the grid shows";
  // Dates become day numbers in the first cell of a row, with a date-time format attached.
  EXPECT_DOUBLE_EQ(row(3).value(2).toDouble(), 45352.0) << "1 March 2024 as a day number";
  EXPECT_EQ(row(3).format(2), QStringLiteral("dd-mm-yyyy hh:mm:ss"));
  EXPECT_EQ(row(3).value(3), QVariant(1500.5));
  EXPECT_EQ(row(3).value(4), QVariant(true));
  EXPECT_EQ(row(4).value(0), QVariant(3.0));
  EXPECT_EQ(row(4).value(1), QVariant(QStringLiteral("Dice \"hola\"\nadiós")));
  EXPECT_FALSE(row(4).value(3).isValid()) << "a null stays an empty cell";
  // The group footer: Suma under Total, Contar under Id.
  EXPECT_EQ(row(5).outlineLevel, 1);
  EXPECT_EQ(row(5).value(3), QVariant(1500.5));
  EXPECT_EQ(row(5).format(3), QStringLiteral("#,#.00"));
  EXPECT_EQ(row(5).value(0), QVariant(2.0));
  EXPECT_EQ(row(6).value(0), QVariant(QStringLiteral("Estado: Pendiente (2)")));
  EXPECT_EQ(row(8).value(2).toString(), QStringLiteral("31-12-1899")) << "a date a workbook cannot number stays text";
  // Pendiente's sum: 20 + (-3.25) = 16.75.
  EXPECT_EQ(row(9).value(3), QVariant(16.75));
  // The footer, outside the outline.
  EXPECT_EQ(row(10).outlineLevel, 0);
  // The general sum, 1500.5 + 20 - 3.25 = 1517.25, carries the general summary's own format.
  EXPECT_EQ(row(10).value(3), QVariant(1517.25));
  EXPECT_EQ(row(10).format(3), QStringLiteral("#,#"));
  // The latest date is 2 March 2024 at 09:30: day 45353 plus 9.5 hours over 24.
  EXPECT_DOUBLE_EQ(row(10).value(2).toDouble(), 45353.0 + 9.5 / 24);
  // The minimum client is the text with leading blanks, which sorts first and stays untrimmed; the
  // null client of Id 4 is not taken.
  EXPECT_EQ(row(10).value(1), QVariant(QStringLiteral("  Ana Pérez  ")));
  // Ten rows in all; nothing follows the general footer.
  EXPECT_EQ(sheet.rows.size(), 10);
}

// kMaxFilas data rows plus the header row cannot fit in a sheet, so Exportar throws and no file is
// created.
TEST(XlsxExport, AGridLargerThanASheetIsRefused) {
  vd::data::TMemDataSet ds;
  ds.AddField(QStringLiteral("n"), TFieldType::ftInteger);
  for (qint64 i = 0; i < XlsxExport::kMaxFilas; ++i) ds.Column(0).appendInt(i);
  ds.EndLoad();
  GridModel m;
  m.setDataSet(&ds);
  QTemporaryDir dir;
  const QString file = dir.filePath(QStringLiteral("grande.xlsx"));
  EXPECT_THROW(XlsxExport::Exportar(m, file), vd::data::EFileError) << "header plus 1,048,576 rows";
  EXPECT_FALSE(QFile::exists(file));
}

// An export either replaces the target with a complete file or leaves it as it was.
TEST(ExportFile, ACancelOrAFailureLeavesThePreviousFileAndNoPartOfTheNewOne) {
  QTemporaryDir dir;
  auto ds = facturas();
  GridModel m;
  m.setDataSet(ds.get());
  // Lists the files, hidden ones included, whose names contain .parcial. An interrupted export
  // must leave none of them.
  const auto leftovers = [&dir] {
    return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).filter(QStringLiteral(".parcial"));
  };
  for (const char* name : {"previo.csv", "previo.xlsx"}) {
    const QString file = dir.filePath(QLatin1String(name));
    QFile previous(file);
    ASSERT_TRUE(previous.open(QIODevice::WriteOnly));
    previous.write("lo que había");
    previous.close();
    // The cancel check answers true at once, so each exporter stops and returns false without
    // replacing the target.
    const auto cancel = [] { return true; };
    const bool done = QString::fromLatin1(name).endsWith(QLatin1String(".csv"))
                          ? CsvExport::ExportarCSV(m, file, {}, cancel)
                          : XlsxExport::Exportar(m, file, QString(), {}, cancel);
    EXPECT_FALSE(done) << name;
    EXPECT_EQ(readFile(file), QByteArray("lo que había")) << name;
    EXPECT_TRUE(leftovers().isEmpty()) << name << ": " << leftovers().join(QLatin1Char(' ')).toStdString();
  }
  // A target that is not a plain file is refused before anything is written.
  for (const QString& target : {QStringLiteral("/dev/null"), dir.path()}) {
    // /dev/null is a device and dir.path() a directory; both are refused with EFileError by both
    // exporters.
    EXPECT_THROW(CsvExport::ExportarCSV(m, target), vd::data::EFileError) << target.toStdString();
    EXPECT_THROW(XlsxExport::Exportar(m, target), vd::data::EFileError) << target.toStdString();
  }
  EXPECT_TRUE(QFileInfo(QStringLiteral("/dev/null")).exists());
  EXPECT_FALSE(QFileInfo(QStringLiteral("/dev/null")).isFile()) << "the device is still a device";
  EXPECT_TRUE(leftovers().isEmpty());
}

// The first flag of Opciones puts the UTF-8 byte order mark before the header. A default call over
// the same file writes it again without the mark.
TEST(CsvExport, SpreadsheetProgramsGetTheByteOrderMarkWhenAsked) {
  QTemporaryDir dir;
  auto ds = facturas();
  GridModel m;
  m.setDataSet(ds.get());
  const QString file = dir.filePath(QStringLiteral("bom.csv"));
  ASSERT_TRUE(CsvExport::ExportarCSV(m, file, {}, {}, CsvExport::Opciones{true, false}));
  EXPECT_TRUE(readFile(file).startsWith("\xEF\xBB\xBFId;Cliente;"));
  ASSERT_TRUE(CsvExport::ExportarCSV(m, file));
  EXPECT_TRUE(readFile(file).startsWith("Id;Cliente;"));
}

// As these cases show, pareceFormula flags texts that begin, after blanks, with =, +, - or @, but
// not signed numbers such as -3.25 or +56. "+56 9 1234" and a lone "-" are not numbers and are
// flagged.
TEST(CsvExport, TextsASpreadsheetWouldRunAsFormulasGetAnApostropheWhenAsked) {
  const struct {
    const char* value;
    bool formula;
  } cases[] = {{"=HYPERLINK(\"http://x\")", true},
               {"+56 9 1234", true},
               {"-3.25", false},
               {"+56", false},
               {"@SUM(A1)", true},
               {"  =1+1", true},
               {"a=b", false},
               {"-", true},
               {"", false}};
  for (const auto& c : cases) EXPECT_EQ(CsvExport::pareceFormula(c.value), c.formula) << c.value;

  QTemporaryDir dir;
  auto ds = vd::test::makeDataSet({{QStringLiteral("Texto"), TFieldType::ftString}},
                                  {{QStringLiteral("=1+1")}, {QStringLiteral("-3.25")}, {QStringLiteral("hola")}});
  GridModel m;
  m.setDataSet(ds.get());
  const QString file = dir.filePath(QStringLiteral("formulas.csv"));
  // The second flag adds an apostrophe only to flagged texts, so -3.25 passes as it is; without
  // the flag every text is written unchanged.
  ASSERT_TRUE(CsvExport::ExportarCSV(m, file, {}, {}, CsvExport::Opciones{false, true}));
  EXPECT_EQ(readFile(file), QByteArray("Texto\r\n'=1+1\r\n-3.25\r\nhola\r\n"));
  ASSERT_TRUE(CsvExport::ExportarCSV(m, file));
  EXPECT_EQ(readFile(file), QByteArray("Texto\r\n=1+1\r\n-3.25\r\nhola\r\n"));
}

// A disk that fills up half-way: the export fails with the system's own words, the file
// that was there stays as it was and nothing of the new one is left behind. Needs a small
// file system of its own (a tmpfs mounted for the test); where mounting is not allowed
// the test says so and is skipped.
TEST(ExportFile, AFullDiskLeavesThePreviousFileAndSaysTheDiskIsFull) {
  QTemporaryDir dir;
  const QString mountPoint = dir.filePath(QStringLiteral("pequeno"));
  ASSERT_TRUE(QDir().mkpath(mountPoint));
  if (QProcess::execute(QStringLiteral("mount"), {"-t", "tmpfs", "-o", "size=64k", "tmpfs", mountPoint}) != 0)
    GTEST_SKIP() << "a tmpfs cannot be mounted here";
  // The guard's destructor unmounts on every way out of the test, including the early return of a
  // failed ASSERT.
  struct Unmount {
    QString path;
    ~Unmount() { QProcess::execute(QStringLiteral("umount"), {path}); }
  } unmount{mountPoint};

  std::vector<QVariantList> rows;
  // 20000 rows of long text are far more than the 64 KB file system holds, in either format.
  for (int i = 0; i < 20000; ++i) rows.push_back({i, QStringLiteral("Cliente con un nombre largo número %1").arg(i)});
  auto ds = vd::test::makeDataSet(
      {{QStringLiteral("Id"), TFieldType::ftInteger}, {QStringLiteral("Cliente"), TFieldType::ftString}}, rows);
  GridModel m;
  m.setDataSet(ds.get());
  for (const char* name : {"previo.csv", "previo.xlsx"}) {
    const QString file = mountPoint + QLatin1Char('/') + QLatin1String(name);
    QFile previous(file);
    ASSERT_TRUE(previous.open(QIODevice::WriteOnly));
    previous.write("lo que había");
    previous.close();
    try {
      if (QString::fromLatin1(name).endsWith(QLatin1String(".csv")))
        CsvExport::ExportarCSV(m, file);
      else
        XlsxExport::Exportar(m, file);
      // Reached only when the export returned without throwing.
      ADD_FAILURE() << name << ": 64 KB cannot hold the export";
    } catch (const vd::data::EFileError& e) {
      EXPECT_TRUE(e.message().contains(QStringLiteral("No queda espacio en el disco"))) << e.message().toStdString();
    }
    EXPECT_EQ(readFile(file), QByteArray("lo que había")) << name;
    // Only the target itself may remain in the mount: no partial file beside it.
    EXPECT_EQ(QDir(mountPoint).entryList(QDir::Files | QDir::Hidden), QStringList{QLatin1String(name)}) << name;
    // Removed so that the next format starts with all the space free.
    QFile::remove(file);
  }
}
