#include "CommandRights.h"
#include "ToolContext.h"

#include "data/EClientError.h"
#include "data/Process.h"
#include "data/SecretMask.h"
#include "scripting/tools/ScriptRunner.h"

#include <QTextStream>
#include <cstdio>

namespace vd::tool {

// "script run FILE ..." runs in a process of its own; with --workspace (and the other
// options of login) the process logs in first, so that the script's queries and data
// source functions reach that workspace's databases. A script there runs statements of
// its own, so it needs the right of vdtool query.
int runScript(ToolContext& ctx, QStringList args) {
  vd::data::Process process;
  if (!wantsHelp(args) && (args.contains(QStringLiteral("--workspace")) || args.contains(QStringLiteral("--user")))) {
    if (!loginFromOptions(ctx, args, process)) return 1;
    try {
      const QString negativa =
          CommandRights(process).negativaConsultaDirecta(QStringLiteral("ejecutar scripts en el espacio de trabajo"));
      if (!negativa.isEmpty()) {
        ctx.err << negativa << "\n";
        return kExitSinPermiso;
      }
    } catch (const vd::data::EClientError& e) {
      ctx.err << vd::data::enmascararSecretos(e.message()) << "\n";
      return 1;
    }
  }
  QTextStream in(stdin);
  return vd::script::runScriptCommand(args, process, in, ctx.out, ctx.err);
}

}  // namespace vd::tool
