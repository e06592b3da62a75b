#include "ScriptOutline.h"

#include "scripting/engine/Lexer.h"
#include "scripting/engine/ScriptError.h"

namespace vd::script {

namespace {

// The tokens up to the first malformed one.
std::vector<Token> tokensHastaElError(const QString& fuente) {
  try {
    return Lexer(fuente).tokenize();
  } catch (const ScriptError& e) {
    // The text before the faulty line still has its routines.
    QStringList lineas = fuente.split(QLatin1Char('\n'));
    if (e.line() <= 1) return {};
    lineas = lineas.mid(0, e.line() - 1);
    try {
      return Lexer(lineas.join(QLatin1Char('\n'))).tokenize();
    } catch (const ScriptError&) {
      return {};
    }
  }
}

}  // namespace

QList<ScriptOutline::Rutina> ScriptOutline::leer(const QString& fuente) {
  const std::vector<Token> tokens = tokensHastaElError(fuente);
  QList<Rutina> rutinas;
  for (size_t i = 0; i + 1 < tokens.size(); ++i) {
    const TokenKind k = tokens[i].kind;
    if (k != TokenKind::Procedure && k != TokenKind::Function) continue;
    // "procedure X" is a heading; "procedure(" or "= procedure;" is a routine type.
    if (tokens[i + 1].kind != TokenKind::Identifier) continue;
    Rutina r;
    r.funcion = k == TokenKind::Function;
    r.nombre = tokens[i + 1].text;
    r.linea = tokens[i].pos.line;
    r.columna = tokens[i].pos.column;
    size_t j = i + 2;
    while (j + 1 < tokens.size() && tokens[j].kind == TokenKind::Dot && tokens[j + 1].kind == TokenKind::Identifier) {
      r.nombre += QLatin1Char('.') + tokens[j + 1].text;
      j += 2;
    }
    // A forward declaration names the routine its body declares again later.
    int parentesis = 0;
    while (j < tokens.size() && !(parentesis == 0 && tokens[j].kind == TokenKind::Semicolon)) {
      if (tokens[j].kind == TokenKind::LParen) ++parentesis;
      if (tokens[j].kind == TokenKind::RParen) --parentesis;
      ++j;
    }
    if (j + 1 < tokens.size() && tokens[j + 1].kind == TokenKind::Identifier &&
        tokens[j + 1].text.compare(QLatin1String("forward"), Qt::CaseInsensitive) == 0)
      continue;
    rutinas << r;
  }
  return rutinas;
}

}  // namespace vd::script
