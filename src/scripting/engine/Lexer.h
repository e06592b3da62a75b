#pragma once

#include "scripting/engine/Token.h"

#include <QSet>
#include <QString>
#include <vector>

namespace vd::script {

// Splits script text into tokens. Comments are dropped; the conditional
// directives {$IFDEF}/{$IFNDEF}/{$ELSE}/{$ENDIF}/{$DEFINE}/{$UNDEF} are applied
// so that scripts can carry code meant only for other compilers; every other
// directive ({$mode delphi}, {$H+}, ...) is ignored.
class Lexer {
 public:
  explicit Lexer(const QString& source, const QSet<QString>& defines = {});

  // Throws ScriptError on a malformed token.
  std::vector<Token> tokenize();

  static QString describe(TokenKind kind);

 private:
  Token next();
  void skipBlanksAndComments();
  void directive(const QString& body, SourcePos pos);
  void skipInactive(SourcePos pos);
  Token number(SourcePos pos);
  Token stringLiteral(SourcePos pos);
  Token word(SourcePos pos);
  QChar peek(int ahead = 0) const;
  void advance();
  bool atEnd() const { return index_ >= source_.size(); }
  [[noreturn]] void fail(SourcePos pos, const QString& message) const;

  QString source_;
  qsizetype index_ = 0;
  int line_ = 1;
  int column_ = 1;
  QSet<QString> defines_;
  // one entry per open {$IF..}: whether one of its branches has been taken
  std::vector<bool> conditions_;
};

}  // namespace vd::script
