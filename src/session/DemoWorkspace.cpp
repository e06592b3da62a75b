/*
 * Builds the demo workspace's databases, either as SQLite files under a data directory or as
 * databases on a MariaDB server. Each database is filled by running a seed file from seedDir_
 * through SeedScript, whose statements get the XML connection record of a data source id from a
 * callback (sqliteRecords, tunnelRecord or the MariaDB lambda). The business database then
 * receives generated clients, products, invoices, invoice lines and stock movements from one
 * mt19937 stream. Every database loads inside its own transaction, and a SQLite build runs only
 * while metadatos.db is missing.
 */
#include "DemoWorkspace.h"

#include "DemoCliente.h"
#include "SeedScript.h"
#include "data/ConnectString.h"
#include "data/EDatabaseError.h"
#include "data/EFileError.h"
#include "data/ParametrosConexion.h"
#include "data/Rut.h"
#include "data/TMemDataSet.h"
#include "data/TOParser.h"
#include "data/mariadb/MariaDbConnection.h"
#include "data/sqlite/SqliteConnection.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <random>
#include <string>

namespace vd::session {

using vd::data::Connection;

namespace {

// A missing seed file raises EFileError naming the full path; the file is read as UTF-8.
QString readSeed(const QString& seedDir, const QString& name) {
  QFile file(seedDir + QLatin1Char('/') + name);
  if (!file.open(QIODevice::ReadOnly))
    throw vd::data::EFileError(QStringLiteral("Falta el archivo de la demostración %1").arg(file.fileName()));
  return QString::fromUtf8(file.readAll());
}

// The records put connection strings inside XML elements, so "&", "<" and ">" in them have to be
// escaped.
QString xmlEscaped(const QString& text) { return text.toHtmlEscaped(); }

// Rows are written as multi-row inserts of generated values: nothing here comes from a user.
class BatchInsert {
 public:
  BatchInsert(Connection& connection, QString head) : connection_(connection), head_(std::move(head)) {}
  // Rows are sent 500 per statement; the rest stays buffered until flush(), which each user must
  // call at the end, since destroying the object sends nothing.
  void add(const QString& values) {
    rows_ << QLatin1Char('(') + values + QLatin1Char(')');
    if (rows_.size() >= 500) flush();
  }
  void flush() {
    // An empty buffer sends nothing, so a flush after an exact multiple of 500 rows, or a second
    // flush, issues no statement.
    if (rows_.isEmpty()) return;
    connection_.execute(head_ + QStringLiteral(" values ") + rows_.join(QLatin1Char(',')));
    rows_.clear();
  }

 private:
  Connection& connection_;
  QString head_;
  QStringList rows_;
};

// Replaces each accented letter with the plain one at the same position of to, so "Núñez" becomes
// "Nunez"; other characters stay.
QString ascii(QString text) {
  static const QString from = QStringLiteral("áéíóúñÁÉÍÓÚÑü");
  static const QString to = QStringLiteral("aeiounAEIOUNu");
  for (qsizetype i = 0; i < from.size(); ++i) text.replace(from[i], to[i]);
  return text;
}

// The stock movements of the large grid: two hundred thousand rows, so they are written as
// plain bytes (5,000 rows per statement) instead of through QString formatting.
constexpr int kMovimientos = 200000;

void appendNumber(std::string& out, long long value) {
  char buffer[24];
  // to_chars writes no terminator; its returned ptr marks the end, so only the written characters
  // are appended. 24 characters hold any long long.
  out.append(buffer, std::to_chars(buffer, buffer + sizeof buffer, value).ptr);
}

void appendNumber(std::string& out, double value) {
  char buffer[32];
  // fixed with no precision writes the shortest digits that read back to the same value: 5994.0
  // gives "5994", 1234.5 gives "1234.5".
  out.append(buffer, std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed).ptr);
}

void generateMovements(Connection& connection, std::mt19937& random, const std::vector<double>& prices) {
  auto between = [&random](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
  static const char* const bodegas[] = {"Bodega Central",   "Bodega Norte",       "Bodega Sur",
                                        "Bodega Puerto",    "Bodega Quilicura",   "Bodega Maipu",
                                        "Bodega Temuco",    "Bodega Antofagasta", "Bodega Concepcion",
                                        "Bodega La Serena", "Bodega Rancagua",    "Bodega Puerto Montt"};
  std::vector<std::string> days;
  // 1096 consecutive ISO days from a fixed first day, formatted once and picked by between(0,
  // 1095) for each row.
  for (int d = 0; d < 1096; ++d) days.push_back(QDate(2022, 1, 1).addDays(d).toString(Qt::ISODate).toStdString());
  const std::string head =
      "insert into movimiento (Id, Fecha, Bodega, Id_producto, Tipo, Cantidad, Costo_unitario, Monto, vd_Estado, "
      "vd_Usuario_creacion, vd_Fecha_creacion, vd_Usuario_modificacion, vd_Fecha_modificacion) values ";
  // prices has an unused slot 0 because ids start at 1, so the last product id is its size minus
  // one.
  const int products = int(prices.size()) - 1;
  std::string sql;
  for (int id = 1; id <= kMovimientos; ++id) {
    // The first row of each statement opens it with the insert head; each later row adds a comma.
    if (sql.empty())
      sql = head;
    else
      sql += ',';
    char stamp[32];
    const int hour = between(8, 19), minute = between(0, 59);
    // stamp carries its own quotes and serves as Fecha and as both audit dates, with the time
    // between 08:00 and 19:59.
    std::snprintf(stamp, sizeof stamp, "'%s %02d:%02d:00'", days[size_t(between(0, 1095))].c_str(), hour, minute);
    const int product = between(1, products);
    // One row in three is an Entrada of 20 to 200 units; the others are a Salida of 1 to 30.
    const bool entrada = between(0, 2) == 0;
    const int quantity = entrada ? between(20, 200) : between(1, 30);
    // Unit cost is 60% of the product's price, rounded: a price of 9,990 gives 5,994, and Monto is
    // that cost times the quantity.
    const double cost = std::round(prices[size_t(product)] * 0.6);
    sql += '(';
    appendNumber(sql, static_cast<long long>(id));
    sql += ',';
    sql += stamp;
    sql += ",'";
    // Warehouse names contain no quote characters, so they go between plain quotes without the
    // dialect's quoting.
    sql += bodegas[between(0, 11)];
    sql += "',";
    appendNumber(sql, static_cast<long long>(product));
    sql += entrada ? ",'Entrada'," : ",'Salida',";
    appendNumber(sql, static_cast<long long>(quantity));
    sql += ',';
    appendNumber(sql, cost);
    sql += ',';
    appendNumber(sql, cost * quantity);
    sql += ",1,1,";
    sql += stamp;
    sql += ",1,";
    sql += stamp;
    sql += ')';
    // 200,000 rows at 5,000 per statement make 40 statements; the test on kMovimientos sends a
    // last partial batch when the count is not a multiple of 5,000.
    if (id % 5000 == 0 || id == kMovimientos) {
      connection.execute(QString::fromUtf8(sql.data(), qsizetype(sql.size())));
      sql.clear();
    }
  }
}

}  // namespace

// The connection string is escaped for XML; the prefix goes in as given.
QString DemoWorkspace::sqliteRecord(const QString& file, const QString& prefix) {
  return QStringLiteral(
             "<Parametros_conexion><Tipo_conexion>UNIDAC</Tipo_conexion><Tipo_base_datos>SQLITE</Tipo_base_datos>"
             "<Cadena_conexion>%1</Cadena_conexion><Prefijo_tablas>%2</Prefijo_tablas></Parametros_conexion>")
      .arg(xmlEscaped(QStringLiteral("Provider Name=sqlite;Database=") + file), prefix);
}

QString DemoWorkspace::mariaDbRecord(const QString& serverConnectString, const QString& database,
                                     const QString& prefix) {
  // Keeps every entry of the server string but Database, matched without case, and appends the
  // given one: "Server=h;Database=x;User=u" with database d gives "Server=h;User=u;Database=d",
  // the other entries in the order cs.entries() yields them.
  const vd::data::ConnectString cs(serverConnectString);
  QStringList parts;
  for (const auto& [key, value] : cs.entries())
    if (key.compare(QLatin1String("Database"), Qt::CaseInsensitive) != 0) parts << key + QLatin1Char('=') + value;
  parts << QStringLiteral("Database=") + database;
  return QStringLiteral(
             "<Parametros_conexion><Tipo_conexion>UNIDAC</Tipo_conexion><Tipo_base_datos>MYSQL</Tipo_base_datos>"
             "<Cadena_conexion>%1</Cadena_conexion><Prefijo_tablas>%2</Prefijo_tablas></Parametros_conexion>")
      .arg(xmlEscaped(parts.join(QLatin1Char(';'))), prefix);
}

void DemoWorkspace::runSeed(Connection& connection, const QString& file, const QString& dialect,
                            const std::function<QString(int)>& record) {
  // The target hands the dialect, the seed folder and the record callback to SeedScript, which
  // turns the file's text into statements.
  const SeedScript::Target target{dialect, seedDir_, record};
  for (const QString& statement : SeedScript::statements(readSeed(seedDir_, file), target)) {
    try {
      connection.execute(statement);
    } catch (const vd::data::EDatabaseError& e) {
      // A failing statement is raised again with the seed file's name and the first 300 characters
      // of the statement; other exceptions pass through unchanged.
      throw vd::data::EDatabaseError(QStringLiteral("%1: %2\n%3").arg(file, e.message(), statement.left(300)));
    }
  }
}

namespace {
// The connection records of the demo's data sources on SQLite files of dataDir; data
// source 3, the CRM, only the customer demo has.
std::function<QString(int)> sqliteRecords(const QString& dataDir) {
  // The lambda copies dataDir, so it stays valid after this function returns. Ids 1 and 2 use
  // metadatos.db and usuarios.db with prefix mn_, 8 the business file with de_, 3 the CRM file,
  // any other id the business file with no prefix.
  return [dataDir](int id) {
    switch (id) {
      case 1: return DemoWorkspace::sqliteRecord(dataDir + QStringLiteral("/metadatos.db"), QStringLiteral("mn_"));
      case 2: return DemoWorkspace::sqliteRecord(dataDir + QStringLiteral("/usuarios.db"), QStringLiteral("mn_"));
      case 3: return DemoWorkspace::sqliteRecord(dataDir + QStringLiteral("/crm.db"), QString());
      case 8: return DemoWorkspace::sqliteRecord(dataDir + QStringLiteral("/negocio.db"), QStringLiteral("de_"));
      default: return DemoWorkspace::sqliteRecord(dataDir + QStringLiteral("/negocio.db"), QString());
    }
  };
}
}  // namespace

// True when the files were built now, false when metadatos.db already existed and nothing was
// touched.
bool DemoWorkspace::ensureSqlite(const QString& dataDir) { return buildSqlite(dataDir, sqliteRecords(dataDir)); }

bool DemoWorkspace::ensureSqliteCliente(const QString& dataDir) {
  return buildSqlite(dataDir, sqliteRecords(dataDir), true);
}

QString DemoWorkspace::tunnelRecord(const QString& workspaceRecord, const QString& database, const QString& prefix) {
  vd::data::ParametrosConexion p;
  // The workspace record keeps all fields of its connection string but Nombre_base, which becomes
  // the database name; the table prefix is set as given.
  vd::data::ParametrosConexion::fromXml(workspaceRecord, p);
  vd::data::TOParser cadena(p.cadenaConexion, false);
  cadena.ReplaceFieldByName(QStringLiteral("Nombre_base"), database);
  p.cadenaConexion = cadena.Text();
  p.prefijoTablas = prefix;
  return p.toXml(false);
}

bool DemoWorkspace::ensureSqliteTunnel(const QString& dataDir, const QString& workspaceRecord) {
  auto record = [&workspaceRecord](int id) {
    switch (id) {
      case 1: return tunnelRecord(workspaceRecord, QStringLiteral("metadatos"), QStringLiteral("mn_"));
      case 2: return tunnelRecord(workspaceRecord, QStringLiteral("usuarios"), QStringLiteral("mn_"));
      case 8: return tunnelRecord(workspaceRecord, QStringLiteral("negocio"), QStringLiteral("de_"));
      default: return tunnelRecord(workspaceRecord, QStringLiteral("negocio"), QString());
    }
  };
  // buildSqlite returns false without building when metadatos.db exists; then the stored records
  // are brought in line with the current workspace record instead.
  const bool created = buildSqlite(dataDir, record);
  if (!created) {
    vd::data::SqliteConnection metadatos(QStringLiteral("Provider Name=sqlite;Database=%1/metadatos.db").arg(dataDir));
    vd::data::TMemDataSet ids;
    metadatos.select(QStringLiteral("select Id, Parametros from mn_origen_dato"), ids);
    for (ids.First(); !ids.Eof(); ids.Next()) {
      const int id = int(ids.FieldByName(QStringLiteral("Id")).AsLargeInt());
      const QString wanted = record(id);
      // Rows whose Parametros already equal the wanted record stay as they are; the new text goes
      // in as a bound memo parameter and the integer id through arg().
      if (ids.FieldByName(QStringLiteral("Parametros")).AsString() == wanted) continue;
      metadatos.execute(QStringLiteral("update mn_origen_dato set Parametros = :Parametros where Id = %1").arg(id),
                        {{QStringLiteral("Parametros"), wanted, vd::data::TFieldType::ftMemo}});
    }
  }
  return created;
}

bool DemoWorkspace::buildSqlite(const QString& dataDir, const std::function<QString(int)>& record, bool cliente) {
  const QString metadata = dataDir + QStringLiteral("/metadatos.db");
  // metadatos.db is the last file renamed into place, so its presence marks a finished build and
  // its absence starts a new one.
  if (QFileInfo::exists(metadata)) return false;
  QDir().mkpath(dataDir);
  // Built under temporary names and renamed at the end, so a failed build leaves nothing half made.
  QStringList names = {QStringLiteral("usuarios.db"), QStringLiteral("negocio.db"), QStringLiteral("metadatos.db")};
  // The customer demo adds its CRM database, whose seed has no common part.
  if (cliente) names.insert(2, QStringLiteral("crm.db"));
  // Leftover temporary files of an earlier failed build are removed first.
  for (const QString& name : names) QFile::remove(dataDir + QLatin1Char('/') + name + QStringLiteral(".tmp"));
  const QString sqlite = QStringLiteral("SQLITE");
  for (qsizetype i = 0; i < names.size(); ++i) {
    // The seed of "negocio.db" is "negocio.sql", and likewise for each file.
    const QString seed = QString(names[i]).replace(QStringLiteral(".db"), QStringLiteral(".sql"));
    const QString temporary = dataDir + QLatin1Char('/') + names[i] + QStringLiteral(".tmp");
    {
      // Force Create Database makes the temporary file; the connection lives in the inner block,
      // so it is closed before the files are renamed.
      vd::data::SqliteConnection connection(
          QStringLiteral("Provider Name=sqlite;Database=%1;Force Create Database=True").arg(temporary));
      connection.beginTransaction();
      try {
        // crm.db runs only the customer seed; every other file runs the common seed first, and
        // negocio.db then gets the generated business rows.
        if (names[i] != QLatin1String("crm.db")) runSeed(connection, seed, sqlite, record);
        if (names[i] == QLatin1String("negocio.db")) generateBusinessRows(connection, sqlite);
        if (cliente) {
          runSeed(connection, QStringLiteral("cliente/") + seed, sqlite, record);
          if (names[i] == QLatin1String("negocio.db")) DemoCliente::generarFacturacion(connection, sqlite);
          if (names[i] == QLatin1String("crm.db"))
            DemoCliente::generarOportunidades(connection, sqlite, QDate::currentDate());
        }
        connection.commit();
      } catch (...) {
        // The transaction is rolled back and the error rethrown; the .tmp files stay until the
        // next build removes them.
        connection.rollback();
        throw;
      }
    }
  }
  for (const QString& name : names) {
    const QString target = dataDir + QLatin1Char('/') + name;
    // rename does not overwrite, so a file already at the target name is removed first.
    QFile::remove(target);
    QFile::rename(target + QStringLiteral(".tmp"), target);
  }
  return true;
}

void DemoWorkspace::loadMariaDb(const QString& serverConnectString, const QString& prefix) {
  // Each call drops and recreates the three databases, named by the prefix followed by usuarios,
  // negocio and metadatos.
  vd::data::MariaDbConnection server(serverConnectString);
  const QStringList databases = {prefix + QStringLiteral("usuarios"), prefix + QStringLiteral("negocio"),
                                 prefix + QStringLiteral("metadatos")};
  // Ids map as in sqliteRecords: 1 to the metadatos database, 2 to usuarios, 8 and every other id
  // to negocio.
  auto record = [&](int id) {
    switch (id) {
      case 1: return mariaDbRecord(serverConnectString, databases[2], QStringLiteral("mn_"));
      case 2: return mariaDbRecord(serverConnectString, databases[0], QStringLiteral("mn_"));
      case 8: return mariaDbRecord(serverConnectString, databases[1], QStringLiteral("de_"));
      default: return mariaDbRecord(serverConnectString, databases[1], QString());
    }
  };
  const QStringList seeds = {QStringLiteral("usuarios.sql"), QStringLiteral("negocio.sql"),
                             QStringLiteral("metadatos.sql")};
  for (qsizetype i = 0; i < databases.size(); ++i) {
    server.execute(QStringLiteral("DROP DATABASE IF EXISTS `%1`").arg(databases[i]));
    server.execute(QStringLiteral("CREATE DATABASE `%1` CHARACTER SET utf8mb4").arg(databases[i]));
    const vd::data::ConnectString cs(serverConnectString);
    QStringList parts;
    // Each database gets its own connection on the server string with Database replaced, as in
    // mariaDbRecord.
    for (const auto& [key, value] : cs.entries())
      if (key.compare(QLatin1String("Database"), Qt::CaseInsensitive) != 0) parts << key + QLatin1Char('=') + value;
    parts << QStringLiteral("Database=") + databases[i];
    vd::data::MariaDbConnection connection(parts.join(QLatin1Char(';')));
    connection.beginTransaction();
    try {
      runSeed(connection, seeds[i], QStringLiteral("MYSQL"), record);
      // Index 1 is the negocio database, the only one that receives the generated business rows.
      if (i == 1) generateBusinessRows(connection, QStringLiteral("MYSQL"));
      connection.commit();
    } catch (...) {
      // Each database is committed on its own, so a failure leaves the databases loaded before it
      // in place.
      connection.rollback();
      throw;
    }
  }
}

void DemoWorkspace::generateBusinessRows(Connection& connection, const QString& dialect) {
  // One constant-seeded stream feeds all generated tables in this order, and generateMovements
  // continues it, so adding or removing any draw here changes every later row.
  std::mt19937 random(20240115);
  auto between = [&random](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
  auto text = [&dialect](const QString& value) { return SeedScript::quoted(dialect, value); };
  // %1 appears twice, so one arg() fills both audit dates; the five values match auditColumns:
  // state 1, creation user 1 and date, modification user 1 and date.
  const QString audit = QStringLiteral(", 1, 1, %1, 1, %1");
  const QString auditColumns = QStringLiteral(
      ", vd_Estado, vd_Usuario_creacion, vd_Fecha_creacion, vd_Usuario_modificacion, vd_Fecha_modificacion");

  vd::data::TMemDataSet cities;
  connection.select(QStringLiteral("select Nombre from ciudad order by Id"), cities);
  QStringList cityNames;
  for (cities.First(); !cities.Eof(); cities.Next())
    cityNames << cities.FieldByName(QStringLiteral("Nombre")).AsString();
  // Clients still get a city when the ciudad table is empty.
  if (cityNames.isEmpty()) cityNames << QStringLiteral("Santiago");

  static const char* const givenNames[] = {"María",   "José",      "Camila",    "Juan",     "Valentina",
                                           "Diego",   "Francisca", "Matías",    "Catalina", "Sebastián",
                                           "Javiera", "Tomás",     "Constanza", "Benjamín", "Fernanda",
                                           "Nicolás", "Daniela",   "Felipe",    "Antonia",  "Cristóbal"};
  static const char* const surnames[] = {"González",  "Muñoz",      "Rojas",     "Díaz",      "Pérez",   "Soto",
                                         "Contreras", "Silva",      "Martínez",  "Sepúlveda", "Morales", "Rodríguez",
                                         "López",     "Fuentes",    "Hernández", "Torres",    "Araya",   "Flores",
                                         "Espinoza",  "Valenzuela", "O'Ryan"};
  static const char* const companyWords[] = {"Comercial",   "Distribuidora", "Inversiones", "Servicios",
                                             "Importadora", "Ferretería",    "Agrícola",    "Constructora"};
  static const char* const companyNames[] = {"Andes",    "Pacífico",   "Austral", "del Valle", "Los Robles",
                                             "El Roble", "Cordillera", "Sur",     "Atacama",   "Patagonia"};
  {
    BatchInsert batch(connection,
                      QStringLiteral("insert into cliente (Id, Rut, Nombre, Ciudad, Correo, Telefono, Fecha_alta, "
                                     "Limite_credito, Activo, Segmento") +
                          auditColumns + QLatin1Char(')'));
    for (int id = 1; id <= kClientes; ++id) {
      // One client in four is a company.
      const bool company = between(0, 3) == 0;
      QString name;
      if (company)
        name = QStringLiteral("%1 %2 Ltda.")
                   .arg(QString::fromUtf8(companyWords[between(0, 7)]), QString::fromUtf8(companyNames[between(0, 9)]));
      else
        name = QStringLiteral("%1 %2 %3")
                   .arg(QString::fromUtf8(givenNames[between(0, 19)]), QString::fromUtf8(surnames[between(0, 20)]),
                        QString::fromUtf8(surnames[between(0, 20)]));
      // Company numbers start at 76,000,000 and step by 977, people's at 6,000,000 and step by
      // 9,173: client 1 as a person gets 6009173, then a hyphen and its check digit.
      const QString number = QString::number(company ? 76000000 + id * 977 : 6000000 + id * 9173);
      const QString rut = number + QLatin1Char('-') + vd::data::rutCheckDigit(number);
      const QString mail = ascii(name.section(QLatin1Char(' '), 0, 1))
                               .toLower()
                               .remove(QLatin1Char('\''))
                               .replace(QLatin1Char(' '), QLatin1Char('.')) +
                           QString::number(id) + QStringLiteral("@ejemplo.cl");
      // Fecha_alta falls within 2,501 days of a fixed first day; the audit dates use that day at
      // 09:00.
      const QDate since = QDate(2018, 1, 1).addDays(between(0, 2500));
      const QString day = text(since.toString(Qt::ISODate));
      // Credit limits run from 100,000 to 5,000,000 in steps of 10,000, and one client in ten is
      // inactive.
      batch.add(QStringLiteral("%1, %2, %3, %4, %5, %6, %7, %8, %9, %10")
                    .arg(QString::number(id), text(rut), text(name),
                         text(cityNames[between(0, int(cityNames.size()) - 1)]), text(mail),
                         text(QStringLiteral("+56 9 %1 %2").arg(between(1000, 9999)).arg(between(1000, 9999))), day,
                         QString::number(between(10, 500) * 10000), QString::number(between(0, 9) == 0 ? 0 : 1),
                         text(company ? QStringLiteral("Empresa") : QStringLiteral("Persona"))) +
                audit.arg(text(since.toString(Qt::ISODate) + QStringLiteral(" 09:00:00"))));
    }
    // Sends the last partial batch before the block ends.
    batch.flush();
  }

  struct Category {
    const char* name;
    const char* items[5];
  };
  static const Category categories[] = {
      {"Ferretería", {"Martillo", "Taladro", "Llave inglesa", "Destornillador", "Sierra"}},
      {"Electricidad", {"Cable", "Enchufe", "Interruptor", "Ampolleta LED", "Alargador"}},
      {"Jardín", {"Manguera", "Pala", "Rastrillo", "Tijera de podar", "Macetero"}},
      {"Pinturas", {"Látex", "Esmalte", "Barniz", "Rodillo", "Brocha"}},
      {"Oficina", {"Resma de papel", "Archivador", "Corchetera", "Lápiz pasta", "Carpeta"}},
      {"Aseo", {"Detergente", "Escoba", "Trapero", "Cloro", "Guantes"}},
      {"Gasfitería", {"Llave de paso", "Cañería", "Sifón", "Flexible", "Teflón"}},
      {"Construcción", {"Cemento", "Yeso", "Clavos", "Tornillos", "Malla"}},
  };
  static const char* const variants[] = {"básico", "profesional", "reforzado", "económico", "premium", "compacto"};
  // Indexed by product id, so slot 0 stays unused; invoice lines and movements read their prices
  // from it.
  std::vector<double> prices(kProductos + 1);
  {
    BatchInsert batch(connection, QStringLiteral("insert into producto (Id, Codigo, Nombre, Categoria, Precio, Stock") +
                                      auditColumns + QLatin1Char(')'));
    for (int id = 1; id <= kProductos; ++id) {
      const Category& c = categories[between(0, 7)];
      const QString name = QStringLiteral("%1 %2").arg(QString::fromUtf8(c.items[between(0, 4)]),
                                                       QString::fromUtf8(variants[between(0, 5)]));
      // Prices run from 990 to 249,990 and always end in 90: a draw of 500 gives 4,990.
      prices[id] = between(100, 25000) * 10 - 10;
      // Codigo is "P" followed by the id in five digits, such as P00042.
      batch.add(QStringLiteral("%1, %2, %3, %4, %5, %6")
                    .arg(QString::number(id), text(QStringLiteral("P%1").arg(id, 5, 10, QLatin1Char('0'))), text(name),
                         text(QString::fromUtf8(c.name)), QString::number(prices[id]),
                         QString::number(between(0, 500))) +
                audit.arg(text(QStringLiteral("2024-01-15 10:00:00"))));
    }
    batch.flush();
  }

  BatchInsert invoices(connection,
                       QStringLiteral("insert into factura (Id, Numero, Id_cliente, Fecha, Total, Estado_pago") +
                           auditColumns + QLatin1Char(')'));
  BatchInsert lines(
      connection,
      QStringLiteral("insert into factura_linea (Id, Id_factura, Id_producto, Cantidad, Precio, Descuento") +
          auditColumns + QLatin1Char(')'));
  // Half the lines carry no discount; the rest 5, 10 or 15 percent.
  static const int discounts[] = {0, 0, 0, 5, 10, 15};
  int lineId = 0;
  for (int id = 1; id <= kFacturas; ++id) {
    const QDate date = QDate(2022, 1, 1).addDays(between(0, 1094));
    const QString stamp = text(date.toString(Qt::ISODate) + QStringLiteral(" 12:00:00"));
    double total = 0;
    const int count = between(1, 6);
    for (int l = 0; l < count; ++l) {
      const int product = between(1, kProductos);
      const int quantity = between(1, 20);
      const int discount = discounts[between(0, 5)];
      // total sums each line after its discount, so 3 units at 4,990 with 10% add 13,473; it is
      // rounded only when the invoice is written.
      total += quantity * prices[product] * (1.0 - discount / 100.0);
      // Line ids keep counting across invoices, so each factura_linea row gets its own.
      lines.add(QStringLiteral("%1, %2, %3, %4, %5, %6")
                    .arg(QString::number(++lineId), QString::number(id), QString::number(product),
                         QString::number(quantity), QString::number(prices[product]), QString::number(discount)) +
                audit.arg(stamp));
    }
    const int state = between(0, 9);
    // Seven invoices in ten are Pagada, two Pendiente and one Vencida.
    const char* estado = state < 7 ? "Pagada" : state < 9 ? "Pendiente" : "Vencida";
    // Invoice numbers are 100000 plus the id.
    invoices.add(QStringLiteral("%1, %2, %3, %4, %5, %6")
                     .arg(QString::number(id), QString::number(100000 + id), QString::number(between(1, kClientes)),
                          text(date.toString(Qt::ISODate)), QString::number(std::round(total)),
                          text(QString::fromLatin1(estado))) +
                 audit.arg(stamp));
  }
  // Both batches hold their last partial rows until these flushes.
  invoices.flush();
  lines.flush();
  // Movements continue the same random stream and use the prices drawn above.
  generateMovements(connection, random, prices);
}

}  // namespace vd::session
