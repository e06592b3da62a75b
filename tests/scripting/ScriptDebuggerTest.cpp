/*
 * Drives ScriptDebugger over a fixed script whose line numbers are marked beside it, checking
 * where it stops, what each stop reports, and how stepping and ending the run behave. correr
 * installs a callback that records each stop as line@routine and answers it with the next listed
 * action, then starts the debugger and calls Probar. The debugger and engine are reused across
 * cases, so each case first replaces the breakpoints with setPuntos.
 */
#include "scripting/engine/Engine.h"
#include "scripting/engine/ScriptDebugger.h"

#include <gtest/gtest.h>

using vd::script::Engine;
using vd::script::ScriptDebugger;
using Accion = ScriptDebugger::Accion;

namespace {

// Probar resets Total and calls Sumar, which loops N times calling Doble, so breakpoints in Doble
// and Sumar are reached at known depths and counts.
const char* kFuente =
    "var Total: Integer;\n"                               // 1
    "function Doble(A: Integer): Integer;\n"              // 2
    "var Tmp: Integer;\n"                                 // 3
    "begin\n"                                             // 4
    "  Tmp := A * 2;\n"                                   // 5
    "  Result := Tmp;\n"                                  // 6
    "end;\n"                                              // 7
    "procedure Sumar(N: Integer; var Salida: string);\n"  // 8
    "var I: Integer;\n"                                   // 9
    "begin\n"                                             // 10
    "  for I := 1 to N do\n"                              // 11
    "  begin\n"                                           // 12
    "    Total := Total + Doble(I);\n"                    // 13
    "  end;\n"                                            // 14
    "  Salida := IntToStr(Total);\n"                      // 15
    "end;\n"                                              // 16
    "function Probar(N: Integer): string;\n"              // 17
    "begin\n"                                             // 18
    "  Total := 0;\n"                                     // 19
    "  Sumar(N, Result);\n"                               // 20
    "end;\n";                                             // 21

// Runs Probar(n) answering the stops with the actions in turn (Continuar once they run out);
// answers the stops as "line@routine".
QStringList correr(Engine& engine, ScriptDebugger& d, int n, QList<Accion> acciones,
                   QList<ScriptDebugger::Parada>* paradas = nullptr, bool pasoAPaso = false) {
  QStringList visto;
  d.alDetenerse = [&](const ScriptDebugger::Parada& p) {
    visto << QStringLiteral("%1@%2").arg(p.linea).arg(p.rutina);
    if (paradas) paradas->append(p);
    // Once the listed actions run out, every further stop continues, so a case lists only the
    // actions it needs.
    return acciones.isEmpty() ? Accion::Continuar : acciones.takeFirst();
  };
  // empezar has to come before the call; its flag asks for a stop at the first statement.
  d.empezar(pasoAPaso);
  engine.call(QStringLiteral("Probar"), {n});
  return visto;
}

QString valores(const QList<QPair<QString, QVariant>>& lista) {
  QStringList partes;
  // Keeps the order in which the stop reported the pairs, so the expected text also pins that
  // order: parameters, then Result, then the local variables.
  for (const auto& [nombre, valor] : lista) partes << nombre + QLatin1Char('=') + valor.toString();
  return partes.join(QLatin1Char(' '));
}

}  // namespace

TEST(ScriptDebugger, StopsAtBreakpointsAndStepsOverOrIntoCalls) {
  Engine engine;
  engine.setSource(QLatin1String(kFuente));
  ScriptDebugger d(engine);
  struct Caso {
    QSet<int> puntos;
    int n;
    QList<Accion> acciones;
    bool pasoAPaso;
    QStringList paradas;
  } casos[] = {
      {{13}, 2, {}, false, {"13@Sumar", "13@Sumar"}},                              // once per turn of the loop
      {{13}, 1, {Accion::Saltar}, false, {"13@Sumar", "15@Sumar"}},                // F10: over the call of Doble
      {{13}, 1, {Accion::Entrar}, false, {"13@Sumar", "5@Doble"}},                 // F11: into it
      {{6}, 1, {Accion::Saltar, Accion::Saltar}, false, {"6@Doble", "15@Sumar"}},  // out to the caller
      {{}, 1, {Accion::Saltar}, true, {"19@Probar", "20@Probar"}},                 // step by step from the start
      {{15}, 1, {Accion::Saltar}, false, {"15@Sumar"}},  // a step pending at the end is forgotten
      {{}, 1, {}, false, {}},
  };
  for (const Caso& c : casos) {
    d.setPuntos(c.puntos);
    EXPECT_EQ(correr(engine, d, c.n, c.acciones, nullptr, c.pasoAPaso), c.paradas) << c.paradas.join(',').toStdString();
  }
  // alternarPunto adds a missing breakpoint and returns true, then removes it on the next call and
  // returns false.
  EXPECT_TRUE(d.alternarPunto(5));
  EXPECT_FALSE(d.alternarPunto(5));
}

TEST(ScriptDebugger, AStopShowsTheGlobalsAndTheRoutinesVariablesAndCanEndTheRun) {
  Engine engine;
  engine.setSource(QLatin1String(kFuente));
  ScriptDebugger d(engine);
  QList<ScriptDebugger::Parada> paradas;
  d.setPuntos({6, 15});
  correr(engine, d, 2, {}, &paradas);
  ASSERT_EQ(paradas.size(), 3);
  EXPECT_EQ(valores(paradas[0].locales), QStringLiteral("A=1 Result=0 Tmp=2"));
  EXPECT_EQ(valores(paradas[1].globales), QStringLiteral("Total=2"));
  EXPECT_EQ(valores(paradas[2].locales), QStringLiteral("N=2 Salida= I=2"));  // a var parameter shows its target
  // Sumar is one call shallower than Doble.
  EXPECT_EQ(paradas[2].profundidad, paradas[0].profundidad - 1);

  d.setPuntos({13});
  try {
    // Detener ends the run with a ScriptError of class EAbort, placed at the line where it
    // stopped.
    correr(engine, d, 5, {Accion::Detener});
    FAIL() << "the run went on";
  } catch (const vd::script::ScriptError& e) {
    EXPECT_EQ(e.exceptionClass(), QStringLiteral("EAbort"));
    EXPECT_EQ(e.line(), 13);
  }
}
