/*
 * Runs statements against a SQLite file that is opened lazily on first use, with an optional
 * encryption key and read-only mode. Results come out in three ways: select loads a whole result
 * into a TMemDataSet, execute runs with named parameters, and read streams rows through a
 * RowReader. insertRows copies such a reader into a table. Every path prepares only the first
 * statement of its text and refuses any further one. Running objects count the statements in
 * flight under runningMutex_, which lets cancelarSentencia interrupt from another thread only
 * while one runs.
 */
#include "SqliteConnection.h"

#include "data/ConnectString.h"
#include "data/EDatabaseError.h"
#include "data/FastParse.h"
#include "data/OleDate.h"
#include "data/RowReader.h"
#include "data/TMemDataSet.h"
#include "data/sqlite/SqliteLibrary.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>

namespace vd::data {

namespace {

// Finalizes its statement when the scope ends, so an early throw through fail() still releases it;
// finalizing a null statement does nothing.
struct Statement {
  sqlite3_stmt* stmt = nullptr;
  ~Statement() { sqlite3_finalize(stmt); }
};

// Maps a parameter's QVariant to a SQLite binding: invalid or null to NULL, integer kinds and bool
// to 64-bit integers, dates and date-times to ISO texts, anything else to its string form.
void bind(sqlite3_stmt* stmt, int index, const BoundParameter& p) {
  const QVariant& v = p.value;
  if (!v.isValid() || v.isNull()) {
    sqlite3_bind_null(stmt, index);
    return;
  }
  switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::Bool: sqlite3_bind_int64(stmt, index, v.toLongLong()); break;
    case QMetaType::Double: sqlite3_bind_double(stmt, index, v.toDouble()); break;
    case QMetaType::QByteArray: {
      const QByteArray b = v.toByteArray();
      // SQLITE_TRANSIENT makes SQLite copy the bytes, which is needed here because b and the texts
      // below are locals gone before the statement runs.
      sqlite3_bind_blob64(stmt, index, b.constData(), static_cast<sqlite3_uint64>(b.size()), SQLITE_TRANSIENT);
      break;
    }
    case QMetaType::QDate: {
      const QByteArray t = v.toDate().toString(QStringLiteral("yyyy-MM-dd")).toUtf8();
      sqlite3_bind_text(stmt, index, t.constData(), static_cast<int>(t.size()), SQLITE_TRANSIENT);
      break;
    }
    case QMetaType::QDateTime: {
      const QDateTime dt = v.toDateTime();
      // Milliseconds appear only when non-zero: 12:30:00.250 gives "... 12:30:00.250", while
      // 12:30:00.000 gives "... 12:30:00".
      const QByteArray t = dt.toString(dt.time().msec() ? QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")
                                                        : QStringLiteral("yyyy-MM-dd HH:mm:ss"))
                               .toUtf8();
      sqlite3_bind_text(stmt, index, t.constData(), static_cast<int>(t.size()), SQLITE_TRANSIENT);
      break;
    }
    default: {
      const QByteArray t = v.toString().toUtf8();
      sqlite3_bind_text(stmt, index, t.constData(), static_cast<int>(t.size()), SQLITE_TRANSIENT);
    }
  }
}

// What follows the first statement of a text must be blanks, comments or semicolons: a
// second statement is refused before the first runs, so that a value spliced into a
// statement cannot add one of its own. SQLite prepares no statement from such a rest.
void requireNothingAfter(sqlite3* db, const char* tail, const char* end) {
  // Each round prepares from the rest of the text; an error or a prepared statement throws,
  // quoting up to 80 characters of everything after the first statement.
  const char* rest = tail;
  while (rest && rest < end) {
    sqlite3_stmt* stmt = nullptr;
    const char* next = nullptr;
    const int rc = sqlite3_prepare_v2(db, rest, static_cast<int>(end - rest), &stmt, &next);
    sqlite3_finalize(stmt);
    if (rc != SQLITE_OK || stmt)
      throw EDatabaseError(QStringLiteral("La sentencia contiene más de una instrucción: %1")
                               .arg(QString::fromUtf8(tail, static_cast<qsizetype>(end - tail)).trimmed().left(80)));
    // A round that consumes nothing would repeat forever, so no progress ends the scan.
    if (next == rest) break;
    rest = next;
  }
}

// Prepares the first statement of a text, past any empty ones (";", comments); stmt stays
// null when the text has none.
int prepareFirst(sqlite3* db, const QByteArray& text, sqlite3_stmt** stmt, const char** tail) {
  const char* start = text.constData();
  const char* end = start + text.size();
  int rc = SQLITE_OK;
  do {
    // For "; -- note\n; select 1" the rounds that prepare nothing advance tail until the select is
    // prepared. The loop stops on an error, on a statement, or when the text runs out with stmt
    // still null.
    rc = sqlite3_prepare_v2(db, start, static_cast<int>(end - start), stmt, tail);
    start = *tail;
  } while (rc == SQLITE_OK && !*stmt && start && start < end);
  return rc;
}

// The message of the connection's last failure; an interrupted statement says it was cancelled.
QString failureText(sqlite3* db) {
  if (sqlite3_errcode(db) == SQLITE_INTERRUPT) return QStringLiteral("La sentencia fue cancelada");
  return QString::fromUtf8(sqlite3_errmsg(db));
}

}  // namespace

// Counts a statement in flight for the life of the object; cancelarSentencia reads the count under
// the same mutex.
SqliteConnection::Running::Running(SqliteConnection& connection) : connection_(connection) {
  const std::lock_guard lock(connection_.runningMutex_);
  ++connection_.running_;
}

SqliteConnection::Running::~Running() {
  const std::lock_guard lock(connection_.runningMutex_);
  --connection_.running_;
}

// Returns false when no statement is running or the database is not open; otherwise
// sqlite3_interrupt makes the running statement stop with SQLITE_INTERRUPT, which failureText
// reports as cancelled.
bool SqliteConnection::cancelarSentencia() {
  const std::lock_guard lock(runningMutex_);
  if (running_ == 0 || !db_) return false;
  sqlite3_interrupt(db_);
  return true;
}

// Only reads the settings; the file is not opened until handle() is first called.
SqliteConnection::SqliteConnection(const QString& connectString) : Connection(connectString) {
  const ConnectString cs(connectString);
  path_ = cs.valueOf({"Database", "Data Source"});
  key_ = cs.value(QStringLiteral("Encryption Key"));
  create_ = cs.flag(QStringLiteral("Force Create Database"));
}

SqliteConnection::~SqliteConnection() {
  if (db_) sqlite3_close_v2(db_);
}

// Throws with the connection's last message, prefixed by context when given (fail(table) gives
// "table: message"); with no handle the message is "out of memory".
void SqliteConnection::fail(const QString& context) {
  const QString message = db_ ? failureText(db_) : QStringLiteral("out of memory");
  throw EDatabaseError(context.isEmpty() ? message : context + QStringLiteral(": ") + message);
}

// Steps run in a fixed order: open the file, set the busy wait, apply the key, probe with a read,
// then switch to read-only. Every failing step closes the handle and nulls db_ before throwing, so
// the next handle() call starts again from the beginning.
void SqliteConnection::open() {
  if (path_.isEmpty())
    throw EDatabaseError(QStringLiteral("La cadena de conexión SQLite no indica la base de datos (Database)"));
  // Without Force Create Database a missing file is an error instead of becoming a new empty
  // database.
  if (!create_ && !QFileInfo::exists(path_))
    throw EDatabaseError(QStringLiteral("No existe la base de datos SQLite %1").arg(path_));
  // Creating also makes the parent folders, which sqlite3_open_v2 does not.
  if (create_) QDir().mkpath(QFileInfo(path_).absolutePath());
  const int flags = SQLITE_OPEN_READWRITE | (create_ ? SQLITE_OPEN_CREATE : 0);
  if (sqlite3_open_v2(path_.toUtf8().constData(), &db_, flags, nullptr) != SQLITE_OK) {
    const QString message = db_ ? QString::fromUtf8(sqlite3_errmsg(db_)) : QStringLiteral("out of memory");
    sqlite3_close_v2(db_);
    db_ = nullptr;
    throw EDatabaseError(QStringLiteral("%1: %2").arg(path_, message));
  }
  // Waits up to 5000 ms for a lock held by another connection before a statement fails as busy.
  sqlite3_busy_timeout(db_, 5000);
  if (!key_.isEmpty()) {
    const QByteArray key = key_.toUtf8();
    // Without the cipher the file would be written in the clear: a failing key call ends here.
    if (sqlite3_key(db_, key.constData(), static_cast<int>(key.size())) != SQLITE_OK ||
        sqlite3_exec(db_, "PRAGMA cipher_page_size = 4096;", nullptr, nullptr, nullptr) != SQLITE_OK) {
      const QString message = QString::fromUtf8(sqlite3_errmsg(db_));
      sqlite3_close_v2(db_);
      db_ = nullptr;
      throw EDatabaseError(QStringLiteral("%1: no se pudo aplicar la clave de cifrado (%2)").arg(path_, message));
    }
  }
  // A wrong key shows only at the first read.
  if (sqlite3_exec(db_, "SELECT count(*) FROM sqlite_master;", nullptr, nullptr, nullptr) != SQLITE_OK) {
    const int code = sqlite3_errcode(db_);
    const QString message = QString::fromUtf8(sqlite3_errmsg(db_));
    sqlite3_close_v2(db_);
    db_ = nullptr;
    if (code == SQLITE_NOTADB)
      throw EDatabaseError(
          QStringLiteral("%1: la clave de cifrado no corresponde o el archivo no es una base de datos (%2)")
              .arg(path_, message));
    throw EDatabaseError(QStringLiteral("%1: %2").arg(path_, message));
  }
  if (soloLectura_ && sqlite3_exec(db_, "PRAGMA query_only = 1;", nullptr, nullptr, nullptr) != SQLITE_OK) {
    const QString message = QString::fromUtf8(sqlite3_errmsg(db_));
    sqlite3_close_v2(db_);
    db_ = nullptr;
    throw EDatabaseError(QStringLiteral("%1: %2").arg(path_, message));
  }
}

// Opens the database on first use and again after close(); every statement method goes through
// here.
sqlite3* SqliteConnection::handle() {
  if (!db_) open();
  return db_;
}

void SqliteConnection::close() {
  if (db_) sqlite3_close_v2(db_);
  db_ = nullptr;
}

namespace {

// Wraps a name in double quotes, doubling any inside: a"b becomes "a""b".
QByteArray quotedIdentifier(const QString& name) { return '"' + name.toUtf8().replace('"', "\"\"") + '"'; }

// Day number of a naive date-time kept as milliseconds (see MemColumn).
double dayNumber(qint64 ms) {
  constexpr qint64 kOrigin = -2209161600000;  // 1899-12-30 00:00
  // From the origin on, the value is linear: 86400000 ms per day added to 25569, so ms = 0 gives
  // 25569.0 and ms = 43200000 gives 25569.5. Earlier instants go through toOleDate instead.
  if (ms >= kOrigin) return 25569.0 + double(ms) / 86400000.0;
  return toOleDate(msToDateTime(ms));
}

bool isDateType(TFieldType type) {
  return type == TFieldType::ftDate || type == TFieldType::ftTime || type == TFieldType::ftDateTime ||
         type == TFieldType::ftTimeStamp;
}

// Holds a connection's lock for a scope; SQLite's own calls inside take it again at little
// cost (it is recursive).
class ConnectionLock {
 public:
  explicit ConnectionLock(sqlite3_mutex* mutex) : mutex_(mutex) { sqlite3_mutex_enter(mutex_); }
  ~ConnectionLock() { sqlite3_mutex_leave(mutex_); }
  ConnectionLock(const ConnectionLock&) = delete;
  ConnectionLock& operator=(const ConnectionLock&) = delete;

 private:
  sqlite3_mutex* mutex_;
};

// One cell of a result row into its column, by the column's storage: texts where a number
// is kept read as numbers (true as 1), dates as ISO texts or nothing.
void appendCell(MemColumn& col, sqlite3_value* v) {
  const int kind = sqlite3_value_type(v);
  if (kind == SQLITE_NULL) {
    col.appendNull();
    return;
  }
  const auto text = [v] {
    const auto* p = reinterpret_cast<const char*>(sqlite3_value_text(v));
    return std::string_view(p ? p : "", static_cast<size_t>(sqlite3_value_bytes(v)));
  };
  switch (col.storage()) {
    case MemStorage::Int:
      // An integer column receiving text parses it: "42" gives 42, "true" or "True" gives 1, and
      // any other text gives 0.
      if (kind == SQLITE_TEXT) {
        const std::string_view t = text();
        qint64 n = 0;
        if (parseInt64(t, n))
          col.appendInt(n);
        else
          col.appendInt(t == "true" || t == "True" ? 1 : 0);
      } else {
        col.appendInt(sqlite3_value_int64(v));
      }
      break;
    // Real storage reads through sqlite3_value_double, which converts integer and text values
    // itself.
    case MemStorage::Real: col.appendReal(sqlite3_value_double(v)); break;
    case MemStorage::DateTime: {
      qint64 ms = 0;
      // Date-time storage needs a text that parseIsoDateTimeMs accepts; anything it rejects is
      // stored as null.
      if (parseIsoDateTimeMs(text(), ms))
        col.appendDateTimeMs(ms);
      else
        col.appendNull();
      break;
    }
    case MemStorage::Bytes: {
      const auto* p = static_cast<const char*>(sqlite3_value_blob(v));
      col.appendBytes(std::string_view(p ? p : "", static_cast<size_t>(sqlite3_value_bytes(v))));
      break;
    }
    case MemStorage::Text: col.appendText(text()); break;
  }
}

}  // namespace

// Streams the rows of one prepared statement, which it owns and finalizes. The Running member
// marks the connection busy for as long as the reader lives, so a cancel can reach it.
class SqliteReader : public RowReader {
 public:
  SqliteReader(SqliteConnection& connection, sqlite3* db, sqlite3_stmt* stmt)
      : running_(connection), db_(db), stmt_(stmt), values_(static_cast<size_t>(sqlite3_column_count(stmt)), nullptr) {}
  ~SqliteReader() override { sqlite3_finalize(stmt_); }

  int columnCount() const override { return static_cast<int>(values_.size()); }
  QString columnName(int column) const override { return QString::fromUtf8(sqlite3_column_name(stmt_, column)); }
  TFieldType columnType(int column) const override {
    const char* decl = sqlite3_column_decltype(stmt_, column);
    int size = 0;
    // The type comes from the declared column type only; expressions without one report ftUnknown.
    return SqliteConnection::fieldTypeOfDeclaration(QString::fromUtf8(decl ? decl : ""), size);
  }
  bool next() override {
    if (done_) return false;  // a finished statement would start over
    // Cached cell pointers belong to the previous row and are dropped before stepping.
    std::fill(values_.begin(), values_.end(), nullptr);
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) return true;
    done_ = true;
    // A failure also ends the reader: done_ is set before the throw, so later next() calls return
    // false.
    if (rc != SQLITE_DONE) throw EDatabaseError(failureText(db_));
    return false;
  }
  Kind kind(int column) const override {
    switch (sqlite3_value_type(value(column))) {
      case SQLITE_NULL: return Kind::Null;
      case SQLITE_INTEGER: return Kind::Integer;
      case SQLITE_FLOAT: return Kind::Real;
      case SQLITE_BLOB: return Kind::Blob;
      default: return Kind::Text;
    }
  }
  qint64 integer(int column) const override { return sqlite3_value_int64(value(column)); }
  double real(int column) const override { return sqlite3_value_double(value(column)); }
  std::string_view bytes(int column) const override {
    // A text value comes back through the blob accessor as its UTF-8 bytes, unconverted.
    sqlite3_value* v = value(column);
    const void* p = sqlite3_value_blob(v);
    return std::string_view(static_cast<const char*>(p ? p : ""), static_cast<size_t>(sqlite3_value_bytes(v)));
  }

 private:
  // The cell once per row: the value accessors skip the connection's lock, which the
  // column accessors take at every call. The reader is used by one thread.
  sqlite3_value* value(int column) const {
    sqlite3_value*& v = values_[static_cast<size_t>(column)];
    if (!v) v = sqlite3_column_value(stmt_, column);
    return v;
  }

  SqliteConnection::Running running_;
  sqlite3* db_;
  sqlite3_stmt* stmt_;
  mutable std::vector<sqlite3_value*> values_;
  bool done_ = false;
};

std::unique_ptr<RowReader> SqliteConnection::read(const QString& sql) {
  sqlite3* db = handle();
  sqlite3_stmt* stmt = nullptr;
  const QByteArray text = sql.toUtf8();
  const char* tail = nullptr;
  if (prepareFirst(db, text, &stmt, &tail) != SQLITE_OK) fail({});
  if (!stmt) throw EDatabaseError(QStringLiteral("La sentencia está vacía"));
  // The reader takes ownership of stmt before the rest is checked, so if requireNothingAfter
  // throws, the reader's destructor finalizes it.
  auto reader = std::make_unique<SqliteReader>(*this, db, stmt);
  requireNothingAfter(db, tail, text.constData() + text.size());
  return reader;
}

// Copies rows from a reader into a table with one prepared insert reused per row, matching each
// named column to a reader column by case-insensitive name. A name the reader lacks throws before
// anything is inserted. Returns the number of rows inserted; progress, when set, gets the count
// every 4096 rows and once at the end.
qint64 SqliteConnection::insertRows(const QString& table, const QStringList& columns, RowReader& rows,
                                    const std::function<void(qint64)>& progress) {
  sqlite3* db = handle();
  // Which of the table's columns are declared REAL.
  QSet<QString> realColumns;
  {
    Statement info;
    const QByteArray pragma = "pragma table_info(" + quotedIdentifier(table) + ")";
    if (sqlite3_prepare_v2(db, pragma.constData(), -1, &info.stmt, nullptr) != SQLITE_OK) fail(table);
    while (sqlite3_step(info.stmt) == SQLITE_ROW) {
      // table_info rows carry the column name at index 1 and its declared type at index 2; names
      // are kept lower-cased so the lookup below ignores case.
      const auto* type = reinterpret_cast<const char*>(sqlite3_column_text(info.stmt, 2));
      if (type && QByteArray(type).toUpper().startsWith("REAL"))
        realColumns.insert(
            QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(info.stmt, 1))).toLower());
    }
  }
  struct Source {
    int column;
    bool dayNumber;  // a date-time text into a REAL column
  };
  std::vector<Source> sources;
  QByteArray names, marks;
  for (const QString& name : columns) {
    int found = -1;
    for (int c = 0; c < rows.columnCount() && found < 0; ++c)
      if (rows.columnName(c).compare(name, Qt::CaseInsensitive) == 0) found = c;
    if (found < 0) throw EDatabaseError(QStringLiteral("Field '%1' not found").arg(name));
    // dayNumber is set only when the target column is declared REAL and the reader column has a
    // date type, e.g. a DATETIME read into a REAL column.
    sources.push_back({found, realColumns.contains(name.toLower()) && isDateType(rows.columnType(found))});
    names += (names.isEmpty() ? "" : ",") + quotedIdentifier(name);
    marks += marks.isEmpty() ? "?" : ",?";
  }
  Statement st;
  const QByteArray sql = "insert into " + quotedIdentifier(table) + " (" + names + ") values (" + marks + ")";
  if (sqlite3_prepare_v2(db, sql.constData(), static_cast<int>(sql.size()), &st.stmt, nullptr) != SQLITE_OK)
    fail(table);

  // The connection counts as running only for the insert loop, after the statement is prepared.
  const Running running(*this);
  qint64 count = 0;
  while (rows.next()) {
    for (size_t i = 0; i < sources.size(); ++i) {
      const int c = sources[i].column;
      const int index = static_cast<int>(i) + 1;
      switch (rows.kind(c)) {
        case RowReader::Kind::Null: sqlite3_bind_null(st.stmt, index); break;
        case RowReader::Kind::Integer: sqlite3_bind_int64(st.stmt, index, rows.integer(c)); break;
        case RowReader::Kind::Real: sqlite3_bind_double(st.stmt, index, rows.real(c)); break;
        case RowReader::Kind::Blob: {
          const std::string_view b = rows.bytes(c);
          // SQLITE_STATIC binds the reader's bytes without a copy; they must stay valid until the
          // sqlite3_step below, which runs before rows.next() moves on.
          sqlite3_bind_blob64(st.stmt, index, b.data(), b.size(), SQLITE_STATIC);
          break;
        }
        case RowReader::Kind::Text: {
          const std::string_view t = rows.bytes(c);
          qint64 ms = 0;
          // A date text that parses goes in as its day number; one that does not is bound as text.
          if (sources[i].dayNumber && parseIsoDateTimeMs(t, ms))
            sqlite3_bind_double(st.stmt, index, dayNumber(ms));
          else
            sqlite3_bind_text64(st.stmt, index, t.data(), t.size(), SQLITE_STATIC, SQLITE_UTF8);
          break;
        }
      }
    }
    if (sqlite3_step(st.stmt) != SQLITE_DONE) fail(table);
    // Reset keeps the bindings, but every parameter is rebound for the next row anyway.
    sqlite3_reset(st.stmt);
    ++count;
    if (progress && count % 4096 == 0) progress(count);
  }
  if (progress) progress(count);
  return count;
}

// Maps a declared column type to a field type by substring, in an order that settles overlaps:
// BIGINT before INT, BOOL or exactly BIT before INT, and DATETIME or TIMESTAMP before the DATE and
// TIME prefixes. So "TINYINT" is ftInteger, "NVARCHAR(40)" is ftString with size 40, "VARCHAR" is
// ftString with 255, "DECIMAL(10,2)" is ftFloat, and an unrecognised non-empty name is ftString
// with 255.
TFieldType SqliteConnection::fieldTypeOfDeclaration(const QString& declared, int& size) {
  size = 0;
  const QString t = declared.trimmed().toUpper();
  static const QRegularExpression lengthRx(QStringLiteral("\\((\\d+)"));
  if (t.isEmpty()) return TFieldType::ftUnknown;
  if (t.contains(QLatin1String("BIGINT"))) return TFieldType::ftLargeint;
  if (t.contains(QLatin1String("BOOL")) || t == QLatin1String("BIT")) return TFieldType::ftBoolean;
  if (t.contains(QLatin1String("INT"))) return TFieldType::ftInteger;
  if (t.contains(QLatin1String("DATETIME")) || t.contains(QLatin1String("TIMESTAMP"))) return TFieldType::ftDateTime;
  if (t.startsWith(QLatin1String("DATE"))) return TFieldType::ftDate;
  if (t.startsWith(QLatin1String("TIME"))) return TFieldType::ftTime;
  if (t.contains(QLatin1String("CHAR"))) {
    const auto m = lengthRx.match(t);
    size = m.hasMatch() ? m.captured(1).toInt() : 255;
    return TFieldType::ftString;
  }
  if (t.contains(QLatin1String("TEXT")) || t.contains(QLatin1String("CLOB")) || t.contains(QLatin1String("MEMO")))
    return TFieldType::ftMemo;
  if (t.contains(QLatin1String("BLOB")) || t.contains(QLatin1String("BINARY")) || t.contains(QLatin1String("IMAGE")))
    return TFieldType::ftBlob;
  if (t.contains(QLatin1String("REAL")) || t.contains(QLatin1String("FLOA")) || t.contains(QLatin1String("DOUB")) ||
      t.contains(QLatin1String("NUM")) || t.contains(QLatin1String("DEC")) || t.contains(QLatin1String("MONEY")))
    return TFieldType::ftFloat;
  size = 255;
  return TFieldType::ftString;
}

// Loads a whole result into the data set. It closes the set, prepares the first statement and
// steps once so fields can be typed, then adds the fields, appends cells row by row and ends the
// load. A blank text opens the data set with no fields.
void SqliteConnection::select(const QString& sql, TMemDataSet& into) {
  sqlite3* db = handle();
  into.Close();
  Statement st;
  const QByteArray text = sql.toUtf8();
  const char* tail = nullptr;
  if (prepareFirst(db, text, &st.stmt, &tail) != SQLITE_OK) fail({});
  if (!st.stmt) {  // blank statement
    into.Open();
    return;
  }
  requireNothingAfter(db, tail, text.constData() + text.size());
  const Running running(*this);
  const int columns = sqlite3_column_count(st.stmt);
  // The first row is stepped before the fields exist because untyped columns need a first value to
  // pick their type.
  int rc = sqlite3_step(st.stmt);
  if (rc != SQLITE_ROW && rc != SQLITE_DONE) fail({});
  // Columns without a declared type (expressions) take the type of their first value.
  for (int c = 0; c < columns; ++c) {
    int size = 0;
    const char* decl = sqlite3_column_decltype(st.stmt, c);
    TFieldType type = fieldTypeOfDeclaration(QString::fromUtf8(decl ? decl : ""), size);
    if (type == TFieldType::ftUnknown) {
      // With no row, an untyped column becomes ftString of size 255.
      switch (rc == SQLITE_ROW ? sqlite3_column_type(st.stmt, c) : SQLITE_TEXT) {
        case SQLITE_INTEGER: type = TFieldType::ftLargeint; break;
        case SQLITE_FLOAT: type = TFieldType::ftFloat; break;
        case SQLITE_BLOB: type = TFieldType::ftBlob; break;
        default:
          type = TFieldType::ftString;
          size = 255;
          break;
      }
    }
    into.AddField(QString::fromUtf8(sqlite3_column_name(st.stmt, c)), type, size);
  }
  std::vector<MemColumn*> cols(static_cast<size_t>(columns));
  for (int c = 0; c < columns; ++c) cols[static_cast<size_t>(c)] = &into.Column(c);
  sqlite3_mutex* const mutex = sqlite3_db_mutex(db);
  while (rc == SQLITE_ROW) {
    {
      // The connection's lock is taken once for the row and its next step: the cells are read
      // through the value accessors, which are safe while it is held and take no lock of
      // their own, where each column accessor would take it again.
      const ConnectionLock lock(mutex);
      for (int c = 0; c < columns; ++c) appendCell(*cols[static_cast<size_t>(c)], sqlite3_column_value(st.stmt, c));
      rc = sqlite3_step(st.stmt);
    }
    // FilaCargada runs after each row, outside the connection lock.
    into.FilaCargada();
  }
  if (rc != SQLITE_DONE) fail({});
  into.EndLoad();
}

qint64 SqliteConnection::execute(const QString& sql, const QList<BoundParameter>& parameters) {
  sqlite3* db = handle();
  const QByteArray text = sql.toUtf8();
  const char* end = text.constData() + text.size();
  Statement st;
  const char* tail = nullptr;
  if (prepareFirst(db, text, &st.stmt, &tail) != SQLITE_OK) fail({});
  // A text with no statement changes nothing, returns 0 and leaves lastInsertId_ as it was.
  if (!st.stmt) return 0;  // blanks and comments only
  requireNothingAfter(db, tail, end);
  // Each parameter is looked up as :name, then as @name; one the statement does not use is skipped
  // without error, and placeholders left unbound stay NULL.
  for (const BoundParameter& p : parameters) {
    const QByteArray name = (QStringLiteral(":") + p.name).toUtf8();
    int index = sqlite3_bind_parameter_index(st.stmt, name.constData());
    if (index == 0) index = sqlite3_bind_parameter_index(st.stmt, QByteArray("@" + p.name.toUtf8()).constData());
    if (index > 0) bind(st.stmt, index, p);
  }
  const Running running(*this);
  int rc;
  // Rows the statement returns are stepped through and discarded.
  while ((rc = sqlite3_step(st.stmt)) == SQLITE_ROW) {
  }
  if (rc != SQLITE_DONE) fail({});
  // lastInsertId_ takes the connection's last insert rowid, and the return value is
  // sqlite3_changes, the rows changed by the latest completed insert, update or delete.
  lastInsertId_ = sqlite3_last_insert_rowid(db);
  return sqlite3_changes(db);
}

// Transaction control runs as ordinary statements through execute, so failures throw the same way.
void SqliteConnection::beginTransaction() { execute(QStringLiteral("BEGIN")); }
void SqliteConnection::commit() { execute(QStringLiteral("COMMIT")); }
void SqliteConnection::rollback() {
  // Rollback runs only while a transaction is open (autocommit off) and its result is not checked,
  // so calling it with none open or on a closed connection does nothing.
  if (db_ && !sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
}

}  // namespace vd::data
