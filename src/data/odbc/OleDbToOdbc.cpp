/*
 * Rewrites a stored OLE DB connection string into an ODBC one, choosing the driver from the names
 * unixODBC lists as installed. installedDrivers reads that list from the driver manager, and
 * translate takes the list as an argument. translate maps the provider to one of four families
 * (SQL Server, the ODBC bridge, Jet/ACE, Oracle), picks the driver name with pickDriver and passes
 * every value it writes through braced. A string that already carries Driver or DSN comes back
 * unchanged, and an unknown provider or a family with no installed driver throws EDatabaseError.
 */
#include "OleDbToOdbc.h"

#include "data/ConnectString.h"
#include "data/EDatabaseError.h"
#include "data/odbc/OdbcLibrary.h"

namespace vd::data {

QStringList OleDbToOdbc::installedDrivers() {
  QStringList drivers;
  SQLHENV env = SQL_NULL_HENV;
  // A failed environment allocation yields an empty list rather than an error, so callers simply
  // see no drivers.
  if (SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env) != SQL_SUCCESS) return drivers;
  SQLSetEnvAttr(env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
  SQLCHAR name[256];
  SQLCHAR attributes[1024];
  SQLSMALLINT nameLength = 0, attributesLength = 0;
  SQLUSMALLINT direction = SQL_FETCH_FIRST;
  // The first call asks for SQL_FETCH_FIRST and later ones for SQL_FETCH_NEXT; the loop stops at
  // the first result SQL_SUCCEEDED rejects, such as SQL_NO_DATA at the end of the list.
  while (SQL_SUCCEEDED(
      SQLDrivers(env, direction, name, sizeof name, &nameLength, attributes, sizeof attributes, &attributesLength))) {
    drivers << QString::fromUtf8(reinterpret_cast<const char*>(name), nameLength);
    direction = SQL_FETCH_NEXT;
  }
  SQLFreeHandle(SQL_HANDLE_ENV, env);
  return drivers;
}

// Two passes over the preferences: first an exact case-insensitive name, then any installed name
// containing a preferred one. The preference order wins over the installed order: with {18, 17}
// preferred and both installed, 18 is returned; with only "FreeTDS Driver" installed, the second
// pass returns it. Empty when nothing matches.
QString OleDbToOdbc::pickDriver(const QStringList& installed, const QStringList& preferred) {
  for (const QString& wanted : preferred)
    for (const QString& driver : installed)
      if (driver.compare(wanted, Qt::CaseInsensitive) == 0) return driver;
  for (const QString& wanted : preferred)  // a newer version of the same family
    for (const QString& driver : installed)
      if (driver.contains(wanted, Qt::CaseInsensitive)) return driver;
  return QString();
}

// Values holding ';', '{' or a leading or trailing blank are wrapped in braces with each '}'
// doubled, so the driver reads them as one value: "a;b}" becomes "{a;b}}}".
static QString braced(const QString& value) {
  if (value.contains(QLatin1Char(';')) || value.contains(QLatin1Char('{')) || value.startsWith(QLatin1Char(' ')) ||
      value.endsWith(QLatin1Char(' ')))
    return QLatin1Char('{') + QString(value).replace(QLatin1String("}"), QLatin1String("}}")) + QLatin1Char('}');
  return value;
}

QString OleDbToOdbc::translate(const QString& connectionString, const QStringList& installed) {
  const ConnectString cs(connectionString);
  if (cs.contains(QStringLiteral("Driver")) || cs.contains(QStringLiteral("DSN"))) return connectionString;

  // Upper-cased so the prefix tests below ignore case, and startsWith lets suffixes such as ".1"
  // through.
  const QString provider = cs.value(QStringLiteral("Provider")).trimmed().toUpper();
  const QString source = cs.valueOf({"Data Source", "Server"});
  const QString catalog = cs.valueOf({"Initial Catalog", "Database"});
  const QString user = cs.valueOf({"User ID", "UID", "User"});
  const QString password = cs.valueOf({"Password", "PWD"});

  QStringList parts;
  // Keys with an empty value are left out entirely, so a missing user or password adds no UID= or
  // PWD= pair.
  auto add = [&parts](const QString& key, const QString& value) {
    if (!value.isEmpty()) parts << key + QLatin1Char('=') + braced(value);
  };

  if (provider.startsWith(QLatin1String("SQLOLEDB")) || provider.startsWith(QLatin1String("SQLNCLI")) ||
      provider.startsWith(QLatin1String("MSOLEDBSQL"))) {
    const QString driver =
        pickDriver(installed, {QStringLiteral("ODBC Driver 18 for SQL Server"),
                               QStringLiteral("ODBC Driver 17 for SQL Server"), QStringLiteral("FreeTDS")});
    if (driver.isEmpty())
      throw EDatabaseError(
          QStringLiteral("No hay un controlador ODBC de SQL Server instalado para el proveedor %1").arg(provider));
    parts << QStringLiteral("Driver={%1}").arg(driver);
    // "host,port" is the OLE DB way to name a port.
    QString server = source;
    QString port;
    // For "db1,1444" this gives server "db1" and port "1444".
    if (server.contains(QLatin1Char(','))) {
      port = server.section(QLatin1Char(','), 1).trimmed();
      server = server.section(QLatin1Char(','), 0, 0).trimmed();
    }
    // FreeTDS takes the port as its own key, 1433 when none was given, plus a fixed TDS_Version;
    // the other drivers get "host,port" back in Server.
    if (driver.contains(QLatin1String("FreeTDS"), Qt::CaseInsensitive)) {
      add(QStringLiteral("Server"), server);
      add(QStringLiteral("Port"), port.isEmpty() ? QStringLiteral("1433") : port);
      add(QStringLiteral("TDS_Version"), QStringLiteral("7.4"));
    } else {
      add(QStringLiteral("Server"), port.isEmpty() ? server : server + QLatin1Char(',') + port);
    }
    add(QStringLiteral("Database"), catalog);
    if (cs.value(QStringLiteral("Integrated Security")).compare(QLatin1String("SSPI"), Qt::CaseInsensitive) == 0)
      add(QStringLiteral("Trusted_Connection"), QStringLiteral("yes"));
    add(QStringLiteral("UID"), user);
    add(QStringLiteral("PWD"), password);
  } else if (provider.startsWith(QLatin1String("MSDASQL"))) {
    // The ODBC bridge: its own keys already speak ODBC.
    if (!source.isEmpty() && !cs.contains(QStringLiteral("Extended Properties"))) add(QStringLiteral("DSN"), source);
    // Extended Properties holds a whole ODBC string and is returned as it is, replacing anything
    // built here.
    const QString extended = cs.value(QStringLiteral("Extended Properties"));
    if (!extended.isEmpty()) return extended;
    add(QStringLiteral("UID"), user);
    add(QStringLiteral("PWD"), password);
  } else if (provider.startsWith(QLatin1String("MICROSOFT.JET.OLEDB")) ||
             provider.startsWith(QLatin1String("MICROSOFT.ACE.OLEDB"))) {
    const QString driver = pickDriver(installed, {QStringLiteral("MDBTools")});
    if (driver.isEmpty())
      throw EDatabaseError(QStringLiteral("No hay un controlador ODBC de Access (MDBTools) instalado"));
    parts << QStringLiteral("Driver={%1}").arg(driver);
    add(QStringLiteral("DBQ"), source);
  } else if (provider.startsWith(QLatin1String("MSDAORA")) || provider.startsWith(QLatin1String("ORAOLEDB"))) {
    // Unlike the other families there is no preference order: the first installed name containing
    // "Oracle" is taken.
    QString driver;
    for (const QString& d : installed)
      if (d.contains(QLatin1String("Oracle"), Qt::CaseInsensitive)) {
        driver = d;
        break;
      }
    if (driver.isEmpty()) throw EDatabaseError(QStringLiteral("No hay un controlador ODBC de Oracle instalado"));
    parts << QStringLiteral("Driver={%1}").arg(driver);
    add(QStringLiteral("DBQ"), source);
    add(QStringLiteral("UID"), user);
    add(QStringLiteral("PWD"), password);
  } else {
    throw EDatabaseError(QStringLiteral("Proveedor OLE DB no reconocido: %1")
                             .arg(provider.isEmpty() ? QStringLiteral("(vacío)") : provider));
  }
  // Pairs are joined with ';' and end with one, e.g. "Driver={ODBC Driver 18 for SQL
  // Server};Server=db1,1444;Database=app;".
  return parts.join(QLatin1Char(';')) + QLatin1Char(';');
}

}  // namespace vd::data
