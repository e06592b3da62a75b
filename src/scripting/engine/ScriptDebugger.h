#pragma once

#include "scripting/engine/SourcePos.h"

#include <QList>
#include <QPair>
#include <QSet>
#include <QString>
#include <QVariant>
#include <functional>

namespace vd::script {

class Engine;

// Stops a script of one engine at its breakpoints and step by step: before each statement of
// a block it asks whether to stop there (a breakpoint's line, or the next statement of a step)
// and, when it does, hands the place and the variables to whoever shows them, which answers
// how to go on. A script without breakpoints and no step pending only pays the test.
class ScriptDebugger {
 public:
  enum class Accion {
    Continuar,  // to the next breakpoint (F5)
    Saltar,     // to the next statement of this routine or of one that called it (F10)
    Entrar,     // to the very next statement, inside a call too (F11)
    Detener,    // the run ends with EAbort
  };
  struct Parada {
    int linea = 0;
    int columna = 0;
    QString rutina;  // empty in the main block
    int profundidad = 0;
    QList<QPair<QString, QVariant>> globales;
    QList<QPair<QString, QVariant>> locales;
  };

  explicit ScriptDebugger(Engine& engine);
  ~ScriptDebugger();
  ScriptDebugger(const ScriptDebugger&) = delete;
  ScriptDebugger& operator=(const ScriptDebugger&) = delete;

  void setPuntos(const QSet<int>& lineas) { puntos_ = lineas; }
  const QSet<int>& puntos() const { return puntos_; }
  // Adds or removes a breakpoint; answers whether the line has one now.
  bool alternarPunto(int linea);
  // Before each run: a step left pending by the last one is forgotten; step by step, the run
  // stops at its first statement.
  void empezar(bool pasoAPaso = false) { paso_ = pasoAPaso ? kCualquiera : kNinguno; }

  // Called at each stop; without it nothing stops.
  std::function<Accion(const Parada&)> alDetenerse;

 private:
  static constexpr int kNinguno = -1;
  static constexpr int kCualquiera = 1 << 30;
  void enSentencia(SourcePos pos);
  Engine& engine_;
  QSet<int> puntos_;
  int paso_ = kNinguno;  // stop at a statement at this call depth or shallower
};

}  // namespace vd::script
