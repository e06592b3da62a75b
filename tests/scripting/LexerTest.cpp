/*
 * Tokenizes short sources and checks token kinds, literal values, source positions,
 * conditional-compilation directives and where lexing errors are reported.
 */
#include "scripting/engine/Lexer.h"
#include "scripting/engine/ScriptError.h"

#include <gtest/gtest.h>

using namespace vd::script;

namespace {

// Stops at EndOfFile and shows identifiers and strings by their text and every other token by
// Lexer::describe, so an expected list mixes names with quoted kinds.
QStringList kinds(const QString& source, const QSet<QString>& defines = {}) {
  QStringList out;
  for (const Token& t : Lexer(source, defines).tokenize()) {
    if (t.kind == TokenKind::EndOfFile) break;
    out << (t.kind == TokenKind::Identifier || t.kind == TokenKind::StringLiteral ? t.text : Lexer::describe(t.kind));
  }
  return out;
}

}  // namespace

// Quoted pieces and #-character codes (decimal or $-hex) that touch join into one string literal,
// and a doubled quote is one quote. All three comment styles are dropped.
TEST(LexerTest, TokensCommentsAndLiterals) {
  EXPECT_EQ(kinds(QStringLiteral("a := b + 'it''s'#13#$0A'x'; // note\n{ block } (* old *) c")),
            (QStringList{"a", "':='", "b", "'+'", "it's\r\nx", "';'", "c"}));
  // 1..10 lexes as 1, DotDot, 10 and not as the real 1. followed by a dot. A literal too big for
  // an integer becomes a RealLiteral.
  const std::vector<Token> numbers = Lexer(QStringLiteral("1..10 $FF 2.5 1e3 1.5E-2 99999999999999999999")).tokenize();
  EXPECT_EQ(numbers[0].intValue, 1);
  EXPECT_EQ(numbers[1].kind, TokenKind::DotDot);
  EXPECT_EQ(numbers[3].intValue, 255);
  EXPECT_DOUBLE_EQ(numbers[4].realValue, 2.5);
  EXPECT_DOUBLE_EQ(numbers[5].realValue, 1000.0);
  EXPECT_DOUBLE_EQ(numbers[6].realValue, 0.015);
  EXPECT_EQ(numbers[7].kind, TokenKind::RealLiteral);
  const std::vector<Token> words = Lexer(QStringLiteral("BEGIN\n  Begin end")).tokenize();
  EXPECT_EQ(words[1].kind, TokenKind::Begin);
  EXPECT_EQ(words[1].pos.line, 2);
  EXPECT_EQ(words[1].pos.column, 3);
}

TEST(LexerTest, ConditionalDirectives) {
  const QString source = QStringLiteral(
      "{$IFDEF A} a {$IFDEF B} b {$ELSE} notb {$ENDIF} {$ELSE} nota {$ENDIF} "
      "{$IFNDEF A} x {$ENDIF} {$mode delphi}{$H+} end");
  // Defines match regardless of case (a defines A), branches nest, and unknown directives such as
  // {$mode delphi} are skipped.
  EXPECT_EQ(kinds(source), (QStringList{"nota", "x", "'END'"}));
  EXPECT_EQ(kinds(source, {QStringLiteral("a")}), (QStringList{"a", "notb", "'END'"}));
  EXPECT_EQ(kinds(source, {QStringLiteral("A"), QStringLiteral("B")}), (QStringList{"a", "b", "'END'"}));
  // text in skipped branches is not tokenized, so it may hold anything
  EXPECT_EQ(kinds(QStringLiteral("{$IFDEF FPC} FormatSettings.X := '{'; ? {$ENDIF} y")), (QStringList{"y"}));
}

TEST(LexerTest, ErrorsHaveTheirPlace) {
  const struct {
    const char* source;
    int line;
    int column;
  } cases[] = {
      {"x := 'abc\n", 1, 6}, {"a\n  { open", 2, 3}, {"a ? b", 1, 3}, {"{$IFDEF X} a", 1, 1}, {"{$ENDIF}", 1, 1},
  };
  // An unterminated string or comment is reported where it opens, and a stray character at itself.
  // An unclosed {$IFDEF} or a lone {$ENDIF} is reported at the directive.
  for (const auto& c : cases) {
    try {
      Lexer(QString::fromLatin1(c.source)).tokenize();
      ADD_FAILURE() << "no error for " << c.source;
    } catch (const ScriptError& e) {
      EXPECT_EQ(e.line(), c.line) << c.source;
      EXPECT_EQ(e.column(), c.column) << c.source;
    }
  }
}
