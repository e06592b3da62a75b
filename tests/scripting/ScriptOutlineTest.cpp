/*
 * Checks ScriptOutline::leer, which lists the routine headings in a source with their positions,
 * including when the source cannot be lexed to the end.
 */
#include "scripting/engine/ScriptOutline.h"

#include <gtest/gtest.h>

using vd::script::ScriptOutline;
using R = ScriptOutline::Rutina;

TEST(ScriptOutline, ListsEveryHeadingOnceWithItsLine) {
  const QString fuente = QStringLiteral(
      "type TAviso = procedure(const S: string);\n"  // a routine type: no heading
      "procedure Despues(X: Integer); forward;\n"    // forward: the body names it
      "function Doble(const A: Integer): Integer;\n"
      "begin Result := A * 2; end;\n"
      "{ procedure Comentada; }\n"
      "procedure TCliente.Guardar;\n"
      "  procedure Interna; begin end;\n"
      "begin Interna; end;\n"
      "procedure Despues(X: Integer);\n"
      "begin end;\n");
  // Each expected entry gives the name, a flag set only for the function, and the 1-based line and
  // column of the heading. A forward declaration, a routine type and a commented heading add
  // nothing. A nested routine is listed at its indented column, and a method keeps its class
  // prefix.
  EXPECT_EQ(ScriptOutline::leer(fuente), (QList<R>{{QStringLiteral("Doble"), true, 3, 1},
                                                   {QStringLiteral("TCliente.Guardar"), false, 6, 1},
                                                   {QStringLiteral("Interna"), false, 7, 3},
                                                   {QStringLiteral("Despues"), false, 9, 1}}));
}

TEST(ScriptOutline, AScriptThatDoesNotLexStillShowsTheRoutinesBeforeTheFault) {
  // An empty source gives an empty list, and an unterminated string stops the outline after the
  // routines already read.
  EXPECT_TRUE(ScriptOutline::leer(QString()).isEmpty());
  const QString fuente = QStringLiteral("procedure Uno;\nbegin end;\nprocedure Dos;\nbegin S := 'sin cerrar\nend;\n");
  EXPECT_EQ(ScriptOutline::leer(fuente),
            (QList<R>{{QStringLiteral("Uno"), false, 1, 1}, {QStringLiteral("Dos"), false, 3, 1}}));
}
