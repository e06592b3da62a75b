#include "ScriptCheck.h"

#include "ConjuntoDeDatos.h"
#include "FormRuntime.h"
#include "SharedFormRecords.h"

#include "data/TvdQuery.h"
#include "scripting/host/ScriptHost.h"

namespace vd::viewers {

namespace {

std::optional<vd::script::ScriptError> compilar(vd::script::ScriptHost& host, const QString& fuente,
                                                const QString& nombre) {
  try {
    host.setSource(fuente, nombre);
    host.Scripter().compile();
    return std::nullopt;
  } catch (const vd::script::ScriptError& e) {
    return e;
  }
}

}  // namespace

std::optional<vd::script::ScriptError> comprobarScript(vd::data::Process& process, const QString& tabla, int id,
                                                       const QString& fuente) {
  if (tabla == QLatin1String("formulario")) {
    // The form as design mode loads it: its components are named, no routine runs.
    SharedFormRecords compartidos;
    FormRuntime runtime(process, compartidos, nullptr);
    runtime.SetTabla(tabla);
    runtime.SetDisenando(true);
    runtime.SetActualId(id);
    return compilar(runtime.script(), fuente, QStringLiteral("FormularioMN%1").arg(id));
  }
  vd::script::ScriptHost host(process);
  vd::data::TvdQuery filas(process);
  host.SetConjuntoDeDatos(filas);
  if (tabla == QLatin1String("conjunto_dato"))
    host.Scripter().registerFunction(ConjuntoDeDatos::kDeclaracionBuscadorGeneral,
                                     [](vd::script::CallArgs&) { return vd::script::Value(); });
  return compilar(host, fuente, QStringLiteral("ConjuntoDeDatoMN%1").arg(id));
}

}  // namespace vd::viewers
