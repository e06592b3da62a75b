/*
 * Lexical tokens: each symbol and each reserved word has a kind of its own. A Token carries its
 * kind, source position, text, and integer and real value fields, and a default Token is
 * EndOfFile.
 */
#pragma once

#include "scripting/engine/SourcePos.h"

#include <QString>

namespace vd::script {

enum class TokenKind {
  EndOfFile,
  Identifier,
  IntegerLiteral,
  RealLiteral,
  StringLiteral,
  // symbols
  Plus,
  Minus,
  Star,
  Slash,
  Equal,
  NotEqual,
  Less,
  Greater,
  LessEqual,
  GreaterEqual,
  LParen,
  RParen,
  LBracket,
  RBracket,
  Dot,
  DotDot,
  Comma,
  Semicolon,
  Colon,
  Assign,
  Caret,
  At,
  // reserved words
  And,
  Array,
  As,
  Begin,
  Case,
  Class,
  Const,
  Constructor,
  Destructor,
  Div,
  Do,
  Downto,
  Else,
  End,
  Except,
  File,
  Finally,
  For,
  Function,
  Goto,
  If,
  In,
  Inherited,
  Is,
  Label,
  Mod,
  Nil,
  Not,
  Object,
  Of,
  Or,
  Out,
  Packed,
  Procedure,
  Program,
  Property,
  Raise,
  Record,
  Repeat,
  Set,
  Shl,
  Shr,
  String,
  Then,
  To,
  Try,
  Type,
  Unit,
  Until,
  Uses,
  Var,
  While,
  With,
  Xor
};

struct Token {
  TokenKind kind = TokenKind::EndOfFile;
  SourcePos pos;
  QString text;  // identifier as written, or the literal's text value
  qint64 intValue = 0;
  double realValue = 0.0;
};

}  // namespace vd::script
