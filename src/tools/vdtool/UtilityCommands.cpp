/*
 * Commands that need no login. rut and md5 print the results of vd::data helpers. demo creates the
 * demo SQLite databases, loads the demo content into a MariaDB server described by environment
 * variables, or writes a tunnel configuration file. Help goes to stdout with exit 0, while wrong
 * arguments print the same text to stderr and exit 2.
 */
#include "ToolContext.h"

#include "data/EClientError.h"
#include "data/EDatabaseError.h"
#include "data/Md5.h"
#include "data/Rut.h"
#include "session/ClientPaths.h"
#include "session/DemoWorkspace.h"

#include <QFile>

namespace vd::tool {

int runRut(ToolContext& ctx, QStringList args) {
  // Needs exactly two arguments, the first being check or valid; anything else, including extra
  // words, shows the usage.
  if (wantsHelp(args) || args.size() != 2 || (args[0] != QLatin1String("check") && args[0] != QLatin1String("valid"))) {
    (wantsHelp(args) ? ctx.out : ctx.err)
        << "vdtool rut check NUMBER   prints the check digit of a RUT number (a blank when it is not a number)\n"
           "vdtool rut valid TEXT     prints true or false for a RUT written NUMBER-DIGIT\n";
    return wantsHelp(args) ? 0 : 2;
  }
  if (args[0] == QLatin1String("check"))
    ctx.out << vd::data::rutCheckDigit(args[1]) << "\n";
  else
    ctx.out << (vd::data::rutIsValid(args[1]) ? "true" : "false") << "\n";
  return 0;
}

int runMd5(ToolContext& ctx, QStringList args) {
  if (wantsHelp(args) || args.size() != 1) {
    (wantsHelp(args) ? ctx.out : ctx.err)
        << "vdtool md5 TEXT   prints the MD5 digest of TEXT as 32 lower-case hex digits\n";
    return wantsHelp(args) ? 0 : 2;
  }
  ctx.out << vd::data::md5Hex(args[0]) << "\n";
  return 0;
}

namespace {

// The tunnel of workspace DEMO_HTTP: its three databases, on this machine only.
int writeDemoTunnelConfig(ToolContext& ctx, QStringList args) {
  const QString port = takeOption(args, QStringLiteral("--port"));
  QString token = takeOption(args, QStringLiteral("--token"));
  // The token comes from --token, then VD_TUNNEL_TOKEN, then the built-in default.
  if (token.isEmpty()) token = qEnvironmentVariable("VD_TUNNEL_TOKEN", QStringLiteral("demo-tunel-vendimar"));
  // The single remaining argument is the file; a --port that is not a positive number is rejected
  // (toInt gives 0 for "abc").
  if (args.size() != 1 || (!port.isEmpty() && port.toInt() <= 0)) {
    ctx.err << "vdtool demo tunnel-config FILE [--port N] [--token T]\n";
    return 2;
  }
  const QString dir = vd::session::ClientPaths::demoDataDir() + QStringLiteral("/tunel");
  // Port 8766 is used when none is given.
  QString text = QStringLiteral(
                     "# The tunnel of the demo workspace DEMO_HTTP (written by vdtool demo tunnel-config).\n"
                     "[servidor]\n"
                     "direccion = 127.0.0.1\n"
                     "puerto = %1\n"
                     "ruta = /tunel\n"
                     "token = %2\n")
                     .arg(port.isEmpty() ? QStringLiteral("8766") : port, token);
  // Adds one destination section per database, each a SQLite file named after it in the tunel
  // directory, e.g. negocio becomes DIR/tunel/negocio.db.
  for (const char* name : {"metadatos", "usuarios", "negocio"})
    text += QStringLiteral(
                "\n[destino %1]\nservidor = demo\npuerto = 0\nnombre_base = %1\n"
                "cadena_conexion = Provider Name=sqlite;Database=%2/%1.db\n")
                .arg(QLatin1String(name), dir);
  QFile file(args[0]);
  // It holds the token: only its owner reads it.
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
      !file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner) || file.write(text.toUtf8()) < 0) {
    ctx.err << "cannot write " << args[0] << ": " << file.errorString() << "\n";
    return 1;
  }
  ctx.out << "wrote " << args[0] << " (databases in " << dir << ")\n";
  return 0;
}

}  // namespace

int runDemo(ToolContext& ctx, QStringList args) {
  if (wantsHelp(args) || args.isEmpty()) {
    (wantsHelp(args) ? ctx.out : ctx.err)
        << "vdtool demo create [--dir DIR]   builds the demo workspace's SQLite databases when missing\n"
           "vdtool demo load-mariadb         loads the demo content into the MariaDB server named by\n"
           "                                 VD_MARIADB_HOST, _PORT, _USER and _PASSWORD (workspace DEMO_MARIADB)\n"
           "vdtool demo tunnel-config FILE [--port N] [--token T]\n"
           "                                 writes the configuration of a vdtunnel on 127.0.0.1 (port 8766)\n"
           "                                 that serves the databases of workspace DEMO_HTTP; the token is T,\n"
           "                                 else VD_TUNNEL_TOKEN, else \"demo-tunel-vendimar\"\n";
    return wantsHelp(args) ? 0 : 2;
  }
  // The subcommand is taken off so that the remaining args hold only its options.
  const QString command = args.takeFirst();
  try {
    // Built for every subcommand, tunnel-config included, inside the try so that its client errors
    // are caught.
    vd::session::DemoWorkspace demo(vd::session::ClientPaths::demoSeedDir());
    if (command == QLatin1String("create")) {
      QString dir = takeOption(args, QStringLiteral("--dir"));
      if (dir.isEmpty()) dir = vd::session::ClientPaths::demoDataDir();
      // ensureSqlite answers true when it built the databases and false when they were already
      // there.
      ctx.out << (demo.ensureSqlite(dir) ? "created " : "already there: ") << dir << "\n";
      return 0;
    }
    if (command == QLatin1String("tunnel-config")) return writeDemoTunnelConfig(ctx, args);
    if (command == QLatin1String("load-mariadb")) {
      if (!qEnvironmentVariableIsSet("VD_MARIADB_PORT")) {
        ctx.err << "VD_MARIADB_PORT is not set: start a server with scripts/mariadb-sandbox first\n";
        return 1;
      }
      const QString server = QStringLiteral("Provider Name=mySQL;Data Source=%1;Port=%2;User ID=%3;Password=%4")
                                 .arg(qEnvironmentVariable("VD_MARIADB_HOST", QStringLiteral("127.0.0.1")),
                                      qEnvironmentVariable("VD_MARIADB_PORT"), qEnvironmentVariable("VD_MARIADB_USER"),
                                      qEnvironmentVariable("VD_MARIADB_PASSWORD"));
      demo.loadMariaDb(server);
      ctx.out << "loaded vd_demo_metadatos, vd_demo_usuarios and vd_demo_negocio\n";
      return 0;
    }
  } catch (const vd::data::EClientError& e) {
    ctx.err << e.message() << "\n";
    return 1;
  }
  // Reached by any subcommand other than the three handled above.
  ctx.err << "unknown demo command: " << command << "\n";
  return 2;
}

}  // namespace vd::tool
