#include "ToolContext.h"

#include "scripting/tools/ScriptRunner.h"

namespace vd::tool {

int runScript(ToolContext& ctx, QStringList args) {
  return vd::script::runScriptCommand(args, ctx.out, ctx.err);
}

}  // namespace vd::tool
