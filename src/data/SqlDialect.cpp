/*
 * Builds dialect-specific SQL fragments: quoted texts and identifiers, date, time and binary
 * literals, structure probes, row limits, casts and server-time queries. Each function picks its
 * form by comparing the dialect name exactly and case-sensitively with upper-case names, and an
 * empty name counts as MSSQL. Several functions give an empty string for a name they do not know.
 * None of them talks to a database; callers place the returned text into their statements.
 */
#include "data/SqlDialect.h"

#include <QRegularExpression>

namespace vd::data::dialect {

namespace {

const QString kMssql = QStringLiteral("MSSQL");
const QString kMysql = QStringLiteral("MYSQL");
const QString kOracle = QStringLiteral("ORACLE");
const QString kAccess = QStringLiteral("ACCESS");
const QString kSqlite = QStringLiteral("SQLITE");

// An empty dialect is read as MSSQL everywhere below.
QString effective(const QString& dialect) { return dialect.isEmpty() ? kMssql : dialect; }

QString pad(int value, int width) { return QStringLiteral("%1").arg(value, width, 10, QLatin1Char('0')); }

QString isoDate(const QDate& d) {
  return pad(d.year(), 4) + QLatin1Char('-') + pad(d.month(), 2) + QLatin1Char('-') + pad(d.day(), 2);
}

QString isoTime(const QTime& t) {
  return pad(t.hour(), 2) + QLatin1Char(':') + pad(t.minute(), 2) + QLatin1Char(':') + pad(t.second(), 2);
}

}  // namespace

QString escapeText(const QString& /*dialect*/, const QString& text) {
  // Every dialect reads a quote inside a quoted text as two quotes; leaving it single would
  // end the text early (O'Brien) or let the value change the statement. MySQL and MariaDB
  // connections run with NO_BACKSLASH_ESCAPES (see MariaDbConnection and OdbcConnection),
  // so a backslash is an ordinary character there too and needs nothing: "zzz\" stays
  // inside its quotes and "\'" cannot hide a quote.
  QString result = text;
  result.replace(QLatin1String("'"), QLatin1String("''"));
  return result;
}

QString sessionSetup(const QString& dialect) {
  // Adds NO_BACKSLASH_ESCAPES to the session mode unless it is present, keeping the other modes.
  // NULLIF turns an empty mode into null, which CONCAT_WS skips, so "" becomes
  // "NO_BACKSLASH_ESCAPES" with no leading comma.
  if (effective(dialect) != kMysql) return QString();
  return QStringLiteral(
      "SET SESSION sql_mode = IF(FIND_IN_SET('NO_BACKSLASH_ESCAPES', @@SESSION.sql_mode), @@SESSION.sql_mode, "
      "CONCAT_WS(',', NULLIF(@@SESSION.sql_mode, ''), 'NO_BACKSLASH_ESCAPES'))");
}

// Quotes the same way for any dialect: O'Brien becomes 'O''Brien'.
QString quoteAdoText(const QString& text) {
  QString doubled = text;
  doubled.replace(QLatin1String("'"), QLatin1String("''"));
  return QLatin1Char('\'') + doubled + QLatin1Char('\'');
}

// Goes through escapeText, which ignores the dialect, so the result matches quoteAdoText.
QString quoteConditionText(const QString& dialect, const QString& text) {
  return QLatin1Char('\'') + escapeText(dialect, text) + QLatin1Char('\'');
}

QString dateLiteral(const QString& dialect, const QDate& d) {
  // An invalid date gives the bare word null, not a quoted text.
  if (!d.isValid()) return QStringLiteral("null");
  const QString kind = effective(dialect);
  // MSSQL gets eight digits yyyymmdd, MySQL gets unpadded numbers inside str_to_date, and Oracle
  // gets padded dd-mm-yyyy.
  if (kind == kMssql) return pad(d.year(), 4) + pad(d.month(), 2) + pad(d.day(), 2);
  if (kind == kMysql)
    return QStringLiteral("str_to_date('%1-%2-%3', '%Y-%m-%d')").arg(d.year()).arg(d.month()).arg(d.day());
  if (kind == kOracle)
    return QStringLiteral("to_date('%1-%2-%3','dd-mm-yyyy')").arg(pad(d.day(), 2), pad(d.month(), 2), pad(d.year(), 4));
  // SQLite keeps dates as ISO texts: only a quoted ISO date compares equal to them.
  if (kind == kSqlite) return QLatin1Char('\'') + isoDate(d) + QLatin1Char('\'');
  if (kind == kAccess) return QLatin1Char('#') + isoDate(d) + QLatin1Char('#');
  // Any other dialect name, "mysql" in lower case for one, yields an empty string.
  return QString();
}

QString dateTimeLiteral(const QString& dialect, const QDateTime& dt) {
  if (!dt.isValid()) return QStringLiteral("null");
  const QString kind = effective(dialect);
  const QDate d = dt.date();
  const QTime t = dt.time();
  // Only MSSQL and SQLite keep the milliseconds; MySQL, Oracle and Access stop at seconds.
  if (kind == kMssql)
    // The milliseconds take three digits: two would read 4 ms as 40.
    return pad(d.year(), 4) + pad(d.month(), 2) + pad(d.day(), 2) + QLatin1Char(' ') + isoTime(t) + QLatin1Char('.') +
           pad(t.msec(), 3);
  if (kind == kMysql)
    return QStringLiteral("str_to_date('%1-%2-%3 %4:%5:%6', '%Y-%m-%d %H:%i:%s')")
        .arg(d.year())
        .arg(d.month())
        .arg(d.day())
        .arg(t.hour())
        .arg(t.minute())
        .arg(t.second());
  if (kind == kOracle)
    return QStringLiteral("to_date('%1-%2-%3 %4','dd-mm-yyyy hh24:mi:ss')")
        .arg(pad(d.day(), 2), pad(d.month(), 2), pad(d.year(), 4), isoTime(t));
  if (kind == kSqlite)
    return QLatin1Char('\'') + isoDate(d) + QLatin1Char(' ') + isoTime(t) + QLatin1Char('.') + pad(t.msec(), 3) +
           QLatin1Char('\'');
  if (kind == kAccess) return QLatin1Char('#') + isoDate(d) + QLatin1Char(' ') + isoTime(t) + QLatin1Char('#');
  return QString();
}

QString adoDateLiteral(const QString& dialect, const QDateTime& dt) {
  // The zero date-time counts as no value here and also becomes null.
  if (!dt.isValid() || isZeroDateTime(dt)) return QStringLiteral("null");
  // Other dialects fall back to dateLiteral and lose the time of day.
  if (effective(dialect) != kMssql) return dateLiteral(dialect, dt.date());
  const QDate d = dt.date();
  // MSSQL gets unpadded numbers read by convert with style 111.
  return QStringLiteral("convert(datetime,'%1-%2-%3',111)").arg(d.year()).arg(d.month()).arg(d.day());
}

QString adoDateTimeLiteral(const QString& dialect, const QDateTime& dt) {
  if (!dt.isValid() || isZeroDateTime(dt)) return QStringLiteral("null");
  if (effective(dialect) != kMssql) return dateTimeLiteral(dialect, dt);
  const QDate d = dt.date();
  const QTime t = dt.time();
  // Style 121 reads the digits after the point as a fraction of a second, so the
  // milliseconds take three digits.
  return QStringLiteral("convert(datetime,'%1-%2-%3 %4:%5:%6.%7',121)")
      .arg(d.year())
      .arg(d.month())
      .arg(d.day())
      .arg(t.hour())
      .arg(t.minute())
      .arg(t.second())
      .arg(pad(t.msec(), 3));
}

QString binaryLiteral(const QString& dialect, const QByteArray& bytes, bool memoColumn) {
  // An empty array is written as one zero byte. The hex digits are upper case, so bytes 0A FF give
  // 0x0AFF in MySQL and X'0AFF' in SQLite.
  const QString digits = bytes.isEmpty() ? QStringLiteral("00") : QString::fromLatin1(bytes.toHex().toUpper());
  const QString kind = effective(dialect);
  // For both MSSQL and Access, a memo column casts to varchar(max) and any other column to image.
  if (kind == kMssql || kind == kAccess)
    return (memoColumn ? QStringLiteral("cast(0x%1 as varchar(max))") : QStringLiteral("cast(0x%1 as image)"))
        .arg(digits);
  if (kind == kMysql) return QStringLiteral("0x") + digits;
  if (kind == kOracle) return QStringLiteral("hextoraw('%1')").arg(digits);
  if (kind == kSqlite) return QStringLiteral("X'%1'").arg(digits);
  return QString();
}

QString structureProbe(const QString& dialect, const QString& prefix, const QString& table) {
  const QString kind = effective(dialect);
  const QString name = prefix + table;
  // These return the columns with no rows, except Access's top 1, which can return one row; MySQL
  // and SQLite get an empty string.
  if (kind == kMssql) return QStringLiteral("select top 0 * from ") + name;
  if (kind == kAccess) return QStringLiteral("select top 1 * from ") + name;
  if (kind == kOracle) return QStringLiteral("select * from ") + name + QStringLiteral(" where rownum<=0");
  return QString();
}

QString designerStructureProbe(const QString& dialect, const QString& prefix, const QString& table) {
  const QString kind = effective(dialect);
  const QString name = prefix + table;
  // Reads at most one row; Access and SQLite get an empty string here.
  if (kind == kMssql) return QStringLiteral("select top 1 * from ") + name;
  if (kind == kMysql) return QStringLiteral("select * from ") + name + QStringLiteral(" limit 0,1");
  if (kind == kOracle) return QStringLiteral("select * from ") + name + QStringLiteral(" where rownum<=1");
  return QString();
}

QString serverTimeExpression(const QString& dialect) {
  const QString d = effective(dialect);
  if (d == kMysql) return QStringLiteral("now()");
  if (d == kSqlite) return QStringLiteral("datetime('now', 'localtime')");
  // Every dialect but MySQL and SQLite, Oracle included, gets getdate().
  return QStringLiteral("getdate()");
}

QString serverTimeQuery(const QString& dialect) {
  return QStringLiteral("select %1 as Fecha").arg(serverTimeExpression(dialect));
}

QString quoteIdentifier(const QString& dialect, const QString& name) {
  const QString d = effective(dialect);
  QString n = name;
  if (d == kMssql || d == kAccess)
    return QLatin1Char('[') + n.replace(QLatin1Char(']'), QLatin1String("]]")) + QLatin1Char(']');
  if (d == kMysql) return QLatin1Char('`') + n.replace(QLatin1Char('`'), QLatin1String("``")) + QLatin1Char('`');
  // Oracle, SQLite and any other name get double quotes.
  return QLatin1Char('"') + n.replace(QLatin1Char('"'), QLatin1String("\"\"")) + QLatin1Char('"');
}

QString castToReal(const QString& dialect, const QString& expression) {
  const QString d = effective(dialect);
  if (d == kMssql) return QStringLiteral("cast(%1 as float)").arg(expression);
  if (d == kMysql) return QStringLiteral("cast(%1 as double)").arg(expression);
  if (d == kOracle) return QStringLiteral("cast(%1 as binary_double)").arg(expression);
  if (d == kAccess) return QStringLiteral("cdbl(%1)").arg(expression);
  // SQLite and unknown dialects cast to real.
  return QStringLiteral("cast(%1 as real)").arg(expression);
}

QString insertedKeyQuery(const QString& dialect) {
  // Only MSSQL has a query for the new key; the others get an empty string.
  return effective(dialect) == kMssql ? QStringLiteral("select scope_identity() as NuevoId") : QString();
}

// Takes no dialect and always writes the offset-then-count form: 20 and 10 give "limit 20,10".
QString rowRange(int first, int count) { return QStringLiteral("limit %1,%2").arg(first).arg(count); }

QString firstRows(const QString& dialect, const QString& select, int count) {
  const QString kind = effective(dialect);
  // MySQL and SQLite append a limit clause to the end of the select.
  if (kind == kMysql) return select + QStringLiteral(" limit 0,%1").arg(count);
  if (kind == kSqlite) return select + QStringLiteral(" limit %1").arg(count);
  if (kind == kMssql || kind == kAccess) {
    // "top" follows the select word and its "distinct".
    static const QRegularExpression head(QStringLiteral(R"(^\s*select\b(\s+distinct\b)?)"),
                                         QRegularExpression::CaseInsensitiveOption);
    // "select distinct a from t" with 5 becomes "select distinct top 5 a from t"; a statement that
    // does not start with select, such as one with a with clause, gives an empty string.
    const QRegularExpressionMatch m = head.match(select);
    if (!m.hasMatch()) return QString();
    return select.left(m.capturedEnd()) + QStringLiteral(" top %1").arg(count) + select.mid(m.capturedEnd());
  }
  // Oracle numbers the rows before it sorts them: the ordered select goes inside.
  if (kind == kOracle) return QStringLiteral("select * from (%1) where rownum<=%2").arg(select).arg(count);
  return QString();
}

bool isZeroDateTime(const QDateTime& dt) {
  // An invalid value is never the zero date-time, and neither is a later time on the same day.
  return dt.isValid() && dt.date() == QDate(1899, 12, 30) && dt.time() == QTime(0, 0);
}

}  // namespace vd::data::dialect
