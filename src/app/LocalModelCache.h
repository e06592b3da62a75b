#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

namespace vd::data {
class Process;
class RegistrySettings;
class SqliteConnection;
}  // namespace vd::data

namespace vd::app {

// The local model cache: at each login of a user other than Id 1 the workspace's
// metadata tables are copied into the encrypted SQLite file "baselocal.db" of the cache
// folder, and data source 1 is switched to that file for the rest of the session.
class LocalModelCache {
 public:
  // Hears the rows copied so far of the table being copied, 0 at its start and the
  // table's rows at its end. total is -1 while the back-end hands the rows over as they
  // come (their number is known only at the end), so a window shows a count then.
  using Progress = std::function<void(const QString& table, qint64 done, qint64 total)>;

  enum class Resultado {
    SinModeloLocal,  // user Id 1 or the local-model flag off: nothing was done
    Descargado,      // the cache is filled and data source 1 reads it
    Error,           // logged; error() says what, data source 1 still reads the workspace
  };

  // The cache key is a setting ("Cache/Clave") whose default is the key the cache has
  // always been written with.
  static constexpr const char* kClaveHistorica = "Tarsk_qVelmon_ruix";
  static QString claveConfigurada(const vd::data::RegistrySettings& settings);

  // folder: where baselocal.db lives (the user's data folder for the client).
  LocalModelCache(vd::data::Process& process, QString folder, QString clave, Progress progress = {});
  ~LocalModelCache();

  // Rebuilds the cache and switches data source 1 to it, writing its steps to the run log.
  Resultado DescargarModeloLocal();
  // Copies one table of a data source into the cache table of the same name, the
  // columns both have. Called by DescargarModeloLocal inside its transaction.
  void TransferirTabla(const QString& tabla, int origenDato);

  const QString& error() const { return FError; }
  QString archivo() const;
  QString cadenaConexion() const;

  // The cache tables in the order they are made.
  static const QStringList& tablas();
  static QString sentenciaCreacion(const QString& tabla);
  // The connection string of the cache in a folder, and the connection parameters
  // record that names it with an empty table prefix.
  static QString cadenaConexion(const QString& folder, const QString& clave);
  static QString parametrosLocales(const QString& cadenaConexion);

 private:
  void log(const QString& line) const;
  void crearTablas();

  vd::data::Process& FProcess;
  QString FFolder;
  QString FClave;
  Progress FProgress;
  QString FError;
  std::shared_ptr<vd::data::SqliteConnection> FCache;
};

}  // namespace vd::app
