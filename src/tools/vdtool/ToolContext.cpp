/*
 * Shared helpers of the commands. The option parsers remove what they read from the argument list,
 * so a command calls them first and then checks that nothing unexpected is left. loginFromOptions
 * is called by every workspace command before its own work. It reads the workspace table, gets the
 * password from the environment or a silent prompt, and runs the login exchange. runLogin uses it
 * alone and prints the session values.
 */
#include "ToolContext.h"

#include "session/ClientPaths.h"
#include "session/LoginExchange.h"

#include <termios.h>
#include <unistd.h>
#include <QFile>
#include <cstdio>
#include <iostream>
#include <string>

namespace vd::tool {

// Removes both the name and its value: [--id, 5, x] becomes [x] and 5 is returned. Only the first
// occurrence is taken, and a name in the last position throws.
QString takeOption(QStringList& args, const QString& name) {
  const qsizetype i = args.indexOf(name);
  if (i < 0) return QString();
  if (i + 1 >= args.size()) throw UsageError{QStringLiteral("%1 needs a value").arg(name)};
  const QString value = args[i + 1];
  args.remove(i, 2);
  return value;
}

// Removes every occurrence and answers true when at least one was present.
bool takeFlag(QStringList& args, const QString& name) { return args.removeAll(name) > 0; }

bool wantsHelp(const QStringList& args) {
  return args.contains(QStringLiteral("--help")) || args.contains(QStringLiteral("-h"));
}

QString loginUsage() {
  return QStringLiteral(
      "  --workspace W     workspace name (any letter case)\n"
      "  --user U          user name; the password comes from VENDIMAR_PASSWORD or is asked for\n"
      "  --language L      interface language of the session (optional)\n"
      "  --workspaces FILE the workspace table to use instead of workspaces.xml\n"
      "  --log FILE        write the run log (every statement, secrets masked) to FILE\n");
}

namespace {

QString readPassword(ToolContext& ctx) {
  // The environment variable wins whenever it is set, even when it is empty.
  if (qEnvironmentVariableIsSet("VENDIMAR_PASSWORD")) return qEnvironmentVariable("VENDIMAR_PASSWORD");
  const bool terminal = isatty(STDIN_FILENO);
  termios saved{};
  // Echo is turned off only when stdin is a terminal; piped input is read as it comes.
  if (terminal) {
    ctx.err << "Clave: " << Qt::flush;
    tcgetattr(STDIN_FILENO, &saved);
    termios silent = saved;
    silent.c_lflag &= ~static_cast<tcflag_t>(ECHO);
    tcsetattr(STDIN_FILENO, TCSANOW, &silent);
  }
  std::string line;
  std::getline(std::cin, line);
  // Restores the saved settings and ends the prompt line, since the typed newline was not echoed.
  if (terminal) {
    tcsetattr(STDIN_FILENO, TCSANOW, &saved);
    ctx.err << "\n" << Qt::flush;
  }
  return QString::fromStdString(line);
}

}  // namespace

bool loginFromOptions(ToolContext& ctx, QStringList& args, vd::data::Process& process) {
  vd::session::LoginRequest request;
  request.workspace = takeOption(args, QStringLiteral("--workspace"));
  request.user = takeOption(args, QStringLiteral("--user"));
  request.language = takeOption(args, QStringLiteral("--language"));
  const QString tableFile = takeOption(args, QStringLiteral("--workspaces"));
  const QString logFile = takeOption(args, QStringLiteral("--log"));
  // Checked before any file or login work, so a missing option fails at once.
  if (request.workspace.isEmpty() || request.user.isEmpty())
    throw UsageError{QStringLiteral("--workspace and --user are required")};
  // The run log is enabled before the login exchange runs, so it is already active during it.
  if (!logFile.isEmpty()) {
    process.runLog().setFileName(logFile);
    process.runLog().setEnabled(true);
  }
  QString error;
  const auto table =
      vd::session::WorkspaceTable::load(tableFile.isEmpty() ? vd::session::ClientPaths::workspacesFile() : tableFile,
                                        vd::session::ClientPaths::demoDataDir(), &error);
  if (!error.isEmpty()) {
    ctx.err << error << "\n";
    return false;
  }
  // The password is asked for only after the workspace table has loaded without error.
  request.password = readPassword(ctx);
  vd::session::LoginExchange exchange(process, table, vd::session::ClientPaths::demoSeedDir(),
                                      vd::session::ClientPaths::demoDataDir());
  const auto result = exchange.run(request);
  if (result.outcome != vd::session::LoginExchange::Outcome::Accepted) {
    ctx.err << result.message << "\n";
    return false;
  }
  return true;
}

int runLogin(ToolContext& ctx, QStringList args) {
  if (wantsHelp(args)) {
    ctx.out << "vdtool login --workspace W --user U [options]\n"
               "Runs the login exchange and prints the session values.\n"
            << loginUsage();
    return 0;
  }
  vd::data::Process process;
  if (!loginFromOptions(ctx, args, process)) return 1;
  const auto& s = process.session;
  ctx.out << "Espacio de trabajo: " << s.workspace << "\n"
          << "Id de usuario: " << s.userId << "\n"
          << "Nombre: " << s.userName << "\n"
          << "Idioma: " << s.language << "\n"
          << "Cargo: " << s.position << "\n"
          << "Id de empleado CRM: " << s.crmEmployeeId << "\n";
  return 0;
}

}  // namespace vd::tool
