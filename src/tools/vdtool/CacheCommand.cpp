/*
 * Implements vdtool cache build. It parses --dir and the login options, logs in, and builds the
 * user's local model cache through LocalModelCache as the client's session start does. It then
 * opens connection 1 to count the rows of each cache table and prints them with the copy time. It
 * exits 0 on success or when the user has no local model, and 1 on a failed login, copy or count.
 * A wrong command line raises UsageError.
 */
#include "ToolContext.h"

#include "app/LocalModelCache.h"
#include "data/EClientError.h"
#include "data/EDatabaseError.h"
#include "data/RegistrySettings.h"
#include "data/SecretMask.h"
#include "data/TvdQuery.h"
#include "session/ClientPaths.h"

#include <QElapsedTimer>

namespace vd::tool {

int runCache(ToolContext& ctx, QStringList args) {
  if (wantsHelp(args)) {
    ctx.out << "vdtool cache build --workspace W --user U [--dir DIR] [options]\n"
               "Logs in and builds the user's local model cache (baselocal.db) as a login of the client\n"
               "does, then prints the rows of each cache table and the time the copy took.\n"
               "  --dir DIR         the cache folder (default: the user's data folder for the client)\n"
            << loginUsage();
    return 0;
  }
  if (args.isEmpty() || args.first() != QLatin1String("build"))
    throw UsageError{QStringLiteral("the only subcommand is \"build\"")};
  args.removeFirst();
  // takeOption removes --dir and its value from args, so only login options and strays remain.
  QString folder = takeOption(args, QStringLiteral("--dir"));
  if (folder.isEmpty()) folder = vd::session::ClientPaths::dataDir();

  vd::data::Process process;
  if (!loginFromOptions(ctx, args, process)) return 1;
  // Login has consumed its own options; anything still left is a stray argument.
  if (!args.isEmpty()) throw UsageError{QStringLiteral("unexpected argument '%1'").arg(args.first())};

  // As the session start does: the local-model flag is set before the copy.
  process.modeloLocal = true;
  vd::app::LocalModelCache cache(process, folder,
                                 vd::app::LocalModelCache::claveConfigurada(vd::data::RegistrySettings()));
  QElapsedTimer timer;
  timer.start();
  const auto resultado = cache.DescargarModeloLocal();
  // Only the copy is timed; the row counts below are not included. Nanoseconds are turned into
  // seconds.
  const double seconds = timer.nsecsElapsed() / 1e9;
  if (resultado == vd::app::LocalModelCache::Resultado::SinModeloLocal) {
    ctx.out << "El usuario con Id 1 trabaja sobre las bases del espacio de trabajo: no se construye la base local\n";
    return 0;
  }
  if (resultado == vd::app::LocalModelCache::Resultado::Error) {
    ctx.err << "No se pudo construir la base local: " << cache.error() << "\n";
    return 1;
  }
  ctx.out << "Base local: " << cache.archivo() << "\n";
  try {
    vd::data::TvdQuery query(process);
    query.EstablecerConexion(1);
    for (const QString& tabla : vd::app::LocalModelCache::tablas()) {
      query.SetSQL(QStringLiteral("select count(*) as Filas from %1").arg(tabla));
      query.Open();
      // The table name is padded to 22 characters and the count right-aligned in 10, so the
      // columns line up.
      ctx.out << tabla.leftJustified(22)
              << QStringLiteral("%1").arg(query.FieldByName(QStringLiteral("Filas")).AsLargeInt(), 10) << "\n";
    }
  } catch (const vd::data::EClientError& e) {
    // The error text goes through enmascararSecretos before it is printed.
    ctx.err << vd::data::enmascararSecretos(e.message()) << "\n";
    return 1;
  }
  // The time prints with three decimals, for example "Tiempo: 1.234 s".
  ctx.out << QStringLiteral("Tiempo: %1 s\n").arg(seconds, 0, 'f', 3);
  return 0;
}

}  // namespace vd::tool
