/*
 * Runs SQL through an ODBC driver with its wide-character calls. connect opens the environment and
 * connection handles once and keeps them until destruction. Each select or execute gets its own
 * statement handle from runStatement, and a Stmt frees it when its scope ends. select turns the
 * result's columns into fields of the TMemDataSet, then fetches row by row, reading each column
 * with SQLGetData according to its storage kind. Transactions switch autocommit off in
 * beginTransaction and back on in commit or rollback.
 */
#include "OdbcConnection.h"

#include "data/EDatabaseError.h"
#include "data/MemColumn.h"
#include "data/SqlDialect.h"
#include "data/TMemDataSet.h"
#include "data/odbc/OdbcLibrary.h"

#include <vector>

namespace vd::data {

namespace {

// The length counts UTF-16 units, not bytes; callers clamp driver-reported lengths to their buffer
// so a truncated value never reads past it.
QString fromWide(const SQLWCHAR* text, qsizetype length) {
  return QString::fromUtf16(reinterpret_cast<const char16_t*>(text), length);
}

// The vector is zero-filled and one element longer than the text, so its last element is the
// terminator that SQL_NTS calls rely on; "ab" gives three elements.
std::vector<SQLWCHAR> toWide(const QString& text) {
  std::vector<SQLWCHAR> out(static_cast<size_t>(text.size()) + 1, 0);
  for (qsizetype i = 0; i < text.size(); ++i) out[static_cast<size_t>(i)] = text[i].unicode();
  return out;
}

// Reads records numbered from 1 until SQLGetDiagRecW stops succeeding; length may report the full
// text even when it was cut, hence the clamp to 1023 characters.
QString diagnostics(SQLSMALLINT handleType, SQLHANDLE handle) {
  QStringList messages;
  SQLWCHAR state[6];
  SQLWCHAR text[1024];
  SQLINTEGER native = 0;
  SQLSMALLINT length = 0;
  for (SQLSMALLINT i = 1; SQL_SUCCEEDED(SQLGetDiagRecW(handleType, handle, i, state, &native, text, 1024, &length));
       ++i)
    messages << fromWide(text, std::min<qsizetype>(length, 1023));
  return messages.isEmpty() ? QStringLiteral("Error de ODBC sin detalle") : messages.join(QLatin1Char('\n'));
}

// A throw from runStatement or from fetching still frees the handle here.
struct Stmt {
  SQLHSTMT h = SQL_NULL_HSTMT;
  ~Stmt() {
    if (h) SQLFreeHandle(SQL_HANDLE_STMT, h);
  }
};

// Every statement goes the same way: a handle of its own, the connection's time-out, run at once.
void runStatement(SQLHDBC dbc, int timeout, Stmt& st, const QString& sql) {
  // h is reset so the destructor never frees a handle that was not allocated.
  if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_STMT, dbc, &st.h))) {
    st.h = SQL_NULL_HSTMT;
    throw EDatabaseError(
        QStringLiteral("ODBC: no se pudo crear la sentencia %1").arg(diagnostics(SQL_HANDLE_DBC, dbc)).trimmed());
  }
  // The time-out in seconds travels as a pointer-sized integer; 0 means no limit. The result of
  // setting it is not checked.
  SQLSetStmtAttr(st.h, SQL_ATTR_QUERY_TIMEOUT, reinterpret_cast<SQLPOINTER>(static_cast<SQLULEN>(timeout)), 0);
  auto wide = toWide(sql);
  const SQLRETURN rc = SQLExecDirectW(st.h, wide.data(), SQL_NTS);
  // SQL_NO_DATA is accepted, as when an UPDATE or DELETE matches no rows.
  if (!SQL_SUCCEEDED(rc) && rc != SQL_NO_DATA) throw EDatabaseError(diagnostics(SQL_HANDLE_STMT, st.h));
}

// size is set only for binary and text-like types. Examples: VARCHAR(50) gives ftString of 50; a
// size of 0 or 70000 gives ftMemo; VARBINARY(16) gives ftVarBytes, VARBINARY(9000) gives ftBlob.
// Decimal and numeric columns are read as doubles.
TFieldType fieldTypeOf(SQLSMALLINT sqlType, SQLULEN columnSize, int& size) {
  size = 0;
  switch (sqlType) {
    case SQL_BIT: return TFieldType::ftBoolean;
    case SQL_TINYINT:
    case SQL_SMALLINT: return TFieldType::ftSmallint;
    case SQL_INTEGER: return TFieldType::ftInteger;
    case SQL_BIGINT: return TFieldType::ftLargeint;
    case SQL_REAL:
    case SQL_FLOAT:
    case SQL_DOUBLE:
    case SQL_DECIMAL:
    case SQL_NUMERIC: return TFieldType::ftFloat;
    case SQL_TYPE_DATE:
    case SQL_DATE: return TFieldType::ftDate;
    case SQL_TYPE_TIME:
    case SQL_TIME: return TFieldType::ftTime;
    case SQL_TYPE_TIMESTAMP:
    case SQL_TIMESTAMP: return TFieldType::ftDateTime;
    case SQL_LONGVARBINARY: return TFieldType::ftBlob;
    case SQL_BINARY:
    case SQL_VARBINARY:
      size = static_cast<int>(columnSize);
      return columnSize > 8000 || columnSize == 0 ? TFieldType::ftBlob : TFieldType::ftVarBytes;
    case SQL_LONGVARCHAR:
    case SQL_WLONGVARCHAR: return TFieldType::ftMemo;
    default:
      size = static_cast<int>(columnSize);
      if (columnSize == 0 || columnSize > 65535) return TFieldType::ftMemo;
      return TFieldType::ftString;
  }
}

}  // namespace

OdbcConnection::OdbcConnection(const QString& odbcConnectString) : Connection(odbcConnectString) {}

// The connection is disconnected before its handle is freed, and the environment is freed last.
OdbcConnection::~OdbcConnection() {
  if (dbc_) {
    SQLDisconnect(dbc_);
    SQLFreeHandle(SQL_HANDLE_DBC, dbc_);
  }
  if (env_) SQLFreeHandle(SQL_HANDLE_ENV, env_);
}

// env_ and dbc_ are assigned only once every step has succeeded, so a failure leaves the object
// unconnected and the next call tries again; each failure path frees what it allocated.
void OdbcConnection::connect() {
  if (dbc_) return;
  SQLHENV env = SQL_NULL_HENV;
  if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env)))
    throw EDatabaseError(QStringLiteral("ODBC: no se pudo iniciar el entorno"));
  // The ODBC 3 version must be declared on the environment before a connection handle is allocated
  // from it.
  SQLSetEnvAttr(env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
  SQLHDBC dbc = SQL_NULL_HDBC;
  if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_DBC, env, &dbc))) {
    const QString message = diagnostics(SQL_HANDLE_ENV, env);
    SQLFreeHandle(SQL_HANDLE_ENV, env);
    throw EDatabaseError(QStringLiteral("ODBC: no se pudo crear la conexión %1").arg(message).trimmed());
  }
  // Login waits at most 15 seconds.
  SQLSetConnectAttr(dbc, SQL_ATTR_LOGIN_TIMEOUT, reinterpret_cast<SQLPOINTER>(15), 0);
  auto wide = toWide(connectString_);
  SQLWCHAR out[1024];
  SQLSMALLINT outLength = 0;
  // NOPROMPT stops the driver from showing a dialog, so missing details make the call fail. out
  // receives the completed string but is not used.
  const SQLRETURN rc =
      SQLDriverConnectW(dbc, nullptr, wide.data(), SQL_NTS, out, 1024, &outLength, SQL_DRIVER_NOPROMPT);
  if (!SQL_SUCCEEDED(rc)) {
    const QString message = diagnostics(SQL_HANDLE_DBC, dbc);
    SQLFreeHandle(SQL_HANDLE_DBC, dbc);
    SQLFreeHandle(SQL_HANDLE_ENV, env);
    throw EDatabaseError(message);
  }
  // MySQL and MariaDB get the same session as through Connector/C: a backslash in a text is
  // an ordinary character, as dialect::escapeText expects. A connection without it is not kept.
  SQLWCHAR dbms[64];
  SQLSMALLINT dbmsLength = 0;
  // SQLGetInfoW reports bytes, hence the division by the size of SQLWCHAR. If the call fails, no
  // setup runs and the connection is kept.
  if (SQL_SUCCEEDED(SQLGetInfoW(dbc, SQL_DBMS_NAME, dbms, sizeof dbms, &dbmsLength))) {
    const QString name = fromWide(dbms, std::min<qsizetype>(dbmsLength / qsizetype(sizeof(SQLWCHAR)), 63));
    if (name.contains(QLatin1String("MySQL"), Qt::CaseInsensitive) ||
        name.contains(QLatin1String("MariaDB"), Qt::CaseInsensitive)) {
      try {
        Stmt st;
        runStatement(dbc, 0, st, dialect::sessionSetup(QStringLiteral("MYSQL")));
      } catch (...) {
        SQLDisconnect(dbc);
        SQLFreeHandle(SQL_HANDLE_DBC, dbc);
        SQLFreeHandle(SQL_HANDLE_ENV, env);
        throw;
      }
    }
  }
  env_ = env;
  dbc_ = dbc;
}

// Fields are added in column order, so Column(c - 1) below matches result column c.
void OdbcConnection::select(const QString& sql, TMemDataSet& into) {
  connect();
  into.Close();
  Stmt st;
  runStatement(dbc_, noTimeout_ ? 0 : timeout_, st, sql);
  SQLSMALLINT columns = 0;
  SQLNumResultCols(st.h, &columns);
  std::vector<SQLSMALLINT> sqlTypes(static_cast<size_t>(columns));
  for (SQLSMALLINT c = 1; c <= columns; ++c) {
    SQLWCHAR name[256];
    SQLSMALLINT nameLength = 0, type = 0, digits = 0, nullable = 0;
    SQLULEN columnSize = 0;
    SQLDescribeColW(st.h, c, name, 256, &nameLength, &type, &columnSize, &digits, &nullable);
    int size = 0;
    sqlTypes[static_cast<size_t>(c - 1)] = type;
    into.AddField(fromWide(name, std::min<qsizetype>(nameLength, 255)), fieldTypeOf(type, columnSize, size), size);
  }
  // One 8192-byte buffer serves every text and binary column of every row.
  std::vector<char> buffer(8192);
  // A statement without a result set has 0 columns: nothing is fetched and EndLoad still leaves an
  // empty data set.
  while (columns > 0) {
    const SQLRETURN f = SQLFetch(st.h);
    if (f == SQL_NO_DATA) break;
    if (!SQL_SUCCEEDED(f)) throw EDatabaseError(diagnostics(SQL_HANDLE_STMT, st.h));
    for (SQLSMALLINT c = 1; c <= columns; ++c) {
      MemColumn& col = into.Column(c - 1);
      SQLLEN indicator = 0;
      switch (col.storage()) {
        case MemStorage::Int: {
          SQLBIGINT v = 0;
          // The indicator alone decides null here; the return of SQLGetData is not checked.
          SQLGetData(st.h, c, SQL_C_SBIGINT, &v, 0, &indicator);
          if (indicator == SQL_NULL_DATA)
            col.appendNull();
          else
            col.appendInt(v);
          break;
        }
        case MemStorage::Real: {
          double v = 0;
          SQLGetData(st.h, c, SQL_C_DOUBLE, &v, 0, &indicator);
          if (indicator == SQL_NULL_DATA)
            col.appendNull();
          else
            col.appendReal(v);
          break;
        }
        case MemStorage::DateTime: {
          SQL_TIMESTAMP_STRUCT ts{};
          SQLGetData(st.h, c, SQL_C_TYPE_TIMESTAMP, &ts, sizeof ts, &indicator);
          // A year of 0, as in a zero date, is stored as null. fraction is in nanoseconds:
          // 123456789 becomes 123 ms.
          if (indicator == SQL_NULL_DATA || ts.year == 0)
            col.appendNull();
          else
            col.appendDateTimeMs(dateToMs(ts.year, ts.month, ts.day, ts.hour, ts.minute, ts.second,
                                          static_cast<int>(ts.fraction / 1000000)));
          break;
        }
        case MemStorage::Bytes:
        case MemStorage::Text: {
          // Long values arrive in pieces; texts come as UTF-16 and are kept as UTF-8.
          const bool binary = col.storage() == MemStorage::Bytes;
          QByteArray bytes;
          QString text;
          bool isNull = false;
          for (;;) {
            const SQLRETURN g = SQLGetData(st.h, c, binary ? SQL_C_BINARY : SQL_C_WCHAR, buffer.data(),
                                           static_cast<SQLLEN>(buffer.size()), &indicator);
            if (g == SQL_NO_DATA) break;
            if (!SQL_SUCCEEDED(g)) throw EDatabaseError(diagnostics(SQL_HANDLE_STMT, st.h));
            if (indicator == SQL_NULL_DATA) {
              isNull = true;
              break;
            }
            // When the value does not fit, the driver fills the buffer, and a text piece ends with
            // a 2-byte terminator, so 8190 bytes are taken. A 10000-byte text gives 8190 bytes
            // first, then an indicator of 1810 taken whole.
            qsizetype got = (indicator == SQL_NO_TOTAL || indicator > static_cast<SQLLEN>(buffer.size()))
                                ? static_cast<qsizetype>(buffer.size()) - (binary ? 0 : 2)
                                : static_cast<qsizetype>(indicator);
            if (binary)
              bytes.append(buffer.data(), got);
            else
              text += fromWide(reinterpret_cast<const SQLWCHAR*>(buffer.data()), got / 2);
            // SQL_SUCCESS_WITH_INFO means more pieces remain; only SQL_SUCCESS or SQL_NO_DATA ends
            // the value.
            if (g == SQL_SUCCESS) break;
          }
          if (isNull)
            col.appendNull();
          else if (binary)
            col.appendBytes(std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())));
          else {
            // The pieces are joined as UTF-16 first, so a character split between pieces is still
            // converted whole.
            const QByteArray utf8 = text.toUtf8();
            col.appendText(std::string_view(utf8.constData(), static_cast<size_t>(utf8.size())));
          }
          break;
        }
      }
    }
    // Called once per row, after all of its columns have been appended.
    into.FilaCargada();
  }
  into.EndLoad();
}

// connect runs before the parameter check. The count is what SQLRowCount reports, which by ODBC is
// -1 when the driver does not know it.
qint64 OdbcConnection::execute(const QString& sql, const QList<BoundParameter>& parameters) {
  connect();
  if (!parameters.isEmpty())
    throw EDatabaseError(QStringLiteral("ODBC: las sentencias con parámetros con nombre no están disponibles"));
  Stmt st;
  runStatement(dbc_, noTimeout_ ? 0 : timeout_, st, sql);
  SQLLEN rows = 0;
  SQLRowCount(st.h, &rows);
  return rows;
}

// Every later statement on dbc_ belongs to the transaction until commit or rollback.
void OdbcConnection::beginTransaction() {
  connect();
  SQLSetConnectAttr(dbc_, SQL_ATTR_AUTOCOMMIT, reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_OFF), 0);
}

void OdbcConnection::commit() {
  if (!dbc_) return;
  // Autocommit is restored even when the commit fails; the error is raised afterwards from the
  // connection's diagnostics.
  const SQLRETURN rc = SQLEndTran(SQL_HANDLE_DBC, dbc_, SQL_COMMIT);
  SQLSetConnectAttr(dbc_, SQL_ATTR_AUTOCOMMIT, reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_ON), 0);
  if (!SQL_SUCCEEDED(rc)) throw EDatabaseError(diagnostics(SQL_HANDLE_DBC, dbc_));
}

void OdbcConnection::rollback() {
  // Without a connection there is nothing to undo; the result of the rollback is not checked and
  // no error is raised.
  if (!dbc_) return;
  SQLEndTran(SQL_HANDLE_DBC, dbc_, SQL_ROLLBACK);
  SQLSetConnectAttr(dbc_, SQL_ATTR_AUTOCOMMIT, reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_ON), 0);
}

}  // namespace vd::data
