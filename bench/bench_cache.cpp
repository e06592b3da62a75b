// The local model cache copy of a change log of N rows (1,000,000 by default) into the
// encrypted cache file, beside a raw C loop that reads the same source table and writes
// the same rows with one prepared insert into an SQLCipher file with 4096-byte pages.
//   bench_cache [--rows N] [--only sqlite|mariadb] [--dir DIR]
// The project figure is the whole DescargarModeloLocal (eleven tables made, eight copied;
// all but the change log hold a few hundred rows). MariaDB is measured when
// VD_MARIADB_PORT names a server (scripts/bench starts one).
#include "BenchArgs.h"
#include "app/LocalModelCache.h"
#include "data/EDatabaseError.h"
#include "data/Process.h"
#include "data/ProcessEnvironment.h"
#include "data/TMemDataSet.h"
#include "data/mariadb/MariaDbConnection.h"
#include "data/sqlite/SqliteConnection.h"
#include "session/DemoWorkspace.h"

#include <mysql.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <cstdio>
#include <cstdlib>
#include <cstring>

using namespace vd::data;

namespace {

// The reference's Target and the project's LocalModelCache both use this key, so both cache files
// are encrypted the same way.
const QString kKey = QStringLiteral("Tarsk_qVelmon_ruix");
// The references read the result by position (0 for Id, 7 for Tabla, 8 for Accion, 9 for
// Id_registro), so they depend on the column order of mn_bitacora_general.
const char* const kSelect = "select * from mn_bitacora_general";

// Replaces the change log with rows whose Ids run from 1 to rows, all in one transaction. For
// example, i = 7 gives Tabla "formulario", Accion "update" (7 % 3 is 1) and Id_registro 7. i = 3
// gives "cubo", "insert" and 3.
void fillChangeLog(Connection& c, int rows) {
  static const char* const tables[] = {"conjunto_dato", "formulario", "tabla", "cubo", "pagina_web", "origen_dato"};
  c.execute(QStringLiteral("delete from mn_bitacora_general"));
  c.beginTransaction();
  QStringList batch;
  for (int i = 1; i <= rows; ++i) {
    batch << QStringLiteral("(%1, 1, 2, '2024-01-15 10:00:00', 2, '2024-01-15 10:00:00', null, '%2', '%3', %4)")
                 .arg(i)
                 .arg(QLatin1String(tables[i % 6]), QLatin1String(i % 3 ? "update" : "insert"))
                 .arg(i % 5000);
    // Each multi-row insert carries up to 2000 rows, and the last one carries the remainder. With
    // 4500 rows that is 2000, 2000 and 500. With 0 rows nothing is inserted, so the table is left
    // empty.
    if (batch.size() == 2000 || i == rows) {
      c.execute(
          QStringLiteral(
              "insert into mn_bitacora_general (Id, vd_Estado, vd_Usuario_creacion, vd_Fecha_creacion, "
              "vd_Usuario_modificacion, vd_Fecha_modificacion, vd_Descripcion, Tabla, Accion, Id_registro) values ") +
          batch.join(QLatin1Char(',')));
      batch.clear();
    }
  }
  c.commit();
}

// A failed count, such as one on a missing table, gives -1. That never equals a positive row
// count, so main goes on to fill the table.
qint64 changeLogRows(Connection& c) {
  TMemDataSet n;
  try {
    c.select(QStringLiteral("select count(*) as n from mn_bitacora_general"), n);
  } catch (const EDatabaseError&) {
    return -1;
  }
  return n.FieldByName(QStringLiteral("n")).AsLargeInt();
}

// User plus system processor time of the whole process, covering all its threads, in seconds.
double cpuSeconds() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// Each figure starts at 1e9 so that the first run's measurement always becomes the minimum.
struct Figures {
  double project = 1e9, reference = 1e9;        // wall seconds
  double projectCpu = 1e9, referenceCpu = 1e9;  // processor seconds, less moved by other load
};

// The best of several runs of each, taken in turns so that both meet the same load.
template <typename R, typename P>
Figures bestOf(int runs, R reference, P project) {
  // Each figure keeps its own minimum, so the best wall time and the best processor time may come
  // from different runs.
  Figures best;
  for (int i = 0; i < runs; ++i) {
    QElapsedTimer t;
    t.start();
    double cpu = cpuSeconds();
    // The reference runs before the project in every round, so both meet the same load and file
    // cache state.
    reference();
    best.reference = std::min(best.reference, t.nsecsElapsed() / 1e9);
    best.referenceCpu = std::min(best.referenceCpu, cpuSeconds() - cpu);
    t.restart();
    cpu = cpuSeconds();
    project();
    best.project = std::min(best.project, t.nsecsElapsed() / 1e9);
    best.projectCpu = std::min(best.projectCpu, cpuSeconds() - cpu);
  }
  return best;
}

// The ratios divide the project by the reference, so a value above 1 means the project took
// longer.
void report(const char* name, const Figures& f) {
  std::printf("%s: project %.3f s, reference %.3f s, ratio %.2f\n", name, f.project, f.reference,
              f.project / f.reference);
  std::printf("%s processor time: project %.3f s, reference %.3f s, ratio %.2f\n", name, f.projectCpu, f.referenceCpu,
              f.projectCpu / f.referenceCpu);
  std::fflush(stdout);
}

// The cache file of the reference: the change log's four columns, one transaction, one
// prepared insert.
struct Target {
  // One Target lives for one run. The constructor deletes any earlier file, so each run writes
  // into an empty cache.
  sqlite3* db = nullptr;
  sqlite3_stmt* insert = nullptr;
  explicit Target(const QString& folder) {
    QDir().mkpath(folder);
    const QByteArray file = (folder + QStringLiteral("/baselocal.db")).toUtf8();
    QFile::remove(QString::fromUtf8(file));
    sqlite3_open_v2(file.constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    const QByteArray key = kKey.toUtf8();
    // The key is given before any other statement, because SQLCipher needs it before the first
    // page is read or written.
    sqlite3_key(db, key.constData(), static_cast<int>(key.size()));
    sqlite3_exec(db, "PRAGMA cipher_page_size = 4096;", nullptr, nullptr, nullptr);
    // The transaction opened here stays open until the destructor commits it, so every row of a
    // run goes in with a single commit.
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_exec(db, "create table bitacora_general (Id INTEGER, Tabla TEXT(50), Accion TEXT(50), Id_registro INTEGER)",
                 nullptr, nullptr, nullptr);
    sqlite3_prepare_v2(db, "insert into bitacora_general (Id, Tabla, Accion, Id_registro) values (?,?,?,?)", -1,
                       &insert, nullptr);
  }
  void row(long long id, const char* tabla, int tablaLen, const char* accion, int accionLen, long long registro) {
    sqlite3_bind_int64(insert, 1, id);
    // SQLITE_STATIC is enough here because the source's buffers stay valid until row() has stepped
    // and reset the insert.
    sqlite3_bind_text(insert, 2, tabla, tablaLen, SQLITE_STATIC);
    sqlite3_bind_text(insert, 3, accion, accionLen, SQLITE_STATIC);
    sqlite3_bind_int64(insert, 4, registro);
    // A failed insert is reported but does not stop the copy. The timing still counts the whole
    // run.
    if (sqlite3_step(insert) != SQLITE_DONE) std::fprintf(stderr, "reference: %s\n", sqlite3_errmsg(db));
    sqlite3_reset(insert);
  }
  ~Target() {
    // The insert is finalized before the commit and the close, since sqlite3_close refuses a
    // connection that still has open statements.
    sqlite3_finalize(insert);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db);
  }
};

// The source metadata file is opened read-only and without a key. Only the four columns the cache
// keeps are copied.
void sqliteReference(const QString& sourceFile, const QString& folder) {
  Target target(folder);
  sqlite3* source = nullptr;
  // A failed open leaves the prepare and step failing, so the loop copies no rows.
  sqlite3_open_v2(sourceFile.toUtf8().constData(), &source, SQLITE_OPEN_READONLY, nullptr);
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(source, kSelect, -1, &st, nullptr);
  while (sqlite3_step(st) == SQLITE_ROW) {
    target.row(sqlite3_column_int64(st, 0), reinterpret_cast<const char*>(sqlite3_column_text(st, 7)),
               sqlite3_column_bytes(st, 7), reinterpret_cast<const char*>(sqlite3_column_text(st, 8)),
               sqlite3_column_bytes(st, 8), sqlite3_column_int64(st, 9));
  }
  sqlite3_finalize(st);
  sqlite3_close(source);
}

void mariaReference(const QString& host, int port, const QString& user, const QString& password,
                    const QString& database, const QString& folder) {
  Target target(folder);
  MYSQL* db = mysql_init(nullptr);
  mysql_options(db, MYSQL_SET_CHARSET_NAME, "utf8mb4");
  mysql_real_connect(db, host.toUtf8().constData(), user.toUtf8().constData(), password.toUtf8().constData(),
                     database.toUtf8().constData(), static_cast<unsigned>(port), nullptr, 0);
  mysql_real_query(db, kSelect, std::strlen(kSelect));
  // mysql_use_result streams rows from the server instead of buffering the whole result. MariaDB
  // gives every value as text, so the integers are parsed with strtoll and the lengths of the
  // texts come from mysql_fetch_lengths.
  MYSQL_RES* res = mysql_use_result(db);
  while (MYSQL_ROW row = mysql_fetch_row(res)) {
    const unsigned long* len = mysql_fetch_lengths(res);
    target.row(std::strtoll(row[0], nullptr, 10), row[7], static_cast<int>(len[7]), row[8], static_cast<int>(len[8]),
               std::strtoll(row[9], nullptr, 10));
  }
  mysql_free_result(res);
  mysql_close(db);
}

// The session fields set here are all that the cache download gets from the process. A failure is
// printed, and its time is still measured.
void project(const QString& record, const QString& folder) {
  Process process;
  process.session.record = record;
  process.session.userId = 2;
  process.session.workspace = QStringLiteral("BENCH");
  process.modeloLocal = true;
  vd::app::LocalModelCache cache(process, folder, kKey);
  if (cache.DescargarModeloLocal() != vd::app::LocalModelCache::Resultado::Descargado)
    std::fprintf(stderr, "project: %s\n", qPrintable(cache.error()));
}

}  // namespace

int main(int argc, char** argv) {
  vd::data::prepareProcessEnvironment();
  QCoreApplication app(argc, argv);
  QStringList args = app.arguments();
  auto option = [&args](const char* name, const QString& fallback) { return benchOption(args, name, fallback); };
  // The default is 1,000,000 rows. A value that does not parse becomes 0.
  const int rows = option("--rows", QStringLiteral("1000000")).toInt();
  const QString only = option("--only", QString());
  const QString dir = option("--dir", QDir::tempPath() + QStringLiteral("/vendimar-bench"));
  const QString seed = QStringLiteral(VD_SOURCE_DIR "/demo");
  const int runs = 5;

  if (only.isEmpty() || only == QLatin1String("sqlite")) {
    // Each row count gets its own workspace, so runs with different --rows values keep their
    // filled metadata and refill only when the count differs.
    const QString workspace = QStringLiteral("%1/cache-workspace-%2").arg(dir).arg(rows);
    const QString metadata = workspace + QStringLiteral("/metadatos.db");
    vd::session::DemoWorkspace(seed).ensureSqlite(workspace);
    {
      // The connection is scoped to this block, so it is closed before the timed runs open the
      // same file.
      SqliteConnection c(QStringLiteral("Provider Name=sqlite;Database=") + metadata);
      if (changeLogRows(c) != rows) {
        std::printf("filling %s with %d change log rows ...\n", qPrintable(metadata), rows);
        fillChangeLog(c, rows);
      }
    }
    const QString record = vd::session::DemoWorkspace::sqliteRecord(metadata, QStringLiteral("mn_"));
    report("cache from sqlite", bestOf(
                                    runs, [&] { sqliteReference(metadata, dir + QStringLiteral("/cache-reference")); },
                                    [&] { project(record, dir + QStringLiteral("/cache-project")); }));
  }
  // MariaDB is measured only when VD_MARIADB_PORT is set. The skip line below is printed only when
  // --only mariadb asked for it explicitly.
  if ((only.isEmpty() || only == QLatin1String("mariadb")) && qEnvironmentVariableIsSet("VD_MARIADB_PORT")) {
    const QString host = qEnvironmentVariable("VD_MARIADB_HOST", QStringLiteral("127.0.0.1"));
    const int port = qEnvironmentVariableIntValue("VD_MARIADB_PORT");
    const QString user = qEnvironmentVariable("VD_MARIADB_USER"),
                  password = qEnvironmentVariable("VD_MARIADB_PASSWORD");
    const QString server = QStringLiteral("Provider Name=mySQL;Data Source=%1;Port=%2;User ID=%3;Password=%4")
                               .arg(host)
                               .arg(port)
                               .arg(user, password);
    // The database name depends on the row count, for example "vdbench_cache1000000_metadatos" for
    // the default.
    const QString prefix = QStringLiteral("vdbench_cache%1_").arg(rows);
    const QString database = prefix + QStringLiteral("metadatos");
    bool ready = false;
    // A missing database or a failed connection is caught and leaves ready false. The demo is then
    // loaded again and the change log filled.
    try {
      MariaDbConnection c(server + QStringLiteral(";Database=") + database);
      ready = changeLogRows(c) == rows;
    } catch (const EDatabaseError&) {
    }
    if (!ready) {
      std::printf("loading the demo into %s* and filling %d change log rows ...\n", qPrintable(prefix), rows);
      vd::session::DemoWorkspace(seed).loadMariaDb(server, prefix);
      MariaDbConnection c(server + QStringLiteral(";Database=") + database);
      fillChangeLog(c, rows);
    }
    const QString record = vd::session::DemoWorkspace::mariaDbRecord(server, database, QStringLiteral("mn_"));
    report("cache from mariadb",
           bestOf(
               runs,
               [&] { mariaReference(host, port, user, password, database, dir + QStringLiteral("/cache-reference")); },
               [&] { project(record, dir + QStringLiteral("/cache-project")); }));
  } else if (only == QLatin1String("mariadb")) {
    std::printf("cache from mariadb: skipped, VD_MARIADB_PORT is not set\n");
  }
  return 0;
}
