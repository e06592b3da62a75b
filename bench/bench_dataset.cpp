// The dataset viewer's work on a large result, each case beside a plain reference:
//   open    TvdQuery Open of 1,000,000 rows on SQLCipher and the grid model bound to them,
//           beside a raw C-API load of the same rows into a plain in-memory table
//   first screen / streamed open
//           the viewer's run: the statement on a worker thread, its rows taken into the grid
//           (a GridView, painted offscreen) in parts; the time until the first screen of rows
//           is painted and until the whole result is in the grid, on SQLCipher and on MariaDB
//           (when VD_MARIADB_PORT names a server; scripts/bench starts one)
//   memory  the held result beside the raw data (numbers 8 bytes, texts their UTF-8 bytes)
//   csv     the grid's CSV export of those rows, beside `sqlite3 -csv -separator ';'` (the shell
//           built with SQLCipher, `sqlcipher`) on the same table and beside a buffered writer over the plain table that
//           formats with std::to_chars
//   group   grouping the rows by a column of 4,000 values with a Suma group summary, beside a
//           std::unordered_map aggregation of the plain table
//   xlsx    the grid's workbook export of 100,000 rows, beside a plain libxlsxwriter loop
//   bench_dataset [--rows N] [--only streamed] [--dir DIR]
#include "BenchArgs.h"
#include "data/CargaPorPartes.h"
#include "data/Process.h"
#include "data/ProcessEnvironment.h"
#include "data/TvdQuery.h"
#include "data/mariadb/MariaDbConnection.h"
#include "data/sqlite/SqliteConnection.h"
#include "viewers/CsvExport.h"
#include "viewers/GridModel.h"
#include "viewers/XlsxExport.h"
#include "viewers/widgets/GridView.h"

#include <malloc.h>
#include <sqlite3.h>
#include <xlsxwriter.h>
#include <QApplication>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTreeView>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

using namespace vd::data;
using namespace vd::viewers;

namespace {

const char* kSelect = "select Id, Nombre, Grupo, Fecha, Monto, Cantidad, Nota from bench_grilla";
const char* kClave = "clave-de-prueba";
constexpr int kGrupos = 4000;

// The reference's table: one vector per column, texts as std::string.
struct PlainTable {
  std::vector<long long> id, cantidad;
  std::vector<std::string> nombre, grupo, fecha, nota;
  std::vector<double> monto;
  size_t rows() const { return id.size(); }
  size_t rawBytes() const {
    size_t bytes = (id.size() + cantidad.size() + monto.size()) * 8 + fecha.size() * 8;
    for (const auto* column : {&nombre, &grupo, &nota})
      for (const auto& s : *column) bytes += s.size();
    return bytes;
  }
};

void fill(Connection& c, int rows) {
  c.execute(
      QStringLiteral("create table bench_grilla (Id integer primary key, Nombre varchar(60), Grupo varchar(20), "
                     "Fecha date, Monto double, Cantidad int, Nota varchar(60))"));
  c.beginTransaction();
  QStringList batch;
  for (int i = 1; i <= rows; ++i) {
    batch << QStringLiteral("(%1,'Cliente número %1','Grupo %2','%3',%4,%5,'Nota %6; del registro')")
                 .arg(i)
                 .arg((i * 7919) % kGrupos, 4, 10, QLatin1Char('0'))
                 .arg(QDate(2020, 1, 1).addDays(i % 1500).toString(Qt::ISODate))
                 .arg(QString::number((i % 100000) * 1.25, 'f', 2))
                 .arg(i % 97)
                 .arg(i % 1000);
    if (batch.size() == 2000 || i == rows) {
      c.execute(QStringLiteral("insert into bench_grilla values ") + batch.join(QLatin1Char(',')));
      batch.clear();
    }
  }
  c.commit();
}

PlainTable loadPlain(const QByteArray& path, int limit = -1) {
  sqlite3* db = nullptr;
  sqlite3_open_v2(path.constData(), &db, SQLITE_OPEN_READONLY, nullptr);
  sqlite3_key(db, kClave, int(std::strlen(kClave)));
  sqlite3_exec(db, "PRAGMA cipher_page_size = 4096;", nullptr, nullptr, nullptr);
  sqlite3_stmt* st = nullptr;
  const std::string sql = std::string(kSelect) + (limit > 0 ? " limit " + std::to_string(limit) : std::string());
  sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr);
  PlainTable t;
  auto text = [st](int c) {
    return std::string(reinterpret_cast<const char*>(sqlite3_column_text(st, c)), size_t(sqlite3_column_bytes(st, c)));
  };
  while (sqlite3_step(st) == SQLITE_ROW) {
    t.id.push_back(sqlite3_column_int64(st, 0));
    t.nombre.push_back(text(1));
    t.grupo.push_back(text(2));
    t.fecha.push_back(text(3));
    t.monto.push_back(sqlite3_column_double(st, 4));
    t.cantidad.push_back(sqlite3_column_int64(st, 5));
    t.nota.push_back(text(6));
  }
  sqlite3_finalize(st);
  sqlite3_close(db);
  return t;
}

double seconds(const std::function<void()>& run, int runs = 3) { return bestSeconds(run, runs); }

void report(const char* name, double project, double reference, double target) {
  std::printf("%s: project %.3f s, reference %.3f s, ratio %.2f (target %.1f)\n", name, project, reference,
              project / reference, target);
  std::fflush(stdout);
}

// A buffered writer of the plain table: what a hand-written export would do.
void plainCsv(const PlainTable& t, const QString& file) {
  std::FILE* out = std::fopen(QFile::encodeName(file).constData(), "wb");
  std::string buffer;
  buffer.reserve(1 << 20);
  buffer += "Id;Nombre;Grupo;Fecha;Monto;Cantidad;Nota\r\n";
  char number[32];
  auto text = [&buffer](const std::string& s) {
    if (s.find_first_of(";\"\r\n") == std::string::npos) {
      buffer += s;
      return;
    }
    buffer += '"';
    for (const char c : s) {
      if (c == '"') buffer += '"';
      buffer += c;
    }
    buffer += '"';
  };
  for (size_t i = 0; i < t.rows(); ++i) {
    buffer.append(number, std::to_chars(number, number + sizeof number, t.id[i]).ptr);
    buffer += ';';
    text(t.nombre[i]);
    buffer += ';';
    text(t.grupo[i]);
    buffer += ';';
    buffer += t.fecha[i];
    buffer += ';';
    buffer.append(number, std::to_chars(number, number + sizeof number, t.monto[i]).ptr);
    buffer += ';';
    buffer.append(number, std::to_chars(number, number + sizeof number, t.cantidad[i]).ptr);
    buffer += ';';
    text(t.nota[i]);
    buffer += "\r\n";
    if (buffer.size() >= (1 << 20)) {
      std::fwrite(buffer.data(), 1, buffer.size(), out);
      buffer.clear();
    }
  }
  std::fwrite(buffer.data(), 1, buffer.size(), out);
  std::fclose(out);
}

void plainXlsx(const PlainTable& t, const QString& file) {
  lxw_workbook_options options{};
  options.constant_memory = LXW_TRUE;
  lxw_workbook* book = workbook_new_opt(QFile::encodeName(file).constData(), &options);
  lxw_worksheet* sheet = workbook_add_worksheet(book, nullptr);
  lxw_format* integer = workbook_add_format(book);
  format_set_num_format(integer, "0");
  lxw_format* date = workbook_add_format(book);
  format_set_num_format(date, "dd-mm-yyyy");
  const char* captions[] = {"Id", "Nombre", "Grupo", "Fecha", "Monto", "Cantidad", "Nota"};
  for (int c = 0; c < 7; ++c) worksheet_write_string(sheet, 0, lxw_col_t(c), captions[c], nullptr);
  for (size_t i = 0; i < t.rows(); ++i) {
    const lxw_row_t r = lxw_row_t(i + 1);
    worksheet_write_number(sheet, r, 0, double(t.id[i]), integer);
    worksheet_write_string(sheet, r, 1, t.nombre[i].c_str(), nullptr);
    worksheet_write_string(sheet, r, 2, t.grupo[i].c_str(), nullptr);
    lxw_datetime dt{};
    std::sscanf(t.fecha[i].c_str(), "%d-%d-%d", &dt.year, &dt.month, &dt.day);
    worksheet_write_datetime(sheet, r, 3, &dt, date);
    worksheet_write_number(sheet, r, 4, t.monto[i], nullptr);
    worksheet_write_number(sheet, r, 5, double(t.cantidad[i]), integer);
    worksheet_write_string(sheet, r, 6, t.nota[i].c_str(), nullptr);
  }
  workbook_close(book);
}

// The query closed and set to the bench's statement on `cs`.
void prepararConsulta(TvdQuery& query, const QString& cs, const QString& sql = QString::fromLatin1(kSelect)) {
  query.Close();
  query.SetTipoConexion(QStringLiteral("UNIDAC"));
  query.SetConnectionString(cs);
  query.SetSQL(sql);
}

// What the user sees of a run: when the first screen of rows was painted and when the whole
// result was in the grid, in seconds from the statement's start.
struct Pantalla {
  double primera = -1;
  double completa = 0;
  qsizetype filas = 0;
};

// Runs the statement as the dataset viewer does: on a worker thread, the parts taken on this
// thread into the grid, the first of them painted at once.
Pantalla abrirEnGrilla(TvdQuery& query, const QString& cs, GridModel& model, vd::viewers::GridView& grid) {
  model.setDataSet(nullptr);
  prepararConsulta(query, cs);
  query.PrepararConexion();
  Pantalla pantalla;
  QElapsedTimer reloj;
  reloj.start();
  CargaPorPartes carga;
  TMemDataSet& datos = query.DataSet();
  QObject receptor;
  const auto recibir = [&] {
    if (carga.recibir(datos) == 0 && model.dataSet()) return;
    if (!carga.hayEstructura()) return;
    if (model.dataSet()) {
      model.filasAgregadas();
      return;
    }
    model.iniciarCarga(&datos);
    grid.applyColumnsFromModel();
    grid.view()->viewport()->repaint();
    pantalla.primera = reloj.nsecsElapsed() / 1e9;
  };
  carga.avisar = [&] { QMetaObject::invokeMethod(&receptor, recibir, Qt::QueuedConnection); };
  QEventLoop espera;
  std::thread trabajo([&] {
    query.AbrirPorPartes(carga);
    QMetaObject::invokeMethod(&espera, &QEventLoop::quit, Qt::QueuedConnection);
  });
  espera.exec();
  trabajo.join();
  carga.avisar = nullptr;
  recibir();
  datos.Squeeze();
  model.terminarCarga();
  pantalla.completa = reloj.nsecsElapsed() / 1e9;
  pantalla.filas = datos.RecordCount();
  return pantalla;
}

// The best of three runs (the first screen and the whole load each their best).
Pantalla mejorDeTres(const std::function<Pantalla()>& correr) {
  Pantalla mejor;
  for (int i = 0; i < 3; ++i) {
    const Pantalla p = correr();
    if (mejor.primera < 0 || p.primera < mejor.primera) mejor.primera = p.primera;
    if (i == 0 || p.completa < mejor.completa) mejor.completa = p.completa;
    mejor.filas = p.filas;
  }
  return mejor;
}

void reportarPantalla(const char* base, const Pantalla& p) {
  std::printf("first screen (%s): %.3f s to the first painted screen of %lld rows (target 0.1 s)\n", base, p.primera,
              static_cast<long long>(p.filas));
  std::fflush(stdout);
}

// The sandbox's MariaDB with the same table, made the first time; empty without a server.
QString mariaDbConBench(int rows) {
  if (!qEnvironmentVariableIsSet("VD_MARIADB_PORT")) return QString();
  const QString server = QStringLiteral("Provider Name=mySQL;Data Source=%1;Port=%2;User ID=%3;Password=%4")
                             .arg(qEnvironmentVariable("VD_MARIADB_HOST", QStringLiteral("127.0.0.1")))
                             .arg(qEnvironmentVariableIntValue("VD_MARIADB_PORT"))
                             .arg(qEnvironmentVariable("VD_MARIADB_USER"), qEnvironmentVariable("VD_MARIADB_PASSWORD"));
  const QString database = QStringLiteral("vdgrilla_%1").arg(rows);
  MariaDbConnection(server).execute(QStringLiteral("CREATE DATABASE IF NOT EXISTS %1").arg(database));
  const QString cs = server + QStringLiteral(";Database=") + database;
  MariaDbConnection c(cs);
  TMemDataSet probe;
  c.select(QStringLiteral("select count(*) as n from information_schema.tables where table_schema = '%1' and "
                          "table_name = 'bench_grilla'")
               .arg(database),
           probe);
  if (probe.FieldByName(QStringLiteral("n")).AsInteger() == 0) {
    std::printf("creating %s.bench_grilla ...\n", qPrintable(database));
    fill(c, rows);
  }
  return cs;
}

// The viewer's run: first screen and the whole result streamed into a painted grid, on
// SQLCipher and on MariaDB.
void streamedCases(Process& process, const QString& cs, int rows, double openReference) {
  TvdQuery streamed(process);
  GridModel streamedModel;
  vd::viewers::GridView grid;
  grid.setModel(&streamedModel);
  grid.resize(1200, 800);
  grid.show();
  const Pantalla sqlite = mejorDeTres([&] { return abrirEnGrilla(streamed, cs, streamedModel, grid); });
  reportarPantalla("SQLCipher", sqlite);
  report("streamed open", sqlite.completa, openReference, 0.9);
  const QString maria = mariaDbConBench(rows);
  if (maria.isEmpty()) {
    std::printf("first screen (MariaDB): skipped, VD_MARIADB_PORT is not set\n");
  } else {
    const Pantalla p = mejorDeTres([&] { return abrirEnGrilla(streamed, maria, streamedModel, grid); });
    reportarPantalla("MariaDB", p);
    std::printf("streamed open (MariaDB): %.3f s for %lld rows\n", p.completa, static_cast<long long>(p.filas));
  }
  streamedModel.setDataSet(nullptr);
  streamed.Close();
}

}  // namespace

int main(int argc, char** argv) {
  vd::data::prepareProcessEnvironment();
  // The grid is painted offscreen: no display is needed.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QStringList args = app.arguments();
  auto option = [&args](const char* name, const QString& fallback) { return benchOption(args, name, fallback); };
  const int rows = option("--rows", QStringLiteral("1000000")).toInt();
  const QString only = option("--only", QString());
  const QString dir = option("--dir", QDir::tempPath() + QStringLiteral("/vendimar-bench"));
  QDir().mkpath(dir);
  const QString file = QStringLiteral("%1/grilla-%2.db").arg(dir).arg(rows);
  const QString cs =
      QStringLiteral("Provider Name=sqlite;Database=%1;Encryption Key=%2").arg(file, QString::fromLatin1(kClave));
  if (!QFileInfo::exists(file)) {
    std::printf("creating %s ...\n", qPrintable(file));
    SqliteConnection c(cs + QStringLiteral(";Force Create Database=True"));
    fill(c, rows);
  }
  const QString csvProject = dir + QStringLiteral("/grilla.csv");
  const QString csvReference = dir + QStringLiteral("/grilla-ref.csv");
  const QByteArray path = QFile::encodeName(file);
  const int xlsxRows = std::min(rows, 100000);

  double openReference = 0, csvWriterReference = 0, aggregateReference = 0, xlsxReference = 0, shellReference = -1;
  double rawMegabytes = 0;
  size_t groupsReference = 0;
  {
    PlainTable plain;
    openReference = seconds([&] { plain = loadPlain(path); });
    rawMegabytes = plain.rawBytes() / 1048576.0;
    csvWriterReference = seconds([&] { plainCsv(plain, csvReference); });
    aggregateReference = seconds([&] {
      std::unordered_map<std::string, double> sums;
      for (size_t i = 0; i < plain.rows(); ++i) sums[plain.grupo[i]] += plain.monto[i];
      groupsReference = sums.size();
    });
    const PlainTable smallPlain = loadPlain(path, xlsxRows);
    xlsxReference = seconds([&] { plainXlsx(smallPlain, dir + QStringLiteral("/grilla-ref.xlsx")); });
  }
  // The sqlite3 shell built with SQLCipher reads the same encrypted table.
  const QString shell = QStandardPaths::findExecutable(QStringLiteral("sqlcipher"));
  if (!shell.isEmpty()) {
    shellReference = seconds([&] {
      QProcess p;
      p.setStandardOutputFile(csvReference);
      p.start(shell, {QStringLiteral("-csv"), QStringLiteral("-header"), QStringLiteral("-separator"),
                      QStringLiteral(";"), QStringLiteral("-cmd"),
                      QStringLiteral("PRAGMA key='%1';").arg(QString::fromLatin1(kClave)), QStringLiteral("-cmd"),
                      QStringLiteral("PRAGMA cipher_page_size = 4096;"), file, QString::fromLatin1(kSelect)});
      p.waitForFinished(-1);
    });
  }

  // The project's cases, on memory given back, so that the figures of (a) are its own.
  malloc_trim(0);
  Process process;
  if (only == QLatin1String("streamed")) {
    streamedCases(process, cs, rows, openReference);
    return 0;
  }

  // (a) open until the grid is ready. The first run also gives the peak memory of holding it.
  TvdQuery query(process);
  GridModel model;
  auto open = [&] {
    model.setDataSet(nullptr);
    prepararConsulta(query, cs);
    query.Open();
    model.setDataSet(&query.DataSet());
  };
  resetPeak();
  const double baseline = procMegabytes("VmRSS:");
  const double openProject = seconds(open);
  const double peak = procMegabytes("VmHWM:");
  const double resident = procMegabytes("VmRSS:");
  report("open", openProject, openReference, 1.2);
  const double held = query.DataSet().MemoryBytes() / 1048576.0;
  std::printf(
      "open memory: peak %.1f MB, %.1f MB before opening and %.1f MB after, held result %.1f MB, raw data %.1f MB "
      "(%lld rows)\n",
      peak, baseline, resident, held, rawMegabytes, static_cast<long long>(model.dataRowCount()));
  std::printf("held memory vs raw data: %.1f MB for %.1f MB, ratio %.2f (target 1.0)\n", held, rawMegabytes,
              held / rawMegabytes);
  for (int c = 0; c < query.DataSet().FieldCount(); ++c) {
    const MemColumn& column = query.DataSet().Column(c);
    std::printf("  %-9s %6.1f MB%s\n", qPrintable(query.DataSet().Field(c).FieldName()),
                column.memoryBytes() / 1048576.0, column.diccionario() ? " (dictionary)" : "");
  }

  // (a') the viewer's run: first screen and the whole result streamed into a painted grid.
  streamedCases(process, cs, rows, openReference);

  // (b) CSV export of what the grid shows.
  const double csv = seconds([&] { CsvExport::ExportarCSV(model, csvProject); });
  if (shellReference >= 0)
    report("csv vs sqlite3 shell", csv, shellReference, 1.0);
  else
    std::printf("csv vs sqlite3 shell: skipped, the sqlcipher shell is not installed\n");
  report("csv vs to_chars writer", csv, csvWriterReference, 1.5);

  // (c) grouping by a column of 4,000 values with a Suma group summary, ranks made afresh.
  const int grupo = model.columnOfFieldName(QStringLiteral("Grupo"));
  const int monto = model.columnOfFieldName(QStringLiteral("Monto"));
  const double group = seconds([&] {
    model.setDataSet(&query.DataSet());
    model.setSummaries({{SummaryPlace::Agrupamiento, SummaryKind::Suma, QStringLiteral("#,#.00"), monto}});
    model.setGrouping({grupo});
  });
  report("group by a text column", group, aggregateReference, 1.0);
  std::printf("group: %d groups (reference %zu)\n", model.topGroupCount(), groupsReference);

  // (d) workbook export of 100,000 rows.
  TvdQuery small(process);
  prepararConsulta(small, cs, QString::fromLatin1(kSelect) + QStringLiteral(" limit %1").arg(xlsxRows));
  small.Open();
  GridModel smallModel;
  smallModel.setDataSet(&small.DataSet());
  const double xlsx = seconds([&] { XlsxExport::Exportar(smallModel, dir + QStringLiteral("/grilla.xlsx")); });
  report("xlsx", xlsx, xlsxReference, 1.3);
  return 0;
}
