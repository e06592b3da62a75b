#include "ToolContext.h"

#include "data/Process.h"
#include "scripting/tools/ScriptRunner.h"

#include <QTextStream>
#include <cstdio>

namespace vd::tool {

// "script run FILE ..." runs in a process of its own; with --workspace (and the other
// options of login) the process logs in first, so that the script's queries and data
// source functions reach that workspace's databases.
int runScript(ToolContext& ctx, QStringList args) {
  vd::data::Process process;
  if (!wantsHelp(args) && (args.contains(QStringLiteral("--workspace")) || args.contains(QStringLiteral("--user")))) {
    if (!loginFromOptions(ctx, args, process)) return 1;
  }
  QTextStream in(stdin);
  return vd::script::runScriptCommand(args, process, in, ctx.out, ctx.err);
}

}  // namespace vd::tool
