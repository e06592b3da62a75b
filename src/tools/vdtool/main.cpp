// vdtool: the client's logic without a window, for scripts, tests and support work.
#include "ToolContext.h"

#include "data/ProcessEnvironment.h"

#include <QCoreApplication>
#include <QTextStream>
#include <cstdio>
#include <functional>
#include <map>

using namespace vd::tool;

namespace {

// Printed to stderr with exit code 2 when there are no arguments, and to stdout with exit code 0
// for --help or -h.
void usage(QTextStream& s) {
  s << "vdtool COMMAND [ARGS]   (vdtool COMMAND --help for its options)\n"
       "  login   --workspace W --user U                 log in and print the session values\n"
       "  query   --workspace W --user U --source N SQL  run a statement on a data source\n"
       "  rut     check NUMBER | valid TEXT              RUT check digit and validation\n"
       "  md5     TEXT                                   MD5 digest\n"
       "  demo    create | load-mariadb | tunnel-config  build the demo workspace's databases\n"
       "  cache   build --workspace W --user U           copy the metadata into the local model cache\n"
       "  script  run FILE [--routine NAME [ARG ...]]    run a Pascal script\n"
       "  dataset rows|export --workspace W --user U --id N  a dataset's grid: its row count, or CSV / Excel\n"
       "  form    show|save --workspace W --user U --id N  a form's record, printed or saved with its rules\n"
       "  cube    export --workspace W --user U --id N     a cube's pivot as CSV or an Excel workbook\n";
}

}  // namespace

int main(int argc, char** argv) {
  vd::data::prepareProcessEnvironment();
  QCoreApplication app(argc, argv);
  // QSettings and QStandardPaths derive their default locations from these two names.
  QCoreApplication::setOrganizationName(QStringLiteral("Vendimar"));
  QCoreApplication::setApplicationName(QStringLiteral("Vendimar"));
  QTextStream out(stdout);
  QTextStream err(stderr);
  ToolContext ctx{out, err};

  QStringList args = app.arguments().mid(1);
  if (args.isEmpty() || args.first() == QLatin1String("--help") || args.first() == QLatin1String("-h")) {
    usage(args.isEmpty() ? err : out);
    return args.isEmpty() ? 2 : 0;
  }
  // Each handler receives the shared context and only the arguments after the command name. The
  // lookup is exact and case-sensitive.
  const std::map<QString, std::function<int(ToolContext&, QStringList)>> commands = {
      {QStringLiteral("login"), runLogin},   {QStringLiteral("query"), runQuery},
      {QStringLiteral("rut"), runRut},       {QStringLiteral("md5"), runMd5},
      {QStringLiteral("demo"), runDemo},     {QStringLiteral("cache"), runCache},
      {QStringLiteral("script"), runScript}, {QStringLiteral("dataset"), runDataset},
      {QStringLiteral("form"), runForm},     {QStringLiteral("cube"), runCube},
  };
  // takeFirst strips the command name, so "vdtool rut check 12345678" calls runRut with ["check",
  // "12345678"].
  const QString name = args.takeFirst();
  const auto command = commands.find(name);
  if (command == commands.end()) {
    err << "vdtool: unknown command '" << name << "'\n";
    usage(err);
    return 2;
  }
  try {
    const int code = command->second(ctx, args);
    // Writes out what the stream has buffered before the handler's exit code is returned.
    out.flush();
    return code;
  } catch (const UsageError& e) {
    // A UsageError from any handler becomes exit code 2, with a pointer to that command's --help.
    err << "vdtool " << name << ": " << e.message << " (see vdtool " << name << " --help)\n";
    return 2;
  }
}
