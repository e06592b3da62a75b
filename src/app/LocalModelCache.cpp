/*
 * Rebuilds an encrypted SQLite copy of the workspace's metadata tables in the cache folder and
 * points the session's data source 1 at it. DescargarModeloLocal gets the pool's connection for
 * the cache string, closes it, deletes the old file with its journal files and recreates the
 * folder. Then, in one transaction, crearTablas makes each table of kTablas that is missing and
 * TransferirTabla copies each pair of kTransferencias. Only after the commit is the session's
 * connection record replaced with parametrosLocales. Any failure rolls back, stores the masked
 * message in FError and clears the process's modeloLocal flag.
 */
#include "app/LocalModelCache.h"

#include "data/ConnectString.h"
#include "data/DataSetReader.h"
#include "data/EDatabaseError.h"
#include "data/Process.h"
#include "data/RegistrySettings.h"
#include "data/RowReader.h"
#include "data/SecretMask.h"
#include "data/TvdQuery.h"
#include "data/sqlite/SqliteConnection.h"

#include <QDir>
#include <QFile>
#include <QSet>

namespace vd::app {

using vd::data::EDatabaseError;

namespace {

// Audit columns placed ahead of a table's own columns when its auditoria flag is set; the trailing
// ", " lets sentenciaCreacion join them with no separator, e.g. "create table origen_dato (Id
// INTEGER, ..., vd_Descripcion TEXT(250), Nombre TEXT(100), ...)".
const QString kAuditoria = QStringLiteral(
    "Id INTEGER, vd_Estado INTEGER, vd_Usuario_creacion INTEGER, vd_Fecha_creacion REAL, "
    "vd_Usuario_modificacion INTEGER, vd_Fecha_modificacion REAL, vd_Descripcion TEXT(250), ");

// One cache table: nombre is both the cache table and the source table copied into it. Tables
// without auditoria, like bitacora_general, declare their own Id column.
struct TablaCache {
  const char* nombre;
  bool auditoria;
  const char* columnas;
};

// Column types as the cache has always declared them.
const TablaCache kTablas[] = {
    {"bitacora_general", false, "Id INTEGER, Tabla TEXT(50), Accion TEXT(50), Id_registro INTEGER"},
    {"origen_dato", true, "Nombre TEXT(100), Descripcion TEXT(250), Parametros BLOB"},
    {"tabla", true,
     "Nombre TEXT(255), Descripcion TEXT(255), Datos BLOB, Clave TEXT(50), Datos_adicionales BLOB, "
     "Campo_descriptivo TEXT(50), Id_origen_dato INTEGER"},
    {"formulario", true,
     "Id_tabla INTEGER, Id_imagen INTEGER, Nombre TEXT(255), Descripcion TEXT(255), Datos BLOB, Codigo_script BLOB, "
     "Datos_layout BLOB"},
    {"conjunto_dato", true,
     "Id_origen_dato integer, Id_tabla integer, Id_imagen integer, Nombre TEXT(255), Descripcion TEXT(255), "
     "Sentencia_sql BLOB, Formulario BLOB, Parametros BLOB, Datos_adicionales BLOB, Tipo TEXT(10), "
     "Lista_formularios TEXT(200), Codigo_script BLOB, Cargar_inmediatamente INTEGER, Sentencias BLOB, "
     "Grupo_acceso_rapido TEXT(50)"},
    {"reporte", true,
     "Id_conjunto_dato integer, Nombre text(255), Descripcion text(255), Datos blob, Cargar_inmediatamente integer, "
     "Parametros blob, Formulario blob, Codigo_script2 blob, Codigo_script blob"},
    {"cubo", true,
     "Id_conjunto_dato integer, Nombre text(255), Descripcion text(255), Datos blob, Cargar_inmediatamente integer, "
     "Parametros blob, Formulario blob, Codigo_script blob, Grupo_acceso_rapido TEXT(50)"},
    {"pagina_web", true, "Nombre text(255), Descripcion text(255), URL text(255), Grupo_acceso_rapido TEXT(50)"},
    // Charts, which the quick-access panel lists and the chart viewer reads.
    {"grafico", true,
     "Id_conjunto_dato integer, Nombre text(255), Descripcion text(255), Datos blob, Parametros blob, "
     "Formulario blob, Codigo_script blob"},
    {"configuracion_usuario", true,
     "Espacio_trabajo text(255), Id_empleado integer, Tipo_objeto integer, Id_objeto integer, Componente text(255), "
     "Datos blob"},
    {"espacio_trabajo", true, "Nombre text(255)"},
    {"permiso", true,
     "Id_grupo INTEGER, Tipo_objeto INTEGER, Id_objeto INTEGER, Codigo_funcionalidad INTEGER, Habilitado INTEGER, "
     "Habilitado_web INTEGER"},
};

// What is copied, from which data source, in this order.
const std::pair<const char*, int> kTransferencias[] = {
    {"origen_dato", 1}, {"tabla", 1},   {"formulario", 1},       {"conjunto_dato", 1}, {"cubo", 1},
    {"pagina_web", 1},  {"grafico", 1}, {"bitacora_general", 1}, {"permiso", 2},
};

}  // namespace

// An empty registry value, whether missing or blank, falls back to kClaveHistorica, so a machine
// with no setting keeps opening caches written earlier.
QString LocalModelCache::claveConfigurada(const vd::data::RegistrySettings& settings) {
  const QString clave = settings.read(QStringLiteral("Software\\Vendimar\\Cache"), QStringLiteral("Clave"));
  return clave.isEmpty() ? QString::fromLatin1(kClaveHistorica) : clave;
}

// Trailing slashes are trimmed so archivo() can append "/baselocal.db" without doubling them, e.g.
// "C:/datos//" becomes "C:/datos"; the size check keeps a bare "/" intact.
LocalModelCache::LocalModelCache(vd::data::Process& process, QString folder, QString clave, Progress progress)
    : FProcess(process), FFolder(std::move(folder)), FClave(std::move(clave)), FProgress(std::move(progress)) {
  while (FFolder.size() > 1 && FFolder.endsWith(QLatin1Char('/'))) FFolder.chop(1);
}

LocalModelCache::~LocalModelCache() = default;

// Built once, in kTablas order. reporte, configuracion_usuario and espacio_trabajo are created but
// are absent from kTransferencias, so they get no rows copied from a data source.
const QStringList& LocalModelCache::tablas() {
  static const QStringList nombres = [] {
    QStringList n;
    for (const auto& t : kTablas) n << QLatin1String(t.nombre);
    return n;
  }();
  return nombres;
}

// An unknown table name gives an empty string.
QString LocalModelCache::sentenciaCreacion(const QString& tabla) {
  for (const auto& t : kTablas) {
    if (tabla == QLatin1String(t.nombre))
      return QStringLiteral("create table %1 (%2%3)")
          .arg(tabla, t.auditoria ? kAuditoria : QString(), QLatin1String(t.columnas));
  }
  return QString();
}

// Unlike archivo(), this adds the slash itself because the folder passed in may be untrimmed. The
// key and the file path each go through ConnectString::quote before they are placed in the string.
QString LocalModelCache::cadenaConexion(const QString& folder, const QString& clave) {
  QString carpeta = folder;
  if (!carpeta.endsWith(QLatin1Char('/'))) carpeta += QLatin1Char('/');
  return QStringLiteral(
             "Provider Name=sqlite;Direct=True;Encryption Key=%1;Encryption Algorithm=AES128;"
             "Database=%2;Force Create Database=True")
      .arg(vd::data::ConnectString::quote(clave),
           vd::data::ConnectString::quote(carpeta + QStringLiteral("baselocal.db")));
}

// DescargarModeloLocal stores this record as session.record only after a successful commit.
QString LocalModelCache::parametrosLocales(const QString& cadenaConexion) {
  // The string is escaped: a folder may hold "&" or "<".
  return QStringLiteral("<Parametros_conexion>") + QStringLiteral("   <Tipo_conexion>UNIDAC</Tipo_conexion>") +
         QStringLiteral("   <Tipo_base_datos>SQLITE</Tipo_base_datos>") +
         QStringLiteral("   <Cadena_conexion>%1</Cadena_conexion>").arg(cadenaConexion.toHtmlEscaped()) +
         QStringLiteral("   <Prefijo_tablas></Prefijo_tablas>") + QStringLiteral("</Parametros_conexion>");
}

QString LocalModelCache::archivo() const { return FFolder + QStringLiteral("/baselocal.db"); }
QString LocalModelCache::cadenaConexion() const { return cadenaConexion(FFolder, FClave); }

// Every step goes to the process's run log.
void LocalModelCache::log(const QString& line) const { FProcess.runLog().write(line); }

LocalModelCache::Resultado LocalModelCache::DescargarModeloLocal() {
  // Cleared first so error() describes only this run.
  FError.clear();
  log(QStringLiteral("Inicio: Descargar modelo de negocios a base local"));
  log(QString(49, QLatin1Char('=')));
  // User Id 1 never gets a cache: the flag is cleared before the check below, so the call returns
  // SinModeloLocal without touching any file.
  if (FProcess.session.userId == 1) FProcess.modeloLocal = false;
  if (!FProcess.modeloLocal) return Resultado::SinModeloLocal;

  log(QStringLiteral("Construir cadena de conexion"));
  const QString cadena = cadenaConexion();
  log(QStringLiteral("Establecer cadena de conexion"));
  try {
    // The pool's connection for the cache string is the one every later query on data
    // source 1 runs on.
    FCache = std::dynamic_pointer_cast<vd::data::SqliteConnection>(FProcess.pool().acquire(cadena));
  } catch (const EDatabaseError& e) {
    // The message is masked before it is stored or logged, as are the other exception messages in
    // this method.
    FError = vd::data::enmascararSecretos(e.message());
    log(QStringLiteral("Excepcion: %1").arg(FError));
    // Without a cache the session goes on against the workspace's own metadata database.
    FProcess.modeloLocal = false;
    return Resultado::Error;
  }

  log(QStringLiteral("Eliminar base local de version anterior"));
  // Closed before the file is removed; handle() below is the step that reconnects.
  FCache->close();
  // The journal files go with the file: a leftover one would be played onto the new file.
  for (const char* suffix : {"", "-journal", "-wal", "-shm"}) QFile::remove(archivo() + QLatin1String(suffix));
  QDir().rmdir(FFolder);  // only succeeds when nothing else lives there

  log(QStringLiteral("Crear base local nueva version"));
  // mkpath also creates missing parent folders.
  QDir().mkpath(FFolder);

  log(QStringLiteral("Conectar"));
  try {
    // A failure here is only logged. The code still reaches the transaction block, where any
    // failing step ends the download with Error.
    FCache->handle();
  } catch (const EDatabaseError& e) {
    log(QStringLiteral("Excepcion: %1").arg(vd::data::enmascararSecretos(e.message())));
  }
  log(QStringLiteral("Conectado"));

  // Creation and every copy share one transaction, so a failure partway leaves no half-filled
  // tables behind.
  try {
    FCache->beginTransaction();
    crearTablas();
    log(QStringLiteral("Transferir contenido de tablas"));
    // permiso comes from data source 2 and the rest from data source 1. session.record is replaced
    // only after the commit, so during these copies data source 1 still names the workspace's
    // database.
    for (const auto& [tabla, origen] : kTransferencias) TransferirTabla(QLatin1String(tabla), origen);
    log(QStringLiteral("Fin de transferencia"));
    FCache->commit();
  } catch (const std::exception& e) {
    FCache->rollback();
    const auto* db = dynamic_cast<const EDatabaseError*>(&e);
    FError = vd::data::enmascararSecretos(db ? db->message() : QString::fromUtf8(e.what()));
    log(QStringLiteral("Excepcion: %1").arg(FError));
    FProcess.modeloLocal = false;
    return Resultado::Error;
  }

  FProcess.modeloLocal = true;
  FProcess.session.record = parametrosLocales(cadena);
  log(QStringLiteral("Fin: Descargar modelo de negocios a base local"));
  log(QString(46, QLatin1Char('=')));
  return Resultado::Descargado;
}

void LocalModelCache::crearTablas() {
  for (const QString& tabla : tablas()) {
    // Only these two tables get log lines, and "Crear tabla" is logged even when the table already
    // existed.
    const bool anotada = tabla == QLatin1String("bitacora_general") || tabla == QLatin1String("origen_dato");
    if (anotada) log(QStringLiteral("Revision ") + tabla);
    vd::data::TMemDataSet info;
    FCache->select(QStringLiteral("pragma table_info(%1)").arg(tabla), info);
    const bool crear = info.RecordCount() == 0;
    if (crear) FCache->execute(sentenciaCreacion(tabla));
    if (anotada) log(QStringLiteral("Crear tabla ") + tabla);
    // The workspace row is added only to a newly created table, so a kept table never gets a
    // second row.
    if (crear && tabla == QLatin1String("espacio_trabajo")) {
      vd::data::BoundParameter nombre{QStringLiteral("Nombre"), FProcess.session.workspace,
                                      vd::data::TFieldType::ftString};
      FCache->execute(QStringLiteral("insert into espacio_trabajo (Nombre) values (:Nombre)"), {nombre});
    }
  }
}

void LocalModelCache::TransferirTabla(const QString& tabla, int origenDato) {
  // Guards calls made before DescargarModeloLocal has a connection.
  if (!FCache) throw EDatabaseError(QStringLiteral("La base local no está conectada"));
  vd::data::TvdQuery origen(FProcess);
  origen.EstablecerConexion(origenDato);

  // Emptied first, so a repeated copy does not duplicate rows.
  FCache->execute(QStringLiteral("delete from %1").arg(tabla));
  // The source's table prefix goes in front of the name, e.g. prefix "p_" gives "select * from
  // p_cubo".
  const QString sentencia = QStringLiteral("select * from %1%2").arg(origen.PrefijoTablas(), tabla);
  // The pool's back-ends hand the rows over as they come, so a large table is never held
  // whole; the others are read through the query first.
  std::shared_ptr<vd::data::Connection> conexion;  // outlives the reader that reads on it
  std::unique_ptr<vd::data::RowReader> filas;
  qint64 total = -1;
  // Streaming is used only for a UNIDAC source with a non-empty connection string; total then
  // stays -1.
  if (origen.TipoConexion() == QLatin1String("UNIDAC") && !origen.ConnectionString().isEmpty()) {
    log(QStringLiteral("Ejecutando sentencia [%1]").arg(sentencia));
    conexion = FProcess.pool().acquire(origen.ConnectionString());
    filas = conexion->read(sentencia);
  } else {
    origen.SetSQL(sentencia);
    origen.Open();
    // The query path has read every row already, so the count is known from the start.
    total = origen.DataSet().RecordCount();
    filas = std::make_unique<vd::data::DataSetReader>(origen.DataSet());
  }
  if (FProgress) FProgress(tabla, 0, total);

  // Columns are matched by name; what only one side has is left out.
  vd::data::TMemDataSet info;
  // Names are lowercased on both sides: source "NOMBRE" matches cache "Nombre". A second source
  // column equal to an earlier one apart from case is skipped, and source order is kept.
  FCache->select(QStringLiteral("pragma table_info(%1)").arg(tabla), info);
  QSet<QString> enCache;
  for (info.First(); !info.Eof(); info.Next())
    enCache.insert(info.FieldByName(QStringLiteral("name")).AsString().toLower());
  QStringList columnas;
  for (int c = 0; c < filas->columnCount(); ++c) {
    const QString nombre = filas->columnName(c);
    if (enCache.contains(nombre.toLower()) && !columnas.contains(nombre, Qt::CaseInsensitive)) columnas << nombre;
  }
  // With no shared columns the table stays empty after the delete, and no final progress is
  // reported.
  if (columnas.isEmpty()) return;
  // Each report from insertRows passes the rows written so far, together with the same total sent
  // at the start.
  FCache->insertRows(tabla, columnas, *filas, [this, &tabla, total](qint64 hechas) {
    if (FProgress) FProgress(tabla, hechas, total);
  });
}

}  // namespace vd::app
