/*
 * Tests for LocalModelCache, which copies a fixed set of metadata tables from a logged-in
 * workspace into an encrypted SQLite file and then points data source 1 of the session at that
 * file. Most tests log a Process into a DemoFixture, set modeloLocal, optionally turn on the run
 * log, build a cache for a folder and a key, and call DescargarModeloLocal. They then check the
 * result code, the session record, row counts read back through TvdQuery, the progress reports and
 * the procedure lines in the log. The static helpers for the connection string, the key from the
 * settings, the table list and the create statements are checked directly, including keys that
 * hold connection-string syntax.
 */
#include "DemoFixture.h"
#include "app/LocalModelCache.h"
#include "data/ConnectString.h"
#include "data/DataSourceLookup.h"
#include "data/EDatabaseError.h"
#include "data/OleDate.h"
#include "data/RegistrySettings.h"
#include "data/TvdQuery.h"
#include "data/sqlite/SqliteConnection.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

using vd::app::LocalModelCache;
using vd::data::Process;
using vd::data::TvdQuery;
using vd::test::DemoFixture;
using Resultado = LocalModelCache::Resultado;

namespace {

// The key used by most tests; checkCopy also makes sure it never appears in the run log.
const QString kClave = QStringLiteral("clave de prueba");

// The run log's messages without their time stamps.
QStringList logMessages(const QString& file) {
  QFile f(file);
  // An absent or unreadable log gives an empty list.
  if (!f.open(QIODevice::ReadOnly)) return {};
  QStringList messages;
  // Each line reads "stamp - message"; section from field 1 keeps everything after the first " -
  // ", so "stamp - Conectar" gives "Conectar" and a message that itself holds " - " stays whole.
  for (const QString& line : QString::fromUtf8(f.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
    messages << line.section(QStringLiteral(" - "), 1);
  return messages;
}

// The procedure's own lines among the statements the queries log.
QStringList procedureLines(const QStringList& messages) {
  QStringList lines;
  for (const QString& m : messages) {
    // The statement lines that queries log around each execution, and lines starting with UNIDAC,
    // are dropped so that only the procedure's own steps are left to compare.
    if (m.startsWith(QLatin1String("Ejecutando sentencia")) || m.startsWith(QLatin1String("UNIDAC")) ||
        m.startsWith(QLatin1String("Sentencia ejecutada")))
      continue;
    lines << m;
  }
  return lines;
}

// The log must be switched on before DescargarModeloLocal runs, or its steps are not written.
void enableLog(Process& process, const QString& file) {
  process.runLog().setFileName(file);
  process.runLog().setEnabled(true);
}

// PrefijoTablas comes from the chosen data source, so the same table name counts prefixed
// workspace tables and unprefixed cache tables.
qint64 count(Process& process, int source, const QString& table) {
  TvdQuery q(process);
  q.EstablecerConexion(source);
  q.SetSQL(QStringLiteral("select count(*) as n from %1%2").arg(q.PrefijoTablas(), table));
  q.Open();
  return q.FieldByName(QStringLiteral("n")).AsLargeInt();
}

// Builds the cache's connection string by hand, so the file can be opened with any key; the key is
// put in as given, and callers quote it where it holds a semicolon.
QString cacheConnect(const QString& folder, const QString& key) {
  return QStringLiteral("Provider Name=sqlite;Database=%1/baselocal.db;Encryption Key=%2").arg(folder, key);
}

// The tables whose rows are copied, in the order the progress reports them. tablas() also lists
// reporte, configuracion_usuario and espacio_trabajo, which are not in this list.
const QStringList kCopied = {"origen_dato", "tabla",   "formulario",       "conjunto_dato", "cubo",
                             "pagina_web",  "grafico", "bitacora_general", "permiso"};

// Shared by the SQLite and MariaDB fixtures: copies for user 2 and compares the cache with the
// workspace it came from.
void checkCopy(const DemoFixture& demo) {
  QTemporaryDir cacheDir;
  const QString folder = cacheDir.filePath(QStringLiteral("Norvik/Vendimar"));
  Process process;
  demo.login(process, 2);
  // modeloLocal must be true before the copy, or DescargarModeloLocal answers SinModeloLocal, as
  // the next test shows.
  process.modeloLocal = true;  // the session start sets it before the copy
  enableLog(process, cacheDir.filePath(QStringLiteral("run.log")));

  QHash<QString, qint64> source;
  // permiso is counted through data source 2 and the other tables through data source 1; after the
  // copy all of them are read through data source 1.
  for (const QString& table : kCopied) source[table] = count(process, table == QLatin1String("permiso") ? 2 : 1, table);
  // Read before the switch, so it can be compared with what the cached origen_dato gives
  // afterwards.
  const QString sourceParameters5 = vd::data::registroDeOrigenDato(process, 5);
  TvdQuery definition(process);
  definition.EstablecerConexion(1);
  definition.SetSQL(QStringLiteral("select Datos from %1tabla where Id = 100").arg(definition.PrefijoTablas()));
  definition.Open();
  // Kept as UTF-8 bytes because the cache must hold exactly these bytes in its blob.
  const QByteArray definitionUtf8 = definition.FieldByName(QStringLiteral("Datos")).AsString().toUtf8();
  definition.SetSQL(
      QStringLiteral("select vd_Fecha_creacion from %1conjunto_dato where Id = 100").arg(definition.PrefijoTablas()));
  definition.Open();
  const QDateTime created = definition.FieldByName(QStringLiteral("vd_Fecha_creacion")).AsDateTime();
  ASSERT_TRUE(created.isValid());

  // Each callback call records the table name, the rows done so far and the total, which may be
  // -1.
  QList<std::tuple<QString, qint64, qint64>> progress;
  LocalModelCache cache(process, folder, kClave, [&progress](const QString& t, qint64 done, qint64 total) {
    progress.append({t, done, total});
  });
  ASSERT_EQ(cache.DescargarModeloLocal(), Resultado::Descargado) << cache.error().toStdString();
  EXPECT_TRUE(cache.error().isEmpty());
  EXPECT_TRUE(process.modeloLocal);
  // The session record now holds the local parameters built from the cache's connection string.
  EXPECT_EQ(process.session.record, LocalModelCache::parametrosLocales(cache.cadenaConexion()));
  EXPECT_TRUE(QFile::exists(folder + QStringLiteral("/baselocal.db")));

  // Data source 1 now reads the cache, with no table prefix.
  for (const QString& table : kCopied) EXPECT_EQ(count(process, 1, table), source[table]) << table.toStdString();
  // A non-zero permiso count keeps the equality above from passing with two empty tables.
  EXPECT_GT(source[QStringLiteral("permiso")], 0);
  // These tables exist in the cache but get no rows.
  EXPECT_EQ(count(process, 1, QStringLiteral("reporte")), 0);
  EXPECT_EQ(count(process, 1, QStringLiteral("configuracion_usuario")), 0);
  TvdQuery q(process);
  q.EstablecerConexion(1);
  EXPECT_TRUE(q.PrefijoTablas().isEmpty());
  q.SetSQL(QStringLiteral("select Nombre from espacio_trabajo"));
  q.Open();
  ASSERT_EQ(q.RecordCount(), 1);
  EXPECT_EQ(q.FieldByName(QStringLiteral("Nombre")).AsString(), QStringLiteral("DEMO"));
  // Blobs keep the bytes of the texts they were given.
  q.SetSQL(QStringLiteral("select Datos from tabla where Id = 100"));
  q.Open();
  EXPECT_EQ(q.FieldByName(QStringLiteral("Datos")).AsBytes(), definitionUtf8);
  // Date-times are kept as day numbers in the REAL audit columns.
  q.SetSQL(QStringLiteral("select vd_Fecha_creacion from conjunto_dato where Id = 100"));
  q.Open();
  // The cache stores the creation date as a day number, which toOleDate computes from the source
  // value.
  EXPECT_DOUBLE_EQ(q.FieldByName(QStringLiteral("vd_Fecha_creacion")).AsFloat(), vd::data::toOleDate(created));
  // Other data sources are looked up in the cached origen_dato, and still work.
  EXPECT_EQ(vd::data::registroDeOrigenDato(process, 5), sourceParameters5);
  // Data source 5 is reached through the parameters read from the cache and still returns the
  // demo's clients.
  EXPECT_EQ(count(process, 5, QStringLiteral("cliente")), 2000);

  // Progress: every copied table in order, ending at its row count.
  QStringList order;
  QHash<QString, qint64> lastDone;
  // A table is added to the order only when the name changes, so its repeated reports count once;
  // lastDone keeps the last done count of each table.
  for (const auto& [table, done, total] : progress) {
    if (order.isEmpty() || order.last() != table) order << table;
    // The total is either unknown, given as -1, or the source's row count.
    EXPECT_TRUE(total == -1 || total == source[table]) << table.toStdString() << " " << total;
    lastDone[table] = done;
  }
  EXPECT_EQ(order, kCopied);
  for (const QString& table : kCopied) EXPECT_EQ(lastDone[table], source[table]) << table.toStdString();

  // The procedure's steps in order. The rule lines are as long as the headings above them:
  // "Inicio: " (8 characters) plus the 41-character title gives 49, and "Fin: " (5) plus 41 gives
  // 46.
  QStringList expected = {QStringLiteral("Inicio: Descargar modelo de negocios a base local"),
                          QString(49, QLatin1Char('=')),
                          QStringLiteral("Construir cadena de conexion"),
                          QStringLiteral("Establecer cadena de conexion"),
                          QStringLiteral("Eliminar base local de version anterior"),
                          QStringLiteral("Crear base local nueva version"),
                          QStringLiteral("Conectar"),
                          QStringLiteral("Conectado"),
                          QStringLiteral("Revision bitacora_general"),
                          QStringLiteral("Crear tabla bitacora_general"),
                          QStringLiteral("Revision origen_dato"),
                          QStringLiteral("Crear tabla origen_dato"),
                          QStringLiteral("Transferir contenido de tablas"),
                          QStringLiteral("Fin de transferencia"),
                          QStringLiteral("Fin: Descargar modelo de negocios a base local"),
                          QString(46, QLatin1Char('='))};
  const QStringList lines = procedureLines(logMessages(cacheDir.filePath(QStringLiteral("run.log"))));
  // The comparison starts at the opening heading, so anything logged before it is ignored.
  EXPECT_EQ(lines.mid(lines.indexOf(expected.first())), expected);
  // Checks every message, including the statement lines that procedureLines drops.
  for (const QString& line : logMessages(cacheDir.filePath(QStringLiteral("run.log"))))
    EXPECT_FALSE(line.contains(kClave)) << "the key reached the run log: " << line.toStdString();

  // The file is encrypted under the key.
  EXPECT_THROW(
      {
        vd::data::SqliteConnection plain(QStringLiteral("Provider Name=sqlite;Database=%1/baselocal.db").arg(folder));
        vd::data::TMemDataSet t;
        plain.select(QStringLiteral("select * from origen_dato"), t);
      },
      vd::data::EDatabaseError);
}

}  // namespace

// Same check with the demo workspace kept in SQLite.
TEST(LocalModelCache, CopiesTheDemoMetadataFromSqliteAndSwitchesDataSourceOne) { checkCopy(*DemoFixture::sqlite()); }

TEST(LocalModelCache, CopiesTheDemoMetadataFromMariaDb) {
  VD_REQUIRE_MARIADB();
  checkCopy(*DemoFixture::mariaDb());
}

// User 1 never gets a cache, and any other user only with the flag set. In every case the flag
// ends false, the record stays as the login left it, no folder is made and only the opening
// heading and its rule are logged.
TEST(LocalModelCache, UserOneAndAnUnsetFlagGetNoCache) {
  auto demo = DemoFixture::sqlite();
  const struct {
    int user;
    bool flag;
  } cases[] = {{1, true}, {1, false}, {2, false}};
  for (const auto& c : cases) {
    QTemporaryDir dir;
    Process process;
    demo->login(process, c.user);
    process.modeloLocal = c.flag;
    enableLog(process, dir.filePath(QStringLiteral("run.log")));
    // This folder does not exist beforehand, and the test checks that it is still absent
    // afterwards.
    LocalModelCache cache(process, dir.filePath(QStringLiteral("cache")), kClave);
    EXPECT_EQ(cache.DescargarModeloLocal(), Resultado::SinModeloLocal) << c.user;
    EXPECT_FALSE(process.modeloLocal);
    EXPECT_EQ(process.session.record, demo->record());
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("cache"))));
    EXPECT_EQ(procedureLines(logMessages(dir.filePath(QStringLiteral("run.log")))),
              (QStringList{QStringLiteral("Inicio: Descargar modelo de negocios a base local"),
                           QString(49, QLatin1Char('='))}));
  }
}

// A second login with another key must replace the first file and its journal, while other files
// in the folder stay.
TEST(LocalModelCache, EachLoginRebuildsTheFileFromNothing) {
  auto demo = DemoFixture::sqlite();
  QTemporaryDir dir;
  const QString folder = dir.filePath(QStringLiteral("cache"));
  {
    Process first;
    demo->login(first, 2);
    first.modeloLocal = true;
    LocalModelCache cache(first, folder, QStringLiteral("clave anterior"));
    ASSERT_EQ(cache.DescargarModeloLocal(), Resultado::Descargado);
    TvdQuery q(first);
    q.EstablecerConexion(1);
    // A row written into the first cache; its absence after the second run shows the file was
    // rebuilt and not reused.
    q.SetSQL(QStringLiteral("insert into configuracion_usuario (Id_empleado, Datos) values (2, 'x')"));
    q.ExecSQL();
  }
  QFile::copy(folder + QStringLiteral("/baselocal.db"), folder + QStringLiteral("/baselocal.db-journal"));
  QFile other(folder + QStringLiteral("/otro.txt"));  // the folder is only removed when empty
  ASSERT_TRUE(other.open(QIODevice::WriteOnly));
  other.close();

  Process second;
  demo->login(second, 2);
  second.modeloLocal = true;
  LocalModelCache cache(second, folder, kClave);  // another key: the old file is not opened, it is replaced
  ASSERT_EQ(cache.DescargarModeloLocal(), Resultado::Descargado) << cache.error().toStdString();
  // The row added to the first cache is gone, while copied tables are filled again.
  EXPECT_EQ(count(second, 1, QStringLiteral("configuracion_usuario")), 0);
  EXPECT_GT(count(second, 1, QStringLiteral("conjunto_dato")), 0);
  EXPECT_TRUE(other.exists());
  EXPECT_FALSE(QFile::exists(folder + QStringLiteral("/baselocal.db-journal")));
}

// The source pagina_web is rebuilt without Grupo_acceso_rapido and with an extra column. The copy
// still succeeds, moving the shared columns and leaving the cache's other columns NULL.
TEST(LocalModelCache, ColumnsOnlyOneSideHasAreLeftOut) {
  auto demo = DemoFixture::sqlite();
  // pagina_web without Grupo_acceso_rapido and with a column the cache does not know.
  demo->onMetadata(
      {QStringLiteral("create table mn_pagina_web_n (Id integer, vd_Estado int, Nombre varchar(255), "
                      "Descripcion varchar(255), URL varchar(255), Extra varchar(10))"),
       QStringLiteral(
           "insert into mn_pagina_web_n select Id, vd_Estado, Nombre, Descripcion, URL, 'x' from mn_pagina_web"),
       QStringLiteral("drop table mn_pagina_web"),
       QStringLiteral("alter table mn_pagina_web_n rename to mn_pagina_web")});
  QTemporaryDir dir;
  Process process;
  demo->login(process, 3);
  process.modeloLocal = true;
  // Counted in the workspace before the copy, so the two counts can be compared.
  const qint64 pages = count(process, 1, QStringLiteral("pagina_web"));
  LocalModelCache cache(process, dir.filePath(QStringLiteral("cache")), kClave);
  ASSERT_EQ(cache.DescargarModeloLocal(), Resultado::Descargado) << cache.error().toStdString();
  TvdQuery q(process);
  q.EstablecerConexion(1);
  q.SetSQL(QStringLiteral("select Id, URL, Grupo_acceso_rapido, vd_Usuario_creacion from pagina_web order by Id"));
  q.Open();
  EXPECT_EQ(q.RecordCount(), pages);
  EXPECT_FALSE(q.FieldByName(QStringLiteral("URL")).AsString().isEmpty());
  // Neither column exists in the rebuilt source table, so both are NULL in the copy.
  EXPECT_TRUE(q.FieldByName(QStringLiteral("Grupo_acceso_rapido")).IsNull());
  EXPECT_TRUE(q.FieldByName(QStringLiteral("vd_Usuario_creacion")).IsNull());
}

// Two failures: a source table that is missing, and a regular file standing where the cache folder
// must be made. Both give Error with a message naming the cause, restore the record, clear
// modeloLocal and log the error as the last step.
TEST(LocalModelCache, FailuresAreLoggedAndReportedAndLeaveDataSourceOneAlone) {
  auto demo = DemoFixture::sqlite();
  demo->onMetadata({QStringLiteral("drop table mn_pagina_web")});
  QTemporaryDir dir;
  QFile blocker(dir.filePath(QStringLiteral("archivo")));  // a file where the cache folder should be
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  const struct {
    const char* name;
    QString folder;
    const char* mentions;
    // connectFails marks the case where the connection itself fails and is logged right before
    // "Conectado".
    bool connectFails;
  } cases[] = {
      {"missing source table", dir.filePath(QStringLiteral("cache")), "pagina_web", false},
      {"unusable folder", dir.filePath(QStringLiteral("archivo/cache")), "baselocal.db", true},
  };
  for (const auto& c : cases) {
    Process process;
    demo->login(process, 2);
    process.modeloLocal = true;
    // Each case writes its own log, named after the case.
    enableLog(process, dir.filePath(QStringLiteral("%1.log").arg(QLatin1String(c.name))));
    LocalModelCache cache(process, c.folder, kClave);
    EXPECT_EQ(cache.DescargarModeloLocal(), Resultado::Error) << c.name;
    EXPECT_TRUE(cache.error().contains(QLatin1String(c.mentions))) << c.name << ": " << cache.error().toStdString();
    // The session record is back to the one the login made.
    EXPECT_EQ(process.session.record, demo->record()) << c.name;
    EXPECT_FALSE(process.modeloLocal) << c.name << ": data source 1 is the workspace's again, not a cache";
    const QStringList lines =
        procedureLines(logMessages(dir.filePath(QStringLiteral("%1.log").arg(QLatin1String(c.name)))));
    // The error is logged as the last step, prefixed with "Excepcion: ".
    EXPECT_EQ(lines.last(), QStringLiteral("Excepcion: ") + cache.error()) << c.name;
    EXPECT_FALSE(lines.contains(QStringLiteral("Fin: Descargar modelo de negocios a base local"))) << c.name;
    // A failed connection is logged and the procedure goes on to its next statement.
    const qsizetype connected = lines.indexOf(QStringLiteral("Conectado"));
    ASSERT_GT(connected, 0) << c.name;
    // Only in the blocked-folder case is the line before "Conectado" an exception.
    EXPECT_EQ(lines[connected - 1].startsWith(QLatin1String("Excepcion: ")), c.connectFails) << c.name;
    // Data source 1 still reads the workspace.
    EXPECT_GT(count(process, 1, QStringLiteral("conjunto_dato")), 0) << c.name;
  }
}

// claveConfigurada reads the key from the settings and falls back to a built-in default when none
// is set. A key holding a semicolon is stored as given and has to be quoted in braces to open the
// file by hand.
TEST(LocalModelCache, KeyComesFromTheSettingsWithTheHistoricalDefault) {
  QTemporaryDir dir;
  const QString ini = dir.filePath(QStringLiteral("ajustes.ini"));
  const vd::data::RegistrySettings settings(ini);
  EXPECT_EQ(LocalModelCache::claveConfigurada(settings), QStringLiteral("Tarsk_qVelmon_ruix"));
  // The registry-style path ends up in the INI file as the key Clave in group Cache.
  settings.write(QStringLiteral("Software\\Vendimar\\Cache"), QStringLiteral("Clave"), QStringLiteral("otra;clave"));
  EXPECT_EQ(QSettings(ini, QSettings::IniFormat).value(QStringLiteral("Cache/Clave")).toString(),
            QStringLiteral("otra;clave"));
  EXPECT_EQ(LocalModelCache::claveConfigurada(settings), QStringLiteral("otra;clave"));

  auto demo = DemoFixture::sqlite();
  Process process;
  demo->login(process, 2);
  process.modeloLocal = true;
  const QString folder = dir.filePath(QStringLiteral("cache"));
  LocalModelCache cache(process, folder, LocalModelCache::claveConfigurada(settings));
  ASSERT_EQ(cache.DescargarModeloLocal(), Resultado::Descargado) << cache.error().toStdString();
  vd::data::TMemDataSet t;
  // In braces the semicolon belongs to the key; the default key no longer opens the file.
  EXPECT_NO_THROW(vd::data::SqliteConnection(cacheConnect(folder, QStringLiteral("{otra;clave}")))
                      .select(QStringLiteral("select * from origen_dato"), t));
  EXPECT_THROW(vd::data::SqliteConnection(cacheConnect(folder, QStringLiteral("Tarsk_qVelmon_ruix")))
                   .select(QStringLiteral("select * from origen_dato"), t),
               vd::data::EDatabaseError);
}

// cadenaConexion must give back the folder and the key unchanged when ConnectString parses it,
// whatever characters they hold. parametrosLocales must turn it into UNIDAC and SQLITE parameters
// with no table prefix.
TEST(LocalModelCache, ConnectionStringAndRecordCarryAnyKeyAndFolder) {
  const struct {
    QString folder, key;
  } cases[] = {
      {QStringLiteral("/home/ana/.local/share/Norvik/Vendimar/"), QStringLiteral("Tarsk_qVelmon_ruix")},
      {QStringLiteral("/datos/R&D <2>"), QStringLiteral("con;punto y coma")},
      {QStringLiteral("/datos/a;b"), QStringLiteral("{llaves}")},
  };
  for (const auto& c : cases) {
    const QString cs = LocalModelCache::cadenaConexion(c.folder, c.key);
    const vd::data::ConnectString parsed(cs);
    QString folder = c.folder;
    // A trailing slash is dropped, so "/x/" gives "/x/baselocal.db" and not "/x//baselocal.db".
    if (folder.endsWith(QLatin1Char('/'))) folder.chop(1);
    EXPECT_EQ(parsed.value(QStringLiteral("Database")), folder + QStringLiteral("/baselocal.db")) << cs.toStdString();
    EXPECT_EQ(parsed.value(QStringLiteral("Encryption Key")), c.key) << cs.toStdString();
    EXPECT_EQ(parsed.value(QStringLiteral("Provider Name")), QStringLiteral("sqlite"));
    EXPECT_TRUE(parsed.flag(QStringLiteral("Force Create Database")));

    Process process;
    TvdQuery q(process);
    // No login is needed; only the parameters are read back.
    q.SetParametrosConexion(LocalModelCache::parametrosLocales(cs));
    EXPECT_EQ(q.TipoConexion(), QStringLiteral("UNIDAC"));
    EXPECT_EQ(q.TipoBaseDatos(), QStringLiteral("SQLITE"));
    EXPECT_EQ(q.ConnectionString(), cs);
    EXPECT_TRUE(q.PrefijoTablas().isEmpty());
  }
  // A key from the settings cannot move the cache to another file: the file of the folder
  // is made, with that key, and nothing else.
  QTemporaryDir dir;
  const QString elsewhere = dir.filePath(QStringLiteral("otra.db"));
  // Keys holding quotes, braces and semicolons followed by a Database field that points at
  // otra.db.
  const QString hostile[] = {
      QStringLiteral("x}\";Database=%1;").arg(elsewhere),
      QStringLiteral("\";Database=%1;Encryption Key=").arg(elsewhere),
      QStringLiteral("{x}};Database=%1;}").arg(elsewhere),
  };
  int made = 0;
  for (const QString& key : hostile) {
    // A separate folder per key: cache1, cache2 and cache3.
    const QString folder = dir.filePath(QStringLiteral("cache%1").arg(++made));
    const QString cs = LocalModelCache::cadenaConexion(folder, key);
    EXPECT_EQ(vd::data::ConnectString(cs).value(QStringLiteral("Encryption Key")), key) << cs.toStdString();
    {
      // Opening with Force Create Database makes the file; the scope closes the connection before
      // the file checks.
      vd::data::SqliteConnection cache(cs);
      cache.execute(QStringLiteral("create table t (a int)"));
    }
    EXPECT_TRUE(QFile::exists(folder + QStringLiteral("/baselocal.db"))) << cs.toStdString();
    EXPECT_FALSE(QFile::exists(elsewhere)) << cs.toStdString();
    vd::data::TMemDataSet t;
    // ConnectString::quote turns the key into the quoted form the hand-built string needs.
    EXPECT_NO_THROW(vd::data::SqliteConnection(cacheConnect(folder, vd::data::ConnectString::quote(key)))
                        .select(QStringLiteral("select * from t"), t));
    EXPECT_THROW(vd::data::SqliteConnection(cacheConnect(folder, QStringLiteral("x")))
                     .select(QStringLiteral("select * from t"), t),
                 vd::data::EDatabaseError)
        << "the file is encrypted with the whole key";
  }

  // The create statement for bitacora_general uses INTEGER and TEXT(n) column types.
  EXPECT_EQ(LocalModelCache::sentenciaCreacion(QStringLiteral("bitacora_general")),
            QStringLiteral(
                "create table bitacora_general (Id INTEGER, Tabla TEXT(50), Accion TEXT(50), Id_registro INTEGER)"));
  // bitacora_general and origen_dato come first, the same order as the two "Crear tabla" steps in
  // the log.
  EXPECT_EQ(LocalModelCache::tablas(),
            (QStringList{"bitacora_general", "origen_dato", "tabla", "formulario", "conjunto_dato", "reporte", "cubo",
                         "pagina_web", "grafico", "configuracion_usuario", "espacio_trabajo", "permiso"}));
}
