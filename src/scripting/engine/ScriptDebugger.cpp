/*
 * Connects the debugger to its engine's statement hook for as long as it lives, and at each
 * statement decides whether to stop. When it stops, it fills a Parada with the place, routine,
 * depth and variables, and turns the answer of alDetenerse into the next step depth.
 */
#include "ScriptDebugger.h"

#include "scripting/engine/Engine.h"
#include "scripting/engine/ScriptException.h"

namespace vd::script {

ScriptDebugger::ScriptDebugger(Engine& engine) : engine_(engine) {
  engine_.setStatementHook([this](SourcePos pos) { enSentencia(pos); });
}

// Clearing the hook keeps the engine from calling into a debugger that no longer exists.
ScriptDebugger::~ScriptDebugger() { engine_.setStatementHook({}); }

bool ScriptDebugger::alternarPunto(int linea) {
  // QSet::remove answers true when the line was there, so toggling the same line twice leaves it
  // without a breakpoint.
  if (puntos_.remove(linea)) return false;
  puntos_.insert(linea);
  return true;
}

void ScriptDebugger::enSentencia(SourcePos pos) {
  if (!alDetenerse) return;
  const int profundidad = engine_.callDepth();
  // Example: after Saltar at depth 2, paso_ is 2, so a statement at depth 3 inside a call passes
  // and one at depth 2 or 1 stops. kCualquiera is above any depth, so it stops anywhere.
  const bool porPaso = paso_ != kNinguno && profundidad <= paso_;
  if (!porPaso && !puntos_.contains(pos.line)) return;
  Parada p;
  p.linea = pos.line;
  p.columna = pos.column;
  p.rutina = engine_.currentRoutine();
  p.profundidad = profundidad;
  p.globales = engine_.globalValues();
  p.locales = engine_.localValues();
  switch (alDetenerse(p)) {
    case Accion::Continuar: paso_ = kNinguno; break;
    case Accion::Saltar: paso_ = profundidad; break;
    case Accion::Entrar: paso_ = kCualquiera; break;
    case Accion::Detener:
      paso_ = kNinguno;
      throw ScriptException(QStringLiteral("EAbort"), QStringLiteral("Ejecución detenida en el depurador"));
  }
}

}  // namespace vd::script
