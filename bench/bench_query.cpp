// TvdQuery Open plus a walk over every field of a large select, beside a raw C-API loop
// over the same statement that copies every value into a plain in-memory table.
//   bench_query [--rows N] [--only sqlite|mariadb] [--dir DIR]
// MariaDB is measured when VD_MARIADB_PORT names a server (scripts/bench starts one).
#include "BenchArgs.h"
#include "data/Process.h"
#include "data/TvdQuery.h"
#include "data/mariadb/MariaDbConnection.h"
#include "data/sqlite/SqliteConnection.h"

#include "data/ProcessEnvironment.h"

#include <mysql.h>
#include <sqlite3.h>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <cstdio>
#include <string>
#include <vector>

using namespace vd::data;

namespace {

// The plain table of the reference: one vector per column, texts as std::string.
struct PlainTable {
  // Columns are filled in the order of kSelect, each vector taking one entry per row.
  std::vector<long long> id, cantidad;
  std::vector<std::string> nombre, ciudad, fecha, nota;
  std::vector<double> monto;
  std::vector<unsigned char> nulls;
  // Counts 8 bytes per id, cantidad, monto and fecha value and the text length of each string,
  // leaving out container overhead. Row 1 has 'Cliente número 1' at 17 UTF-8 bytes, 'Valparaíso'
  // at 11 and 'Nota 1 del registro' at 19, so 4 * 8 + 47 = 79 bytes.
  size_t rawBytes() const {
    size_t bytes = (id.size() + cantidad.size() + monto.size()) * 8 + fecha.size() * 8;
    for (const auto* column : {&nombre, &ciudad, &nota})
      for (const auto& s : *column) bytes += s.size();
    return bytes;
  }
  void reserve(size_t n) {
    for (auto* v : {&id, &cantidad}) v->reserve(n);
    for (auto* v : {&nombre, &ciudad, &fecha, &nota}) v->reserve(n);
    monto.reserve(n);
  }
};

// Shared by both references and the project path; walk and the reference loops read the columns by
// position 0 to 6 in this order.
const char* kSelect = "select Id, Nombre, Ciudad, Fecha, Monto, Cantidad, Nota from bench";

// Builds one parenthesised row for a multi-row insert; %1 appears twice so the id also numbers the
// name. For i = 1 the city is the second entry, Monto is 1.25 and Cantidad 1; Monto wraps every
// 100,000 rows and Fecha every 1,500.
QString rowValues(int i) {
  static const char* const cities[] = {"Santiago", "Valparaíso", "Concepción", "La Serena", "Temuco", "Antofagasta"};
  return QStringLiteral("(%1,'Cliente número %1','%2','%3',%4,%5,'Nota %6 del registro')")
      .arg(i)
      .arg(QString::fromUtf8(cities[i % 6]))
      .arg(QDate(2020, 1, 1).addDays(i % 1500).toString(Qt::ISODate))
      .arg(QString::number((i % 100000) * 1.25, 'f', 2))
      .arg(i % 97)
      .arg(i % 1000);
}

// The key column differs because MariaDB takes int primary key while SQLite keeps integer primary
// key as the rowid.
void fill(Connection& c, int rows, bool mysql) {
  c.execute(QStringLiteral("create table bench (Id %1, Nombre varchar(60), Ciudad varchar(40), Fecha date, "
                           "Monto double, Cantidad int, Nota varchar(60))")
                .arg(mysql ? QStringLiteral("int primary key") : QStringLiteral("integer primary key")));
  // All inserts go in one transaction; each batch of 2000 rows is one statement, so 5000 rows give
  // inserts of 2000, 2000 and 1000.
  c.beginTransaction();
  QStringList batch;
  for (int i = 1; i <= rows; ++i) {
    batch << rowValues(i);
    if (batch.size() == 2000 || i == rows) {
      c.execute(QStringLiteral("insert into bench values ") + batch.join(QLatin1Char(',')));
      batch.clear();
    }
  }
  c.commit();
}

// The field references are taken once and read again after each Next, so they follow the current
// record. The checksum is returned so the reads are not dropped as unused.
double walk(TvdQuery& q) {
  // Every field read through its own type, as a viewer or script would.
  double checksum = 0;
  TMemDataSet& ds = q.DataSet();
  TField& id = ds.Field(0);
  TField& nombre = ds.Field(1);
  TField& ciudad = ds.Field(2);
  TField& fecha = ds.Field(3);
  TField& monto = ds.Field(4);
  TField& cantidad = ds.Field(5);
  TField& nota = ds.Field(6);
  for (q.First(); !q.Eof(); q.Next()) {
    checksum += id.AsInteger() + nombre.AsString().size() + ciudad.AsString().size() + fecha.AsDateTime().date().day() +
                monto.AsFloat() + cantidad.AsInteger() + nota.AsString().size();
  }
  return checksum;
}

// seconds starts high so any run beats it; memory is filled only by project, raw only by the
// references.
struct Result {
  double seconds = 1e9;
  size_t memory = 0;
  size_t raw = 0;
  qsizetype rows = 0;
};

// Times each whole call, opening and connecting included, and keeps the fastest Result entire, so
// its memory and rows come from that same run.
template <typename F>
Result bestOf(int runs, F run) {
  Result best;
  for (int i = 0; i < runs; ++i) {
    QElapsedTimer t;
    t.start();
    Result r = run();
    r.seconds = t.nsecsElapsed() / 1e9;
    if (r.seconds < best.seconds) best = r;
  }
  return best;
}

// The memory ratio divides the project's held bytes by the reference's raw bytes: 150 MB held over
// 60 MB raw prints 2.50.
void report(const char* name, const Result& project, const Result& reference) {
  std::printf("%s: project %.3f s, reference %.3f s, ratio %.2f\n", name, project.seconds, reference.seconds,
              project.seconds / reference.seconds);
  std::printf("%s memory: held result %.1f MB, raw data %.1f MB, ratio %.2f (%lld rows)\n", name,
              project.memory / 1048576.0, reference.raw / 1048576.0, double(project.memory) / double(reference.raw),
              static_cast<long long>(project.rows));
}

// Opens the file read-only; the key and page size are set before the first read, since SQLCipher
// needs them to decrypt the pages.
Result sqliteReference(const QByteArray& path, const QByteArray& key) {
  sqlite3* db = nullptr;
  sqlite3_open_v2(path.constData(), &db, SQLITE_OPEN_READONLY, nullptr);
  sqlite3_key(db, key.constData(), static_cast<int>(key.size()));
  sqlite3_exec(db, "PRAGMA cipher_page_size = 4096;", nullptr, nullptr, nullptr);
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(db, kSelect, -1, &st, nullptr);
  PlainTable t;
  // column_text is called before column_bytes, the order in which SQLite's byte count matches the
  // returned UTF-8 text.
  auto text = [st](int c) {
    return std::string(reinterpret_cast<const char*>(sqlite3_column_text(st, c)),
                       static_cast<size_t>(sqlite3_column_bytes(st, c)));
  };
  while (sqlite3_step(st) == SQLITE_ROW) {
    t.id.push_back(sqlite3_column_int64(st, 0));
    t.nombre.push_back(text(1));
    t.ciudad.push_back(text(2));
    t.fecha.push_back(text(3));
    t.monto.push_back(sqlite3_column_double(st, 4));
    t.cantidad.push_back(sqlite3_column_int64(st, 5));
    t.nota.push_back(text(6));
  }
  sqlite3_finalize(st);
  sqlite3_close(db);
  Result r;
  r.raw = t.rawBytes();
  r.rows = static_cast<qsizetype>(t.id.size());
  return r;
}

Result mariaReference(const QString& host, int port, const QString& user, const QString& password,
                      const QString& database) {
  MYSQL* db = mysql_init(nullptr);
  // utf8mb4 has the server send text as UTF-8, the same encoding the SQLite side returns.
  mysql_options(db, MYSQL_SET_CHARSET_NAME, "utf8mb4");
  mysql_real_connect(db, host.toUtf8().constData(), user.toUtf8().constData(), password.toUtf8().constData(),
                     database.toUtf8().constData(), static_cast<unsigned>(port), nullptr, 0);
  mysql_real_query(db, kSelect, std::strlen(kSelect));
  // mysql_use_result streams rows from the server one at a time instead of fetching the whole
  // result first, so only PlainTable holds the data.
  MYSQL_RES* res = mysql_use_result(db);
  PlainTable t;
  while (MYSQL_ROW row = mysql_fetch_row(res)) {
    const unsigned long* len = mysql_fetch_lengths(res);
    // The text protocol returns numbers as strings, so they are converted here; texts take their
    // lengths from mysql_fetch_lengths.
    t.id.push_back(std::strtoll(row[0], nullptr, 10));
    t.nombre.emplace_back(row[1], len[1]);
    t.ciudad.emplace_back(row[2], len[2]);
    t.fecha.emplace_back(row[3], len[3]);
    t.monto.push_back(std::strtod(row[4], nullptr));
    t.cantidad.push_back(std::strtoll(row[5], nullptr, 10));
    t.nota.emplace_back(row[6], len[6]);
  }
  mysql_free_result(res);
  mysql_close(db);
  Result r;
  r.raw = t.rawBytes();
  r.rows = static_cast<qsizetype>(t.id.size());
  return r;
}

// Opens through TvdQuery as a UNIDAC-type connection, walks every field, then reads MemoryBytes
// from the data set that still holds all rows.
Result project(Process& process, const QString& connectString) {
  TvdQuery q(process);
  q.SetTipoConexion(QStringLiteral("UNIDAC"));
  q.SetConnectionString(connectString);
  q.SetSQL(QString::fromLatin1(kSelect));
  q.Open();
  // volatile keeps the checksum, and with it the walk, from being optimised away.
  volatile double sink = walk(q);
  (void)sink;
  Result r;
  r.memory = static_cast<size_t>(q.DataSet().MemoryBytes());
  r.rows = q.RecordCount();
  return r;
}

}  // namespace

int main(int argc, char** argv) {
  vd::data::prepareProcessEnvironment();
  QCoreApplication app(argc, argv);
  QStringList args = app.arguments();
  auto option = [&args](const char* name, const QString& fallback) { return benchOption(args, name, fallback); };
  // One million rows unless --rows says otherwise; the count is part of the file and database
  // names, so each size is built once and reused.
  const int rows = option("--rows", QStringLiteral("1000000")).toInt();
  const QString only = option("--only", QString());
  const QString dir = option("--dir", QDir::tempPath() + QStringLiteral("/vendimar-bench"));
  QDir().mkpath(dir);
  const int runs = 3;

  if (only.isEmpty() || only == QLatin1String("sqlite")) {
    const QString file = QStringLiteral("%1/bench-%2.db").arg(dir).arg(rows);
    const QByteArray key = "clave-de-prueba";
    const QString cs =
        QStringLiteral("Provider Name=sqlite;Database=%1;Encryption Key=%2").arg(file, QString::fromLatin1(key));
    if (!QFileInfo::exists(file)) {
      std::printf("creating %s ...\n", qPrintable(file));
      // Force Create Database is added only for this creating connection.
      SqliteConnection c(cs + QStringLiteral(";Force Create Database=True"));
      fill(c, rows, false);
    }
    Process process;
    // The reference runs first on the same file, and each side keeps the best of three runs.
    const Result ref = bestOf(runs, [&] { return sqliteReference(file.toUtf8(), key); });
    const Result mine = bestOf(runs, [&] { return project(process, cs); });
    report("sqlcipher", mine, ref);
  }
  // MariaDB is measured only when VD_MARIADB_PORT is set and, as with SQLite, only when --only is
  // empty or names it.
  if ((only.isEmpty() || only == QLatin1String("mariadb")) && qEnvironmentVariableIsSet("VD_MARIADB_PORT")) {
    const QString host = qEnvironmentVariable("VD_MARIADB_HOST", QStringLiteral("127.0.0.1"));
    const int port = qEnvironmentVariableIntValue("VD_MARIADB_PORT");
    const QString user = qEnvironmentVariable("VD_MARIADB_USER"),
                  password = qEnvironmentVariable("VD_MARIADB_PASSWORD");
    const QString database = QStringLiteral("vdbench_%1").arg(rows);
    const QString server = QStringLiteral("Provider Name=mySQL;Data Source=%1;Port=%2;User ID=%3;Password=%4")
                               .arg(host)
                               .arg(port)
                               .arg(user, password);
    // admin connects without a database, only to create the bench's own one.
    MariaDbConnection admin(server);
    admin.execute(QStringLiteral("CREATE DATABASE IF NOT EXISTS %1").arg(database));
    const QString cs = server + QStringLiteral(";Database=") + database;
    {
      // probe counts whether the bench table exists, and fill runs only when that count is 0; the
      // block closes this connection before timing starts.
      TMemDataSet probe;
      MariaDbConnection c(cs);
      c.select(
          QStringLiteral(
              "select count(*) as n from information_schema.tables where table_schema = '%1' and table_name = 'bench'")
              .arg(database),
          probe);
      if (probe.FieldByName(QStringLiteral("n")).AsInteger() == 0) {
        std::printf("creating %s.bench ...\n", qPrintable(database));
        fill(c, rows, true);
      }
    }
    Process process;
    const Result ref = bestOf(runs, [&] { return mariaReference(host, port, user, password, database); });
    const Result mine = bestOf(runs, [&] { return project(process, cs); });
    report("mariadb", mine, ref);
  } else if (only == QLatin1String("mariadb")) {
    std::printf("mariadb: skipped, VD_MARIADB_PORT is not set\n");
  }
  return 0;
}
