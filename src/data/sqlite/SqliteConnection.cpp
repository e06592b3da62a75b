#include "SqliteConnection.h"

#include "data/EDatabaseError.h"
#include "data/ConnectString.h"
#include "data/FastParse.h"
#include "data/TMemDataSet.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <sqlite3.h>

namespace vd::data {

namespace {

struct Statement {
  sqlite3_stmt* stmt = nullptr;
  ~Statement() { sqlite3_finalize(stmt); }
};

void bind(sqlite3_stmt* stmt, int index, const BoundParameter& p) {
  const QVariant& v = p.value;
  if (!v.isValid() || v.isNull()) {
    sqlite3_bind_null(stmt, index);
    return;
  }
  switch (v.typeId()) {
    case QMetaType::Int: case QMetaType::LongLong: case QMetaType::UInt: case QMetaType::Bool:
      sqlite3_bind_int64(stmt, index, v.toLongLong());
      break;
    case QMetaType::Double:
      sqlite3_bind_double(stmt, index, v.toDouble());
      break;
    case QMetaType::QByteArray: {
      const QByteArray b = v.toByteArray();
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
      const QByteArray t = dt.toString(dt.time().msec() ? QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")
                                                        : QStringLiteral("yyyy-MM-dd HH:mm:ss")).toUtf8();
      sqlite3_bind_text(stmt, index, t.constData(), static_cast<int>(t.size()), SQLITE_TRANSIENT);
      break;
    }
    default: {
      const QByteArray t = v.toString().toUtf8();
      sqlite3_bind_text(stmt, index, t.constData(), static_cast<int>(t.size()), SQLITE_TRANSIENT);
    }
  }
}

}  // namespace

SqliteConnection::SqliteConnection(const QString& connectString) : Connection(connectString) {
  const ConnectString cs(connectString);
  path_ = cs.valueOf({"Database", "Data Source"});
  key_ = cs.value(QStringLiteral("Encryption Key"));
  create_ = cs.flag(QStringLiteral("Force Create Database"));
}

SqliteConnection::~SqliteConnection() {
  if (db_) sqlite3_close_v2(db_);
}

void SqliteConnection::fail(const QString& context) {
  const QString message = db_ ? QString::fromUtf8(sqlite3_errmsg(db_)) : QStringLiteral("out of memory");
  throw EDatabaseError(context.isEmpty() ? message : context + QStringLiteral(": ") + message);
}

void SqliteConnection::open() {
  if (path_.isEmpty()) throw EDatabaseError(QStringLiteral("La cadena de conexión SQLite no indica la base de datos (Database)"));
  if (!create_ && !QFileInfo::exists(path_))
    throw EDatabaseError(QStringLiteral("No existe la base de datos SQLite %1").arg(path_));
  if (create_) QDir().mkpath(QFileInfo(path_).absolutePath());
  const int flags = SQLITE_OPEN_READWRITE | (create_ ? SQLITE_OPEN_CREATE : 0);
  if (sqlite3_open_v2(path_.toUtf8().constData(), &db_, flags, nullptr) != SQLITE_OK) {
    const QString message = db_ ? QString::fromUtf8(sqlite3_errmsg(db_)) : QStringLiteral("out of memory");
    sqlite3_close_v2(db_);
    db_ = nullptr;
    throw EDatabaseError(QStringLiteral("%1: %2").arg(path_, message));
  }
  sqlite3_busy_timeout(db_, 5000);
  if (!key_.isEmpty()) {
    const QByteArray key = key_.toUtf8();
    sqlite3_key(db_, key.constData(), static_cast<int>(key.size()));
    sqlite3_exec(db_, "PRAGMA cipher_page_size = 4096;", nullptr, nullptr, nullptr);
  }
  // A wrong key shows only at the first read.
  if (sqlite3_exec(db_, "SELECT count(*) FROM sqlite_master;", nullptr, nullptr, nullptr) != SQLITE_OK) {
    const int code = sqlite3_errcode(db_);
    const QString message = QString::fromUtf8(sqlite3_errmsg(db_));
    sqlite3_close_v2(db_);
    db_ = nullptr;
    if (code == SQLITE_NOTADB)
      throw EDatabaseError(QStringLiteral("%1: la clave de cifrado no corresponde o el archivo no es una base de datos (%2)")
                               .arg(path_, message));
    throw EDatabaseError(QStringLiteral("%1: %2").arg(path_, message));
  }
}

sqlite3* SqliteConnection::handle() {
  if (!db_) open();
  return db_;
}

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

void SqliteConnection::select(const QString& sql, TMemDataSet& into) {
  sqlite3* db = handle();
  into.Close();
  Statement st;
  const QByteArray text = sql.toUtf8();
  if (sqlite3_prepare_v2(db, text.constData(), static_cast<int>(text.size()), &st.stmt, nullptr) != SQLITE_OK) fail({});
  if (!st.stmt) {  // blank statement
    into.Open();
    return;
  }
  const int columns = sqlite3_column_count(st.stmt);
  int rc = sqlite3_step(st.stmt);
  if (rc != SQLITE_ROW && rc != SQLITE_DONE) fail({});
  // Columns without a declared type (expressions) take the type of their first value.
  for (int c = 0; c < columns; ++c) {
    int size = 0;
    const char* decl = sqlite3_column_decltype(st.stmt, c);
    TFieldType type = fieldTypeOfDeclaration(QString::fromUtf8(decl ? decl : ""), size);
    if (type == TFieldType::ftUnknown) {
      switch (rc == SQLITE_ROW ? sqlite3_column_type(st.stmt, c) : SQLITE_TEXT) {
        case SQLITE_INTEGER: type = TFieldType::ftLargeint; break;
        case SQLITE_FLOAT: type = TFieldType::ftFloat; break;
        case SQLITE_BLOB: type = TFieldType::ftBlob; break;
        default: type = TFieldType::ftString; size = 255; break;
      }
    }
    into.AddField(QString::fromUtf8(sqlite3_column_name(st.stmt, c)), type, size);
  }
  std::vector<MemColumn*> cols(static_cast<size_t>(columns));
  for (int c = 0; c < columns; ++c) cols[static_cast<size_t>(c)] = &into.Column(c);
  while (rc == SQLITE_ROW) {
    for (int c = 0; c < columns; ++c) {
      MemColumn& col = *cols[static_cast<size_t>(c)];
      const int kind = sqlite3_column_type(st.stmt, c);
      if (kind == SQLITE_NULL) {
        col.appendNull();
        continue;
      }
      switch (col.storage()) {
        case MemStorage::Int:
          if (kind == SQLITE_TEXT) {
            const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st.stmt, c));
            const std::string_view t(p, static_cast<size_t>(sqlite3_column_bytes(st.stmt, c)));
            qint64 v = 0;
            if (parseInt64(t, v)) col.appendInt(v);
            else if (t == "true" || t == "True") col.appendInt(1);
            else col.appendInt(0);
          } else {
            col.appendInt(sqlite3_column_int64(st.stmt, c));
          }
          break;
        case MemStorage::Real: col.appendReal(sqlite3_column_double(st.stmt, c)); break;
        case MemStorage::DateTime: {
          const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st.stmt, c));
          qint64 ms = 0;
          if (p && parseIsoDateTimeMs(std::string_view(p, static_cast<size_t>(sqlite3_column_bytes(st.stmt, c))), ms))
            col.appendDateTimeMs(ms);
          else
            col.appendNull();
          break;
        }
        case MemStorage::Bytes: {
          const auto* p = static_cast<const char*>(sqlite3_column_blob(st.stmt, c));
          col.appendBytes(std::string_view(p ? p : "", static_cast<size_t>(sqlite3_column_bytes(st.stmt, c))));
          break;
        }
        case MemStorage::Text: {
          const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st.stmt, c));
          col.appendText(std::string_view(p ? p : "", static_cast<size_t>(sqlite3_column_bytes(st.stmt, c))));
          break;
        }
      }
    }
    rc = sqlite3_step(st.stmt);
  }
  if (rc != SQLITE_DONE) fail({});
  into.EndLoad();
}

qint64 SqliteConnection::execute(const QString& sql, const QList<BoundParameter>& parameters) {
  sqlite3* db = handle();
  const QByteArray text = sql.toUtf8();
  const char* tail = text.constData();
  const char* end = tail + text.size();
  qint64 changed = 0;
  // A text may hold several statements; each runs in turn.
  while (tail && tail < end) {
    Statement st;
    const char* next = nullptr;
    if (sqlite3_prepare_v2(db, tail, static_cast<int>(end - tail), &st.stmt, &next) != SQLITE_OK) fail({});
    tail = next;
    if (!st.stmt) continue;
    for (const BoundParameter& p : parameters) {
      const QByteArray name = (QStringLiteral(":") + p.name).toUtf8();
      int index = sqlite3_bind_parameter_index(st.stmt, name.constData());
      if (index == 0) index = sqlite3_bind_parameter_index(st.stmt, QByteArray("@" + p.name.toUtf8()).constData());
      if (index > 0) bind(st.stmt, index, p);
    }
    int rc;
    while ((rc = sqlite3_step(st.stmt)) == SQLITE_ROW) {}
    if (rc != SQLITE_DONE) fail({});
    changed += sqlite3_changes(db);
  }
  lastInsertId_ = sqlite3_last_insert_rowid(db);
  return changed;
}

void SqliteConnection::beginTransaction() { execute(QStringLiteral("BEGIN")); }
void SqliteConnection::commit() { execute(QStringLiteral("COMMIT")); }
void SqliteConnection::rollback() {
  if (db_ && !sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
}

}  // namespace vd::data
