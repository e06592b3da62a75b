#include "ScriptCheck.h"

#include "EjecucionScript.h"

#include "scripting/host/ScriptHost.h"

namespace vd::viewers {

std::optional<vd::script::ScriptError> comprobarScript(vd::data::Process& process, const QString& tabla, int id,
                                                       const QString& fuente) {
  // The script where its designer would run it; compiling runs nothing.
  EjecucionScript ejecucion(process, tabla, id);
  try {
    ejecucion.setFuente(fuente);
    ejecucion.host().Scripter().compile();
    return std::nullopt;
  } catch (const vd::script::ScriptError& e) {
    return e;
  }
}

}  // namespace vd::viewers
