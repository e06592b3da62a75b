#pragma once

#include "scripting/engine/ScriptError.h"

#include <QString>
#include <optional>

namespace vd::data {
class Process;
}

namespace vd::viewers {

// Compiles a script as the viewer of its row would run it, with the names that viewer gives
// it (a form's components and record, a dataset's rows, the client's functions), and runs
// nothing: the first error with its line and column, or none.
std::optional<vd::script::ScriptError> comprobarScript(vd::data::Process& process, const QString& tabla, int id,
                                                       const QString& fuente);

}  // namespace vd::viewers
