/*
 * Runs the built vdtool dataset command as a child process and checks what it prints and the files
 * it writes. Tool gives each test its own temporary home by pointing XDG_DATA_HOME and
 * XDG_CONFIG_HOME into it, and it passes the password through VENDIMAR_PASSWORD, so each run works
 * on that home's own demo data and settings. The first test counts rows, then saves a user's view
 * straight into the demo's metadata database with GridViewDocument. It then counts and exports
 * again, showing that the count and the workbook follow the view while the CSV does not. The
 * second test terminates an export midway and checks that the target file is left as it was.
 */
#include "data/Process.h"
#include "session/DemoWorkspace.h"
#include "viewers/GridViewDocument.h"
#include "viewers/XlsxReader.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

using namespace vd::viewers;

namespace {

// vdtool as a person runs it, in a home of its own (the demo is built there on first use).
struct Tool {
  // QTemporaryDir removes itself and its contents when the Tool is destroyed, so no test sees
  // another test's demo workspace.
  QTemporaryDir home;
  // VD_BINARY_DIR comes from the build as a compile-time macro; each test skips when no binary is
  // found at this path.
  QString program = QStringLiteral(VD_BINARY_DIR "/bin/vdtool");

  // Puts the dataset subcommand before the given arguments and returns the exit code with stdout
  // followed by stderr, so a failure message is shown whichever stream it went to. The wait is
  // capped at two minutes.
  QPair<int, QString> run(const QStringList& args, const QString& password) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Both XDG variables point inside the temporary home, so the tool's data and settings land
    // there instead of in the real user's folders.
    env.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("VENDIMAR_PASSWORD"), password);
    p.setProcessEnvironment(env);
    p.start(program, QStringList{QStringLiteral("dataset")} + args);
    p.waitForFinished(120000);
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError())};
  }
  // Builds a path to a file of the demo workspace under the data home; the file exists only after
  // a run has built the demo there.
  QString demo(const QString& file) const { return home.filePath(QStringLiteral("data/Norvik/Vendimar/demo/") + file); }
};

}  // namespace

// First takes the unfiltered count, then stores a view and shows that rows and the xlsx export
// follow it while the csv export does not; last, it checks the exit codes for bad usage and for an
// unknown id.
TEST(DatasetCommand, CountsAndExportsWhatTheUsersSavedViewShows) {
  Tool tool;
  if (!QFileInfo::exists(tool.program)) GTEST_SKIP() << "vdtool is not built in this build folder";
  // The same login flags go into every run, while the password travels in the environment rather
  // than in the arguments.
  const QStringList login = {QStringLiteral("--workspace"), QStringLiteral("demo"), QStringLiteral("--user"),
                             QStringLiteral("analista")};
  auto rows =
      tool.run(QStringList{QStringLiteral("rows")} + login + QStringList{QStringLiteral("--id"), QStringLiteral("110")},
               QStringLiteral("analista"));
  ASSERT_EQ(rows.first, 0) << rows.second.toStdString();
  // With no saved view yet, dataset 110 yields all 20 rows.
  EXPECT_EQ(rows.second.trimmed(), QStringLiteral("20")) << "the twenty cities";
  // The search text is passed with spaces around it; getting 0 from dataset 100, which returns
  // rows without a search, shows that the text reached the statement.
  rows = tool.run(QStringList{QStringLiteral("rows")} + login +
                      QStringList{QStringLiteral("--id"), QStringLiteral("100"), QStringLiteral("--buscar"),
                                  QStringLiteral("  zzz  ")},
                  QStringLiteral("analista"));
  EXPECT_EQ(rows.second.trimmed(), QStringLiteral("0")) << "the search text reaches @Buscar";

  // The user's saved view of "Regiones y ciudades": only Biobío, grouped by region, a count.
  vd::data::Process process;
  // Writes directly to the demo's metadatos.db with table prefix mn_; this file exists only
  // because the runs above built the demo in this home.
  process.session.record =
      vd::session::DemoWorkspace::sqliteRecord(tool.demo(QStringLiteral("metadatos.db")), QStringLiteral("mn_"));
  process.session.userId = 5;  // ANALISTA: he may see and export the dataset
  // The stored view keeps only Region Biobío, groups on Region and counts Id in each group, with
  // columns placed as Nombre, Region, Id.
  GridViewDocument(process, 110)
      .GrabarDocumento(QStringLiteral(
          "<?xml version=\"1.0\" encoding=\"ISO-8859-1\" ?>\r\n<CONFIGURACION_VISTA>"
          "<POSICIONES>Nombre;Region;Id</POSICIONES>"
          "<CAMPOS><CAMPO><NOMBRE>Region</NOMBRE><ANCHO>120</ANCHO><INDICE_AGRUPACION>0</INDICE_AGRUPACION></CAMPO></"
          "CAMPOS>"
          "<FILTROS>{\"condiciones\":[{\"campo\":\"Region\",\"operador\":\"en\",\"valores\":[\"Biobío\"]}]}</FILTROS>"
          "<TOTALIZADORES><TOTALIZADOR><UBICACION>Agrupamiento</UBICACION><TIPO>Contar</TIPO><FORMATO>0</FORMATO>"
          "<COLUMNA>Id</COLUMNA></TOTALIZADOR></TOTALIZADORES></CONFIGURACION_VISTA>"));
  rows =
      tool.run(QStringList{QStringLiteral("rows")} + login + QStringList{QStringLiteral("--id"), QStringLiteral("110")},
               QStringLiteral("analista"));
  // The count drops from 20 to 2 because rows applies the saved filter, which leaves the two
  // Biobío cities.
  EXPECT_EQ(rows.second.trimmed(), QStringLiteral("2")) << rows.second.toStdString();

  const QString csv = tool.home.filePath(QStringLiteral("ciudades.csv"));
  auto done = tool.run(QStringList{QStringLiteral("export")} + login +
                           QStringList{QStringLiteral("--id"), QStringLiteral("110"), QStringLiteral("--csv"), csv},
                       QStringLiteral("analista"));
  ASSERT_EQ(done.first, 0) << done.second.toStdString();
  QFile file(csv);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  // The CSV is the whole result, whatever the saved view shows; the workbook is the view.
  const QByteArray bytes = file.readAll();
  // Expects a UTF-8 byte order mark, semicolon separators, CRLF line ends and the dataset's own
  // column order Id;Nombre;Region rather than the view's Nombre;Region;Id.
  EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBFId;Nombre;Region\r\n")) << bytes.left(40).toStdString();
  const QString text = QString::fromUtf8(bytes);
  EXPECT_TRUE(text.contains(QStringLiteral("\r\n5;Concepción;Biobío\r\n"))) << text.toStdString();
  // The header plus the two Biobío rows would give exactly three CRLFs, so more than three means
  // the unfiltered result was written.
  EXPECT_GT(text.count(QStringLiteral("\r\n")), 3) << "the saved filter does not reach the CSV";

  const QString xlsx = tool.home.filePath(QStringLiteral("ciudades.xlsx"));
  done = tool.run(QStringList{QStringLiteral("export")} + login +
                      QStringList{QStringLiteral("--id"), QStringLiteral("110"), QStringLiteral("--xlsx"), xlsx},
                  QStringLiteral("analista"));
  ASSERT_EQ(done.first, 0) << done.second.toStdString();
  const XlsxReader::Sheet sheet = XlsxReader(xlsx).sheet(0);
  ASSERT_EQ(sheet.rows.size(), 5) << "header, the group, two cities, the group's count";
  // The group row holds the grouped column's name, its value and the group's row count as one text
  // in the first cell.
  EXPECT_EQ(sheet.rows[1].value(0), QVariant(QStringLiteral("Region: Biobío (2)")));
  // The count sits in column 2, where Id falls in the view's order Nombre;Region;Id, and it is
  // read back as a number rather than text.
  EXPECT_EQ(sheet.rows[4].value(2), QVariant(2.0));
  // The footer row is nested one outline level under its group, matching the single grouping
  // column.
  EXPECT_EQ(sheet.rows[4].outlineLevel, 1);

  // With no --workspace and no --user the tool must exit with 2, which keeps bad usage apart from
  // the 1 given for a dataset id that does not exist.
  const auto usage =
      tool.run({QStringLiteral("export"), QStringLiteral("--id"), QStringLiteral("110")}, QStringLiteral("analista"));
  EXPECT_EQ(usage.first, 2);
  const auto missing =
      tool.run(QStringList{QStringLiteral("rows")} + login + QStringList{QStringLiteral("--id"), QStringLiteral("999")},
               QStringLiteral("analista"));
  EXPECT_EQ(missing.first, 1);
  // The error output must name the unknown id.
  EXPECT_TRUE(missing.second.contains(QStringLiteral("999"))) << missing.second.toStdString();
}

// Drives QProcess by hand rather than through Tool::run, because the export has to be interrupted
// while it is still running.
TEST(DatasetCommand, AnInterruptedExportLeavesThePreviousFileAndNoPartOfTheNewOne) {
  Tool tool;
  if (!QFileInfo::exists(tool.program)) GTEST_SKIP() << "vdtool is not built in this build folder";
  QDir out(tool.home.filePath(QStringLiteral("salida")));
  ASSERT_TRUE(out.mkpath(QStringLiteral(".")));
  const QString book = out.filePath(QStringLiteral("movimientos.xlsx"));
  // A placeholder file stands at the target path, so the test can tell whether the interrupted
  // export replaced it or changed it.
  QFile previous(book);
  ASSERT_TRUE(previous.open(QIODevice::WriteOnly));
  previous.write("libro anterior");
  previous.close();

  QProcess p;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("XDG_DATA_HOME"), tool.home.filePath(QStringLiteral("data")));
  env.insert(QStringLiteral("XDG_CONFIG_HOME"), tool.home.filePath(QStringLiteral("config")));
  env.insert(QStringLiteral("VENDIMAR_PASSWORD"), QStringLiteral("admin"));
  p.setProcessEnvironment(env);
  p.start(tool.program, {QStringLiteral("dataset"), QStringLiteral("export"), QStringLiteral("--workspace"),
                         QStringLiteral("demo"), QStringLiteral("--user"), QStringLiteral("admin"),
                         QStringLiteral("--id"), QStringLiteral("112"), QStringLiteral("--xlsx"), book});
  // Interrupt once the export has begun writing (its temporary file is there).
  const auto partial = [&out] { return out.entryList(QDir::Files | QDir::Hidden).filter(QStringLiteral(".parcial")); };
  QElapsedTimer waited;
  waited.start();
  while (partial().isEmpty() && p.state() != QProcess::NotRunning && waited.elapsed() < 60000) QThread::msleep(5);
  ASSERT_FALSE(partial().isEmpty()) << "the export never started: " << p.readAllStandardError().toStdString();
  // The tool must catch the signal and end on its own with a normal exit and code 130, not be
  // killed by the signal.
  p.terminate();  // SIGTERM
  ASSERT_TRUE(p.waitForFinished(60000));
  EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(p.exitCode(), 130) << p.readAllStandardError().toStdString();
  ASSERT_TRUE(previous.open(QIODevice::ReadOnly));
  // The earlier content must still be whole and the .parcial file gone: an interrupted export
  // neither overwrites the target nor leaves its temporary file behind.
  EXPECT_EQ(previous.readAll(), QByteArray("libro anterior"));
  EXPECT_TRUE(partial().isEmpty()) << partial().join(QLatin1Char(' ')).toStdString();
}
