#pragma once

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>

// Every piece of SQL text whose form depends on the kind of database: "MSSQL", "MYSQL",
// "ORACLE", "ACCESS" or "SQLITE" (compared exactly; an empty dialect is "MSSQL").
namespace vd::data::dialect {

// A text value made safe to stand between single quotes in a statement of the dialect: its
// quotes doubled. The same for every dialect, since MySQL connections are opened with
// NO_BACKSLASH_ESCAPES; the dialect stays a parameter for the callers that name it.
QString escapeText(const QString& dialect, const QString& text);
// "'" + the text with every "'" doubled + "'", whatever the dialect.
QString quoteAdoText(const QString& text);
// The statement a new connection of the dialect runs first so that the texts of escapeText
// read back as written: for "MYSQL", NO_BACKSLASH_ESCAPES added to the session's sql_mode
// (kept as the server set it otherwise); empty for the others.
QString sessionSetup(const QString& dialect);
// A text value of a select or update condition: quoted and escaped for the dialect.
QString quoteConditionText(const QString& dialect, const QString& text);

// Literals used by scripts, viewers and the tunnel and UniDAC builders. An invalid value
// gives "null"; a dialect without a form gives the empty text.
QString dateLiteral(const QString& dialect, const QDate& d);
QString dateTimeLiteral(const QString& dialect, const QDateTime& dt);

// Literals of the ADO insert and update builders: a convert expression for "MSSQL", the
// general form for the others; the zero date-time is "null".
QString adoDateLiteral(const QString& dialect, const QDateTime& dt);
QString adoDateTimeLiteral(const QString& dialect, const QDateTime& dt);

// A binary value as a hexadecimal literal ("00" for no bytes); memoColumn picks the text
// cast of "MSSQL" and "ACCESS".
QString binaryLiteral(const QString& dialect, const QByteArray& bytes, bool memoColumn = false);

// Statements that return the columns of a table and no or one row; empty when the dialect
// has none.
QString structureProbe(const QString& dialect, const QString& prefix, const QString& table);
QString designerStructureProbe(const QString& dialect, const QString& prefix, const QString& table);

// The server's current date and time as a one-row query with the column "Fecha".
QString serverTimeQuery(const QString& dialect);
// The same as an expression inside a statement (getdate() on SQL Server).
QString serverTimeExpression(const QString& dialect);

// A column name of a result, quoted for the dialect ([x] on SQL Server and Access, `x` on
// MySQL, "x" on the others), its closing quote doubled inside.
QString quoteIdentifier(const QString& dialect, const QString& name);
// An expression read as a floating-point number (sums of squares must not overflow integers).
QString castToReal(const QString& dialect, const QString& expression);

// The query that answers the key of the row inserted last ("MSSQL" only).
QString insertedKeyQuery(const QString& dialect);
// Row range of a tunnel select (MySQL syntax).
QString rowRange(int first, int count);
// A select (it starts with "select"; its order by stays in force) limited to its first
// `count` rows: "limit 0,n" on MySQL, "limit n" on SQLite, "top n" after the select word
// (and its distinct) on SQL Server and Access, an outer select on rownum on Oracle; empty
// for another dialect or a statement that does not start with "select".
QString firstRows(const QString& dialect, const QString& select, int count);

// The date-time origin of the platform, 30 December 1899 00:00:00.000, stored as zero.
bool isZeroDateTime(const QDateTime& dt);

}  // namespace vd::data::dialect
