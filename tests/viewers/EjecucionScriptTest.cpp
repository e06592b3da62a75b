// Scripts run from their designer on the demo: a form's script in the form's runtime with its
// load events traced, a routine called with arguments and stopped at a breakpoint with its
// variables, and a dataset's script with its rows.
#include "app/DemoFixture.h"
#include "scripting/engine/ScriptDebugger.h"
#include "scripting/host/ScriptHost.h"
#include "viewers/EjecucionScript.h"
#include "viewers/FormRuntime.h"

#include <gtest/gtest.h>

using vd::viewers::EjecucionScript;

// leerArgumentos splits on commas outside quotes, ignores blanks around each piece and types it: 1
// becomes a 64-bit integer, a quoted text keeps its inner comma and turns a doubled quote into
// one, 2.5 becomes a double, and True or false a boolean in either case.
TEST(EjecucionScript, ArgumentsAreReadAsTheScriptWritesThem) {
  EXPECT_EQ(EjecucionScript::leerArgumentos(QStringLiteral("1, 'O''Higgins, 2', 2.5, True,false")),
            (QVariantList{1LL, QStringLiteral("O'Higgins, 2"), 2.5, true, false}));
  // Only blanks give an empty list, not one empty argument.
  EXPECT_TRUE(EjecucionScript::leerArgumentos(QStringLiteral("  ")).isEmpty());
  // Two quotes alone give one argument, the null QString.
  EXPECT_EQ(EjecucionScript::leerArgumentos(QStringLiteral("''")), (QVariantList{QString()}));
  // An unclosed quote and a bare word that is neither number nor boolean both throw instead of
  // being read as text.
  EXPECT_THROW(EjecucionScript::leerArgumentos(QStringLiteral("'abierto")), std::runtime_error);
  EXPECT_THROW(EjecucionScript::leerArgumentos(QStringLiteral("Nombre")), std::runtime_error);
}

// Logs in user 1 on the demo database and opens form 100. Setting the form's own stored source
// back with setFuente, then calling abrirRegistro(0), runs the record's load events, each traced
// by name; an event with no routine is traced with that mark.
TEST(EjecucionScript, AFormsScriptRunsInItsRuntimeTracedAndStopsAtABreakpoint) {
  const auto demo = vd::test::DemoFixture::sqlite();
  vd::data::Process process;
  demo->login(process, 1);
  EjecucionScript ejecucion(process, QStringLiteral("formulario"), 100);
  const QString fuente = ejecucion.host().source();
  ASSERT_TRUE(fuente.contains(QLatin1String("procedure ClickBoton1")));
  ejecucion.setFuente(fuente);
  ejecucion.abrirRegistro(0);
  EXPECT_TRUE(ejecucion.traza().contains(QStringLiteral("CrearRegistro"))) << ejecucion.traza().join('|').toStdString();
  EXPECT_TRUE(ejecucion.traza().contains(QStringLiteral("DespuesDeLeerRegistro (sin rutina)")));

  // ClickBoton1 proposes the mail from the name; it stops where the mail is written.
  vd::script::ScriptDebugger depurador(ejecucion.host().Scripter());
  // The breakpoint line is 1-based: the newlines before the assignment, plus one.
  const int linea = int(fuente.left(fuente.indexOf(QLatin1String("Correo := LowerCase"))).count(QLatin1Char('\n'))) + 1;
  depurador.setPuntos({linea});
  QString locales;
  // Records each local as name=value; and returns Continuar so the routine runs on to its end
  // after the stop.
  depurador.alDetenerse = [&](const vd::script::ScriptDebugger::Parada& p) {
    for (const auto& [nombre, valor] : p.locales)
      locales += nombre + QLatin1Char('=') + valor.toString() + QLatin1Char(';');
    return vd::script::ScriptDebugger::Accion::Continuar;
  };
  // The name goes into the form's record before the call because the routine reads it from there.
  ejecucion.formulario()
      ->registro()
      .ConjuntoDeDatos()
      .FieldByName(QStringLiteral("Nombre"))
      .SetAsString(QStringLiteral("Ana Soto"));
  // A procedure answers an empty result, and the call is traced as the last entry.
  EXPECT_EQ(ejecucion.llamar(QStringLiteral("ClickBoton1"), QString()), QString());
  EXPECT_TRUE(locales.contains(QLatin1String("Nombre=Ana Soto;"))) << locales.toStdString();
  EXPECT_EQ(ejecucion.formulario()->registro().ConjuntoDeDatos().FieldByName(QStringLiteral("Correo")).AsString(),
            QStringLiteral("ana.soto@ejemplo.cl"));
  EXPECT_EQ(ejecucion.traza().last(), QStringLiteral("ClickBoton1 (llamada)"));
  EXPECT_THROW(ejecucion.llamar(QStringLiteral("NoExiste"), QString()), std::runtime_error);
}

// The dataset's script is replaced outright. llamar reads "21, 'total'" into N and T, so the
// function returns T, a blank and 21 * 2.
TEST(EjecucionScript, ADatasetsScriptRunsWithArguments) {
  const auto demo = vd::test::DemoFixture::sqlite();
  vd::data::Process process;
  demo->login(process, 1);
  EjecucionScript ejecucion(process, QStringLiteral("conjunto_dato"), 100);
  ejecucion.setFuente(QStringLiteral(
      "function Etiqueta(N: Integer; T: string): string;\nbegin\n  Result := T + ' ' + IntToStr(N * 2);\nend;\n"));
  EXPECT_EQ(ejecucion.llamar(QStringLiteral("Etiqueta"), QStringLiteral("21, 'total'")), QStringLiteral("total 42"));
}
