/*
 * Runs statements against MySQL or MariaDB through the client C library. select loads a whole
 * result into a TMemDataSet, read hands rows out one at a time through MariaDbReader, and execute
 * runs plain or prepared statements and counts the changed rows. acquire opens a single handle,
 * db_, on first use, and release closes it after each statement unless a transaction is open, so
 * every statement between beginTransaction and commit or rollback shares one session.
 * beginStatement and endStatement record, under statementMutex_, the server thread of the running
 * statement. cancelarSentencia reads that thread from another thread, and failureMessage turns a
 * cancel or a used-up time-out into a readable message.
 */
#include "MariaDbConnection.h"

#include "data/ConnectString.h"
#include "data/EDatabaseError.h"
#include "data/FastParse.h"
#include "data/NamedParameters.h"
#include "data/RowReader.h"
#include "data/SqlDialect.h"
#include "data/TMemDataSet.h"
#include "data/mariadb/MariaDbLibrary.h"

#include <errmsg.h>
#include <mysqld_error.h>
#include <QSettings>
#include <cstring>
#include <memory>
#include <vector>

namespace vd::data {

namespace {

// Maps a result column to the dataset's field type and sets `size` only for string and binary
// columns. Every other type leaves it 0, except the fallback, which uses 255.
TFieldType fieldTypeOf(const MYSQL_FIELD& f, int& size) {
  size = 0;
  // Character set number 63 is the binary one, so the same BLOB or VARCHAR column becomes bytes
  // rather than text.
  const bool binary = f.charsetnr == 63;
  switch (f.type) {
    case MYSQL_TYPE_TINY:
    case MYSQL_TYPE_SHORT:
    case MYSQL_TYPE_YEAR: return TFieldType::ftSmallint;
    case MYSQL_TYPE_LONG:
    case MYSQL_TYPE_INT24: return TFieldType::ftInteger;
    case MYSQL_TYPE_LONGLONG:
    // A BIT column arrives as raw big-endian bytes, which select and MariaDbReader::integer
    // assemble into a number.
    case MYSQL_TYPE_BIT: return TFieldType::ftLargeint;
    case MYSQL_TYPE_FLOAT:
    case MYSQL_TYPE_DOUBLE:
    case MYSQL_TYPE_DECIMAL:
    case MYSQL_TYPE_NEWDECIMAL: return TFieldType::ftFloat;
    case MYSQL_TYPE_DATE:
    case MYSQL_TYPE_NEWDATE: return TFieldType::ftDate;
    case MYSQL_TYPE_TIME: return TFieldType::ftTime;
    case MYSQL_TYPE_DATETIME:
    case MYSQL_TYPE_TIMESTAMP: return TFieldType::ftDateTime;
    case MYSQL_TYPE_TINY_BLOB:
    case MYSQL_TYPE_MEDIUM_BLOB:
    case MYSQL_TYPE_LONG_BLOB:
    case MYSQL_TYPE_BLOB: return binary ? TFieldType::ftBlob : TFieldType::ftMemo;
    case MYSQL_TYPE_JSON: return TFieldType::ftMemo;
    case MYSQL_TYPE_VARCHAR:
    case MYSQL_TYPE_VAR_STRING:
    case MYSQL_TYPE_STRING:
      if (binary) {
        size = static_cast<int>(f.length);
        return TFieldType::ftVarBytes;
      }
      // The reported length counts bytes under utf8mb4, the set acquire requests, so it is divided
      // into characters: a length of 200 gives a size of 50. A length below 4 is kept as it is.
      size = static_cast<int>(f.length / 4 > 0 ? f.length / 4 : f.length);
      return TFieldType::ftString;
    default: size = 255; return TFieldType::ftString;
  }
}

}  // namespace

// Reads the three time-outs from the settings. A key that is missing, not a number or negative
// keeps the default in Tiempos.
MariaDbConnection::Tiempos MariaDbConnection::tiemposConfigurados() {
  const QSettings settings(QStringLiteral("Vendimar"), QStringLiteral("Vendimar"));
  auto seconds = [&settings](const char* key, int fallback) {
    bool ok = false;
    const int value = settings.value(QLatin1String(key)).toInt(&ok);
    // 0 is accepted; acquire then leaves that library option unset.
    return ok && value >= 0 ? value : fallback;
  };
  Tiempos t;
  t.conexion = seconds("MariaDB/TiempoConexion", t.conexion);
  t.lectura = seconds("MariaDB/TiempoLectura", t.lectura);
  t.escritura = seconds("MariaDB/TiempoEscritura", t.escritura);
  return t;
}

MariaDbConnection::MariaDbConnection(const QString& connectString)
    : MariaDbConnection(connectString, tiemposConfigurados()) {}

// Reads host, socket, port, user, password and database from the connect string, taking the first
// key present in each list.
MariaDbConnection::MariaDbConnection(const QString& connectString, const Tiempos& tiempos)
    : Connection(connectString), tiempos_(tiempos) {
  const ConnectString cs(connectString);
  host_ = cs.valueOf({"Data Source", "Server", "Host"}, QStringLiteral("localhost"));
  // A host that is a path names a Unix socket: "Data Source=/tmp/my.sock" gives socket
  // "/tmp/my.sock" on host "localhost".
  if (host_.startsWith(QLatin1Char('/'))) {
    socket_ = host_;
    host_ = QStringLiteral("localhost");
  }
  // An explicit socket key wins over a socket taken from the host.
  socket_ = cs.valueOf({"Unix Socket", "Socket"}, socket_);
  const unsigned port = cs.value(QStringLiteral("Port")).toUInt();
  // A port of 0, or one that is not a number, keeps the default in port_.
  if (port) port_ = port;
  user_ = cs.valueOf({"User ID", "Username", "UID", "User"});
  password_ = cs.valueOf({"Password", "PWD"});
  database_ = cs.valueOf({"Database", "Initial Catalog"});
}

MariaDbConnection::~MariaDbConnection() {
  if (db_) mysql_close(db_);
}

namespace {

bool lostServer(unsigned code) { return code == CR_SERVER_LOST || code == CR_SERVER_GONE_ERROR; }

// Whether a wait of `elapsed` ms used up a time-out of `seconds` (the library's clock and
// ours differ by a little).
bool usedUp(qint64 elapsed, int seconds) { return seconds > 0 && elapsed + 250 >= qint64(seconds) * 1000; }

}  // namespace

// Turns a failed call's error into the message thrown. A cancel requested for this statement comes
// first, then a lost server whose wait used up the read or write time-out.
QString MariaDbConnection::failureMessage(unsigned code, const QString& serverMessage) const {
  {
    const std::lock_guard lock(statementMutex_);
    if (cancelRequested_) return QStringLiteral("La sentencia fue cancelada");
  }
  if (lostServer(code) && statementTimer_.isValid()) {
    const qint64 elapsed = statementTimer_.elapsed();
    // With a 30 s read time-out, a loss after 29 800 ms counts as the time-out, because 29 800 +
    // 250 reaches 30 000.
    if (usedUp(elapsed, readTimeout_))
      return QStringLiteral(
                 "El servidor no respondió en %1 s (tiempo de espera de lectura, ajuste MariaDB/TiempoLectura)")
          .arg(readTimeout_);
    if (usedUp(elapsed, writeTimeout_))
      return QStringLiteral(
                 "El servidor no recibió la sentencia en %1 s (tiempo de espera de escritura, ajuste "
                 "MariaDB/TiempoEscritura)")
          .arg(writeTimeout_);
  }
  return serverMessage;
}

// Builds the message before endStatement clears the thread, then closes the handle unless a
// transaction needs it, and throws.
void MariaDbConnection::fail(st_mysql* db) {
  const QString message = failureMessage(mysql_errno(db), QString::fromUtf8(mysql_error(db)));
  endStatement();
  if (!inTransaction_) release();
  throw EDatabaseError(message);
}

// Called before each statement is sent.
void MariaDbConnection::beginStatement(st_mysql* db) {
  const std::lock_guard lock(statementMutex_);
  // Keeps the server's thread id so that cancelarSentencia, from another thread, knows what to
  // stop. It also clears a cancel left from an earlier statement and restarts the timer
  // failureMessage measures against.
  runningThread_ = mysql_thread_id(db);
  cancelRequested_ = false;
  statementTimer_.start();
}

void MariaDbConnection::endStatement() {
  const std::lock_guard lock(statementMutex_);
  runningThread_ = 0;
}

bool MariaDbConnection::sentenciaEnCurso() const {
  const std::lock_guard lock(statementMutex_);
  return runningThread_ != 0;
}

// Stops the running statement on the server. Answers false when none is running or when it ended
// before the kill arrived.
bool MariaDbConnection::cancelarSentencia() {
  unsigned long thread = 0;
  {
    const std::lock_guard lock(statementMutex_);
    if (!runningThread_) return false;
    thread = runningThread_;
    // Set under the lock so that the statement's failure is reported as cancelled, not as a lost
    // server.
    cancelRequested_ = true;
  }
  // A connection of its own: the running one is busy waiting for its result.
  MYSQL* db = mysql_init(nullptr);
  if (!db) throw EDatabaseError(QStringLiteral("MariaDB: sin memoria para cancelar la sentencia"));
  std::unique_ptr<MYSQL, decltype(&mysql_close)> guard(db, &mysql_close);
  // A configured connect time-out of 0 falls back to 10 s here; reads and writes of this short
  // session wait at most 10 s.
  const unsigned connectTimeout = tiempos_.conexion > 0 ? unsigned(tiempos_.conexion) : 10, shortWait = 10;
  mysql_options(db, MYSQL_OPT_CONNECT_TIMEOUT, &connectTimeout);
  mysql_options(db, MYSQL_OPT_READ_TIMEOUT, &shortWait);
  mysql_options(db, MYSQL_OPT_WRITE_TIMEOUT, &shortWait);
  const QByteArray host = host_.toUtf8(), user = user_.toUtf8(), password = password_.toUtf8(),
                   socket = socket_.toUtf8();
  // KILL QUERY ends the statement and leaves its session open, so a transaction on db_ stays
  // usable.
  const QByteArray kill = "KILL QUERY " + QByteArray::number(static_cast<qulonglong>(thread));
  if (!mysql_real_connect(db, host.constData(), user.constData(), password.constData(), nullptr, port_,
                          socket.isEmpty() ? nullptr : socket.constData(), 0) ||
      mysql_real_query(db, kill.constData(), static_cast<unsigned long>(kill.size())) != 0) {
    // The statement may have ended meanwhile: its thread is then unknown and nothing is left to stop.
    if (mysql_errno(db) == ER_NO_SUCH_THREAD) return false;
    throw EDatabaseError(
        QStringLiteral("No se pudo cancelar la sentencia: %1").arg(QString::fromUtf8(mysql_error(db))));
  }
  return true;
}

// Returns the open handle or opens one. Options must be set between mysql_init and
// mysql_real_connect, so a change of timeout_ or noTimeout_ takes effect only on the next handle
// opened.
st_mysql* MariaDbConnection::acquire() {
  if (db_) return db_;
  MYSQL* db = mysql_init(nullptr);
  if (!db) throw EDatabaseError(QStringLiteral("MariaDB: out of memory"));
  // noTimeout_ makes reads wait without limit. Otherwise a connection time-out above 0 wins over
  // the configured one, for reads and for writes alike.
  readTimeout_ = noTimeout_ ? 0 : timeout_ > 0 ? timeout_ : tiempos_.lectura;
  writeTimeout_ = timeout_ > 0 ? timeout_ : tiempos_.escritura;
  const unsigned connectTimeout = unsigned(tiempos_.conexion), readTimeout = unsigned(readTimeout_),
                 writeTimeout = unsigned(writeTimeout_);
  // A value of 0 leaves the option unset, so the library's own wait applies.
  if (connectTimeout) mysql_options(db, MYSQL_OPT_CONNECT_TIMEOUT, &connectTimeout);
  if (readTimeout) mysql_options(db, MYSQL_OPT_READ_TIMEOUT, &readTimeout);
  if (writeTimeout) mysql_options(db, MYSQL_OPT_WRITE_TIMEOUT, &writeTimeout);
  mysql_options(db, MYSQL_SET_CHARSET_NAME, "utf8mb4");
  // Built once per process. The library runs this command on every connect.
  static const QByteArray setup = dialect::sessionSetup(QStringLiteral("MYSQL")).toUtf8();
  mysql_options(db, MYSQL_INIT_COMMAND, setup.constData());
  // A second init command runs after the first, making every transaction of a read-only connection
  // read only.
  if (soloLectura_) mysql_options(db, MYSQL_INIT_COMMAND, "SET SESSION TRANSACTION READ ONLY");
  const QByteArray host = host_.toUtf8(), user = user_.toUtf8(), password = password_.toUtf8(),
                   database = database_.toUtf8(), socket = socket_.toUtf8();
  QElapsedTimer connecting;
  connecting.start();
  // CLIENT_MULTI_RESULTS lets a procedure answer its rows; without CLIENT_MULTI_STATEMENTS a
  // text holding a second statement is a syntax error instead of a second statement.
  if (!mysql_real_connect(db, host.constData(), user.constData(), password.constData(),
                          database.isEmpty() ? nullptr : database.constData(), port_,
                          socket.isEmpty() ? nullptr : socket.constData(), CLIENT_MULTI_RESULTS)) {
    QString message = QString::fromUtf8(mysql_error(db));
    const unsigned code = mysql_errno(db);
    // The library's error is replaced only when the attempt lasted as long as the connect
    // time-out. A refused connection that fails at once keeps the library's text.
    if ((lostServer(code) || code == CR_CONN_HOST_ERROR || code == CR_CONNECTION_ERROR) &&
        usedUp(connecting.elapsed(), tiempos_.conexion))
      message = QStringLiteral("El servidor %1 no respondió en %2 s al conectar (ajuste MariaDB/TiempoConexion)")
                    .arg(socket_.isEmpty() ? host_ : socket_)
                    .arg(tiempos_.conexion);
    mysql_close(db);
    throw EDatabaseError(message);
  }
  // Kept until release, so every statement before then reuses this session.
  db_ = db;
  return db_;
}

// Inside a transaction the handle stays open: closing it would roll the transaction back.
void MariaDbConnection::release() {
  if (db_ && !inTransaction_) {
    mysql_close(db_);
    db_ = nullptr;
  }
}

// Runs a statement and loads all of its rows into `into`, replacing its fields. A statement with
// no result leaves an open dataset with no fields.
void MariaDbConnection::select(const QString& sql, TMemDataSet& into) {
  MYSQL* db = acquire();
  into.Close();
  const QByteArray text = sql.toUtf8();
  beginStatement(db);
  if (mysql_real_query(db, text.constData(), static_cast<unsigned long>(text.size())) != 0) fail(db);
  // mysql_use_result streams the rows unbuffered. The connection can take no other statement until
  // every row is fetched, and a break mid-stream shows only through mysql_errno once
  // mysql_fetch_row returns null.
  MYSQL_RES* res = mysql_use_result(db);
  if (!res) {
    // No result with a field count above 0 means a result was due but could not be read.
    if (mysql_field_count(db) != 0) fail(db);
    endStatement();
    into.Open();  // a statement without a result
    release();
    return;
  }
  std::unique_ptr<MYSQL_RES, decltype(&mysql_free_result)> guard(res, &mysql_free_result);
  const unsigned columns = mysql_num_fields(res);
  const MYSQL_FIELD* fields = mysql_fetch_fields(res);
  for (unsigned c = 0; c < columns; ++c) {
    int size = 0;
    const TFieldType type = fieldTypeOf(fields[c], size);
    into.AddField(QString::fromUtf8(fields[c].name, static_cast<qsizetype>(fields[c].name_length)), type, size);
  }
  // Column references are taken once, after all fields are added, so the row loop does not look
  // them up by index.
  std::vector<MemColumn*> cols(columns);
  for (unsigned c = 0; c < columns; ++c) cols[c] = &into.Column(static_cast<int>(c));
  while (MYSQL_ROW row = mysql_fetch_row(res)) {
    const unsigned long* lengths = mysql_fetch_lengths(res);
    for (unsigned c = 0; c < columns; ++c) {
      MemColumn& col = *cols[c];
      // A null pointer is an SQL NULL. An empty text comes as a non-null pointer with length 0.
      if (!row[c]) {
        col.appendNull();
        continue;
      }
      const std::string_view value(row[c], lengths[c]);
      switch (col.storage()) {
        case MemStorage::Int: {
          qint64 v = 0;
          // Bytes 0x01 0x02 give (1 << 8) | 2 = 258.
          if (fields[c].type == MYSQL_TYPE_BIT) {
            for (char ch : value) v = (v << 8) | static_cast<unsigned char>(ch);
          } else {
            parseInt64(value, v);
          }
          col.appendInt(v);
          break;
        }
        case MemStorage::Real: {
          double v = 0;
          parseDouble(value, v);
          col.appendReal(v);
          break;
        }
        case MemStorage::DateTime: {
          qint64 ms = 0;
          // A date-time text that parseIsoDateTimeMs rejects is stored as NULL rather than failing
          // the load.
          if (parseIsoDateTimeMs(value, ms))
            col.appendDateTimeMs(ms);
          else
            col.appendNull();
          break;
        }
        // Text, memo and binary values are stored with their exact length, so embedded zero bytes
        // survive.
        default: col.appendText(value); break;
      }
    }
    into.FilaCargada();
  }
  guard.reset();  // before a failure closes the connection
  if (mysql_errno(db) != 0) fail(db);
  // The status result a procedure adds after its rows, so a transaction can go on.
  while (mysql_next_result(db) == 0)
    if (MYSQL_RES* more = mysql_use_result(db)) mysql_free_result(more);
  endStatement();
  into.EndLoad();
  release();
}

// Row-by-row reader over a streamed result. The statement counts as running until finish, which
// frees the result, ends the statement and lets the connection close, whether rows ran out, a
// fetch failed or the reader was destroyed.
class MariaDbReader : public RowReader {
 public:
  MariaDbReader(MariaDbConnection& owner, MYSQL* db, MYSQL_RES* res)
      : owner_(owner), db_(db), res_(res), fields_(mysql_fetch_fields(res)), columns_(mysql_num_fields(res)) {
    for (unsigned c = 0; c < columns_; ++c) {
      switch (storageOf(columnType(static_cast<int>(c)))) {
        case MemStorage::Int: kinds_.push_back(Kind::Integer); break;
        case MemStorage::Real: kinds_.push_back(Kind::Real); break;
        case MemStorage::Bytes: kinds_.push_back(Kind::Blob); break;
        default: kinds_.push_back(Kind::Text); break;  // date-times come as their text
      }
    }
  }
  ~MariaDbReader() override { finish(); }

  int columnCount() const override { return static_cast<int>(columns_); }
  QString columnName(int column) const override {
    return QString::fromUtf8(fields_[column].name, static_cast<qsizetype>(fields_[column].name_length));
  }
  TFieldType columnType(int column) const override {
    int size = 0;
    return fieldTypeOf(fields_[column], size);
  }
  // After finish, res_ is null and every further call answers false.
  bool next() override {
    row_ = res_ ? mysql_fetch_row(res_) : nullptr;
    if (row_) {
      lengths_ = mysql_fetch_lengths(res_);
      return true;
    }
    // A null row with an error set means the stream broke (a time-out or a cancel), not that the
    // rows ran out.
    if (mysql_errno(db_) != 0) {
      const QString message = owner_.failureMessage(mysql_errno(db_), QString::fromUtf8(mysql_error(db_)));
      finish();
      throw EDatabaseError(message);
    }
    return false;
  }
  // Valid only after next answered true, since row_ points into the current row.
  Kind kind(int column) const override { return row_[column] ? kinds_[static_cast<size_t>(column)] : Kind::Null; }
  qint64 integer(int column) const override {
    const std::string_view value = bytes(column);
    qint64 v = 0;
    if (fields_[column].type == MYSQL_TYPE_BIT) {
      for (char ch : value) v = (v << 8) | static_cast<unsigned char>(ch);
    } else {
      parseInt64(value, v);
    }
    return v;
  }
  double real(int column) const override {
    double v = 0;
    parseDouble(bytes(column), v);
    return v;
  }
  std::string_view bytes(int column) const override {
    // A NULL column has length 0, so it reads as an empty view.
    return std::string_view(row_[column] ? row_[column] : "", lengths_[column]);
  }

 private:
  // The result is given back before the connection may close.
  void finish() {
    if (!res_) return;
    mysql_free_result(res_);
    res_ = nullptr;
    owner_.endStatement();
    owner_.release();
  }

  MariaDbConnection& owner_;
  MYSQL* db_;
  MYSQL_RES* res_;
  const MYSQL_FIELD* fields_;
  unsigned columns_;
  MYSQL_ROW row_ = nullptr;
  const unsigned long* lengths_ = nullptr;
  std::vector<Kind> kinds_;
};

// The handle stays busy until the returned reader is drained or destroyed. Another statement on
// this connection must wait for that.
std::unique_ptr<RowReader> MariaDbConnection::read(const QString& sql) {
  MYSQL* db = acquire();
  const QByteArray text = sql.toUtf8();
  beginStatement(db);  // until the reader is done
  if (mysql_real_query(db, text.constData(), static_cast<unsigned long>(text.size())) != 0) fail(db);
  MYSQL_RES* res = mysql_use_result(db);
  if (!res) {
    if (mysql_field_count(db) != 0) fail(db);
    endStatement();
    release();
    throw EDatabaseError(QStringLiteral("La sentencia no devuelve filas"));
  }
  return std::make_unique<MariaDbReader>(*this, db, res);
}

// Runs a statement that is not read for rows and answers the rows it changed. It also records the
// key the server generated, which LlaveInsertada can ask for.
qint64 MariaDbConnection::execute(const QString& sql, const QList<BoundParameter>& parameters) {
  MYSQL* db = acquire();
  beginStatement(db);
  // With parameters the text goes to the server as a prepared statement, so values never become
  // part of the SQL.
  if (!parameters.isEmpty()) {
    const qint64 changed = executePrepared(db, sql, parameters);
    endStatement();
    release();
    return changed;
  }
  const QByteArray text = sql.toUtf8();
  if (mysql_real_query(db, text.constData(), static_cast<unsigned long>(text.size())) != 0) fail(db);
  qint64 changed = 0;
  // Every result a procedure answers is consumed so the connection stays usable.
  for (;;) {
    // mysql_store_result buffers and frees any rows a procedure answers. A status result adds its
    // affected rows, so a CALL answering rows and then a status adds only the status count.
    if (MYSQL_RES* res = mysql_store_result(db))
      mysql_free_result(res);
    else if (mysql_field_count(db) == 0)
      changed += static_cast<qint64>(mysql_affected_rows(db));
    else
      fail(db);  // the rows of a result did not all arrive (a time-out, a cancel)
    // mysql_next_result answers 0 when another result follows, -1 when none does, and above 0 on
    // error.
    const int next = mysql_next_result(db);
    if (next > 0) fail(db);
    if (next < 0) break;
  }
  // Taken after the last result, so it belongs to the statement that ran last.
  lastInsertId_ = static_cast<qint64>(mysql_insert_id(db));
  endStatement();
  release();
  return changed;
}

// Binds the parameters by name to a prepared statement and runs it. The caller ends the statement
// and releases the handle on success; stmtFail does both on failure.
qint64 MariaDbConnection::executePrepared(st_mysql* db, const QString& sql, const QList<BoundParameter>& parameters) {
  QStringList names;
  // Named markers become "?", and `names` receives them in the order of the text, one entry per
  // occurrence, so a name used twice is bound twice.
  const QByteArray text = toPositionalParameters(sql, names).toUtf8();
  MYSQL_STMT* stmt = mysql_stmt_init(db);
  std::unique_ptr<MYSQL_STMT, decltype(&mysql_stmt_close)> guard(stmt, &mysql_stmt_close);
  auto stmtFail = [&]() {
    const QString message = failureMessage(mysql_stmt_errno(stmt), QString::fromUtf8(mysql_stmt_error(stmt)));
    guard.reset();
    endStatement();
    if (!inTransaction_) release();
    throw EDatabaseError(message);
  };
  if (mysql_stmt_prepare(stmt, text.constData(), static_cast<unsigned long>(text.size())) != 0) stmtFail();

  struct Slot {
    long long integer = 0;
    double real = 0;
    QByteArray bytes;
    MYSQL_TIME time{};
    my_bool isNull = 0;
    unsigned long length = 0;
  };
  // Both vectors are sized once and never grow, because each bind points into its slot and those
  // addresses must stay valid until mysql_stmt_execute.
  std::vector<Slot> slots(static_cast<size_t>(names.size()));
  std::vector<MYSQL_BIND> binds(static_cast<size_t>(names.size()));
  for (qsizetype i = 0; i < names.size(); ++i) {
    const BoundParameter* p = nullptr;
    // The first parameter whose name matches, ignoring case, is used.
    for (const auto& candidate : parameters)
      if (candidate.name.compare(names[i], Qt::CaseInsensitive) == 0) {
        p = &candidate;
        break;
      }
    Slot& s = slots[static_cast<size_t>(i)];
    MYSQL_BIND& b = binds[static_cast<size_t>(i)];
    std::memset(&b, 0, sizeof b);
    // A marker with no matching parameter, or with a null or invalid value, is sent as SQL NULL.
    if (!p || p->value.isNull() || !p->value.isValid()) {
      s.isNull = 1;
      b.buffer_type = MYSQL_TYPE_NULL;
      b.is_null = &s.isNull;
      continue;
    }
    const QVariant& v = p->value;
    switch (v.typeId()) {
      case QMetaType::Int:
      case QMetaType::LongLong:
      case QMetaType::UInt:
      case QMetaType::Bool:
        s.integer = v.toLongLong();
        b.buffer_type = MYSQL_TYPE_LONGLONG;
        b.buffer = &s.integer;
        break;
      case QMetaType::Double:
        s.real = v.toDouble();
        b.buffer_type = MYSQL_TYPE_DOUBLE;
        b.buffer = &s.real;
        break;
      case QMetaType::QDate:
      case QMetaType::QDateTime: {
        // A date is sent as midnight of that day with the DATE type.
        const QDateTime dt = v.typeId() == QMetaType::QDate ? QDateTime(v.toDate(), QTime(0, 0)) : v.toDateTime();
        s.time.year = static_cast<unsigned>(dt.date().year());
        s.time.month = static_cast<unsigned>(dt.date().month());
        s.time.day = static_cast<unsigned>(dt.date().day());
        s.time.hour = static_cast<unsigned>(dt.time().hour());
        s.time.minute = static_cast<unsigned>(dt.time().minute());
        s.time.second = static_cast<unsigned>(dt.time().second());
        // The library takes microseconds: 250 ms becomes 250 000.
        s.time.second_part = static_cast<unsigned long>(dt.time().msec()) * 1000;
        s.time.time_type = v.typeId() == QMetaType::QDate ? MYSQL_TIMESTAMP_DATE : MYSQL_TIMESTAMP_DATETIME;
        b.buffer_type = v.typeId() == QMetaType::QDate ? MYSQL_TYPE_DATE : MYSQL_TYPE_DATETIME;
        b.buffer = &s.time;
        break;
      }
      case QMetaType::QByteArray:
        s.bytes = v.toByteArray();
        s.length = static_cast<unsigned long>(s.bytes.size());
        b.buffer_type = MYSQL_TYPE_BLOB;
        b.buffer = s.bytes.data();
        b.buffer_length = s.length;
        b.length = &s.length;
        break;
      // Any other value, text included, is sent as its string form in UTF-8.
      default:
        s.bytes = v.toString().toUtf8();
        s.length = static_cast<unsigned long>(s.bytes.size());
        b.buffer_type = MYSQL_TYPE_STRING;
        b.buffer = s.bytes.data();
        b.buffer_length = s.length;
        b.length = &s.length;
        break;
    }
  }
  // A statement without markers runs with no binds.
  if (!binds.empty() && mysql_stmt_bind_param(stmt, binds.data()) != 0) stmtFail();
  if (mysql_stmt_execute(stmt) != 0) stmtFail();
  // Both values are read before the statement handle is closed on return.
  const qint64 changed = static_cast<qint64>(mysql_stmt_affected_rows(stmt));
  lastInsertId_ = static_cast<qint64>(mysql_stmt_insert_id(stmt));
  return changed;
}

// Opens the handle if needed and keeps it until commit or rollback.
void MariaDbConnection::beginTransaction() {
  acquire();
  inTransaction_ = true;
  beginStatement(db_);
  // The flag is cleared before fail, so a failed START TRANSACTION closes the handle.
  if (mysql_query(db_, "START TRANSACTION") != 0) {
    inTransaction_ = false;
    fail(db_);
  }
  endStatement();
}

// Without an open handle no transaction exists, so nothing is sent.
void MariaDbConnection::commit() {
  if (!db_) return;
  beginStatement(db_);
  // The flag is cleared whatever COMMIT answers, so fail or release then closes the handle.
  const int rc = mysql_query(db_, "COMMIT");
  inTransaction_ = false;
  if (rc != 0) fail(db_);
  endStatement();
  release();
}

// The answer to ROLLBACK is not checked; the transaction ends and the handle closes either way.
void MariaDbConnection::rollback() {
  if (!db_) return;
  mysql_query(db_, "ROLLBACK");
  inTransaction_ = false;
  release();
}

}  // namespace vd::data
