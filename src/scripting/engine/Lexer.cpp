/*
 * Turns script source into a vector of tokens with positions, case-insensitive for reserved words
 * and directive symbols. next skips blanks, comments and compiler directives, then picks word,
 * number or stringLiteral by the first character, or reads an operator itself. Directives in brace
 * comments keep a stack of conditional branches in conditions_, and skipInactive passes over the
 * text of branches that do not apply while popping or flipping that stack. tokenize calls next
 * until the end token and rejects a conditional still open at the end. Every error throws a
 * compile ScriptError carrying a source position.
 */
#include "scripting/engine/Lexer.h"

#include "scripting/engine/ScriptError.h"

#include <QHash>

namespace vd::script {

namespace {

const QHash<QString, TokenKind>& reservedWords() {
  // Keys are lowercase and word lowercases its text before the lookup, so "BEGIN" and "Begin" both
  // give TokenKind::Begin; the static table is built once.
  static const QHash<QString, TokenKind> words = {
      {QStringLiteral("and"), TokenKind::And},
      {QStringLiteral("array"), TokenKind::Array},
      {QStringLiteral("as"), TokenKind::As},
      {QStringLiteral("begin"), TokenKind::Begin},
      {QStringLiteral("case"), TokenKind::Case},
      {QStringLiteral("class"), TokenKind::Class},
      {QStringLiteral("const"), TokenKind::Const},
      {QStringLiteral("constructor"), TokenKind::Constructor},
      {QStringLiteral("destructor"), TokenKind::Destructor},
      {QStringLiteral("div"), TokenKind::Div},
      {QStringLiteral("do"), TokenKind::Do},
      {QStringLiteral("downto"), TokenKind::Downto},
      {QStringLiteral("else"), TokenKind::Else},
      {QStringLiteral("end"), TokenKind::End},
      {QStringLiteral("except"), TokenKind::Except},
      {QStringLiteral("file"), TokenKind::File},
      {QStringLiteral("finally"), TokenKind::Finally},
      {QStringLiteral("for"), TokenKind::For},
      {QStringLiteral("function"), TokenKind::Function},
      {QStringLiteral("goto"), TokenKind::Goto},
      {QStringLiteral("if"), TokenKind::If},
      {QStringLiteral("in"), TokenKind::In},
      {QStringLiteral("inherited"), TokenKind::Inherited},
      {QStringLiteral("is"), TokenKind::Is},
      {QStringLiteral("label"), TokenKind::Label},
      {QStringLiteral("mod"), TokenKind::Mod},
      {QStringLiteral("nil"), TokenKind::Nil},
      {QStringLiteral("not"), TokenKind::Not},
      {QStringLiteral("object"), TokenKind::Object},
      {QStringLiteral("of"), TokenKind::Of},
      {QStringLiteral("or"), TokenKind::Or},
      {QStringLiteral("out"), TokenKind::Out},
      {QStringLiteral("packed"), TokenKind::Packed},
      {QStringLiteral("procedure"), TokenKind::Procedure},
      {QStringLiteral("program"), TokenKind::Program},
      {QStringLiteral("property"), TokenKind::Property},
      {QStringLiteral("raise"), TokenKind::Raise},
      {QStringLiteral("record"), TokenKind::Record},
      {QStringLiteral("repeat"), TokenKind::Repeat},
      {QStringLiteral("set"), TokenKind::Set},
      {QStringLiteral("shl"), TokenKind::Shl},
      {QStringLiteral("shr"), TokenKind::Shr},
      {QStringLiteral("string"), TokenKind::String},
      {QStringLiteral("then"), TokenKind::Then},
      {QStringLiteral("to"), TokenKind::To},
      {QStringLiteral("try"), TokenKind::Try},
      {QStringLiteral("type"), TokenKind::Type},
      {QStringLiteral("unit"), TokenKind::Unit},
      {QStringLiteral("until"), TokenKind::Until},
      {QStringLiteral("uses"), TokenKind::Uses},
      {QStringLiteral("var"), TokenKind::Var},
      {QStringLiteral("while"), TokenKind::While},
      {QStringLiteral("with"), TokenKind::With},
      {QStringLiteral("xor"), TokenKind::Xor},
  };
  return words;
}

// isLetter accepts non-ASCII letters, so identifiers may start with any Unicode letter.
bool isIdentStart(QChar c) { return c.isLetter() || c == QLatin1Char('_'); }
bool isIdentPart(QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_'); }

}  // namespace

Lexer::Lexer(const QString& source, const QSet<QString>& defines) : source_(source) {
  // Symbols are stored in upper case and directive upper-cases its argument, so {$ifdef debug}
  // matches a define of "Debug".
  for (const QString& d : defines) defines_.insert(d.toUpper());
}

std::vector<Token> Lexer::tokenize() {
  std::vector<Token> tokens;
  for (;;) {
    Token t = next();
    // The end token is kept as the last element, so the parser always finds one.
    const bool end = t.kind == TokenKind::EndOfFile;
    tokens.push_back(std::move(t));
    if (end) break;
  }
  // An {$IFDEF} still open when the source ends is reported at the end token's position.
  if (!conditions_.empty()) fail(tokens.back().pos, QStringLiteral("$ENDIF expected"));
  return tokens;
}

QChar Lexer::peek(int ahead) const {
  const qsizetype i = index_ + ahead;
  // Past the end a null QChar comes back, which fails every character test here, so lookahead
  // needs no bounds checks.
  return i < source_.size() ? source_.at(i) : QChar();
}

void Lexer::advance() {
  // Columns restart at 1 after a newline; callers check atEnd first, since at() past the end is
  // out of range.
  if (source_.at(index_) == QLatin1Char('\n')) {
    ++line_;
    column_ = 1;
  } else {
    ++column_;
  }
  ++index_;
}

void Lexer::fail(SourcePos pos, const QString& message) const {
  throw ScriptError(ScriptError::Kind::Compile, message, pos);
}

void Lexer::skipBlanksAndComments() {
  while (!atEnd()) {
    const QChar c = peek();
    if (c.isSpace()) {
      advance();
    } else if (c == QLatin1Char('/') && peek(1) == QLatin1Char('/')) {
      while (!atEnd() && peek() != QLatin1Char('\n')) advance();
    } else if (c == QLatin1Char('{')) {
      // The opening brace's position is kept for the error and for directive.
      const SourcePos pos{line_, column_};
      advance();
      const qsizetype start = index_;
      while (!atEnd() && peek() != QLatin1Char('}')) advance();
      if (atEnd()) fail(pos, QStringLiteral("Unterminated comment"));
      const QString body = source_.mid(start, index_ - start);
      advance();
      // Only a "$" right after the brace makes a directive, so "{ $DEFINE X}" is a plain comment.
      if (body.startsWith(QLatin1Char('$'))) directive(body.mid(1), pos);
    } else if (c == QLatin1Char('(') && peek(1) == QLatin1Char('*')) {
      const SourcePos pos{line_, column_};
      advance();
      advance();
      while (!atEnd() && !(peek() == QLatin1Char('*') && peek(1) == QLatin1Char(')'))) advance();
      if (atEnd()) fail(pos, QStringLiteral("Unterminated comment"));
      advance();
      advance();
    } else {
      break;
    }
  }
}

// directive -> '{$' NAME [argument] '}'
void Lexer::directive(const QString& body, SourcePos pos) {
  // For "{$ifdef  debug }" the body "ifdef  debug " gives name IFDEF and argument DEBUG; the
  // argument is all text after the first space, so "{$IFDEF A B}" tests the symbol "A B".
  const QString trimmed = body.trimmed();
  const qsizetype space = trimmed.indexOf(QLatin1Char(' '));
  const QString name = (space < 0 ? trimmed : trimmed.left(space)).toUpper();
  const QString arg = space < 0 ? QString() : trimmed.mid(space + 1).trimmed().toUpper();
  if (name == QLatin1String("IFDEF") || name == QLatin1String("IFNDEF")) {
    const bool defined = defines_.contains(arg);
    const bool active = name == QLatin1String("IFDEF") ? defined : !defined;
    // The entry records whether a branch of this conditional has run; an inactive branch is
    // skipped right away.
    conditions_.push_back(active);
    if (!active) skipInactive(pos);
  } else if (name == QLatin1String("IF")) {
    // expressions of {$IF} are not evaluated: the branch counts as inactive
    conditions_.push_back(false);
    skipInactive(pos);
  } else if (name == QLatin1String("ELSE") || name == QLatin1String("ELSEIF")) {
    // Normal scanning reaches an ELSE only after a branch that ran; ELSEIF is handled the same
    // way.
    if (conditions_.empty()) fail(pos, QStringLiteral("$ELSE without $IFDEF"));
    // we only arrive here from a branch that ran, so what follows is skipped
    skipInactive(pos);
  } else if (name == QLatin1String("ENDIF") || name == QLatin1String("IFEND")) {
    if (conditions_.empty()) fail(pos, QStringLiteral("$ENDIF without $IFDEF"));
    conditions_.pop_back();
  } else if (name == QLatin1String("DEFINE")) {
    // DEFINE and UNDEF affect conditionals later in the source; any other directive name is
    // ignored.
    defines_.insert(arg);
  } else if (name == QLatin1String("UNDEF")) {
    defines_.remove(arg);
  }
}

// Skips text up to the {$ELSE} or {$ENDIF} that closes the innermost inactive branch.
void Lexer::skipInactive(SourcePos pos) {
  // nested counts conditionals opened inside the skipped text; only a directive at depth 0 ends or
  // switches the skip. With A undefined, "{$IFDEF A}{$IFDEF B}{$ENDIF}{$ENDIF}" raises nested to
  // 1, lowers it back to 0, then the outer ENDIF pops and returns.
  int nested = 0;
  while (!atEnd()) {
    const QChar c = peek();
    // String literals are passed over so a brace inside quotes starts nothing; a string stops at
    // the line end.
    if (c == QLatin1Char('\'')) {
      advance();
      while (!atEnd() && peek() != QLatin1Char('\'') && peek() != QLatin1Char('\n')) advance();
      if (!atEnd()) advance();
      continue;
    }
    if (c == QLatin1Char('/') && peek(1) == QLatin1Char('/')) {
      while (!atEnd() && peek() != QLatin1Char('\n')) advance();
      continue;
    }
    if (c == QLatin1Char('(') && peek(1) == QLatin1Char('*')) {
      while (!atEnd() && !(peek() == QLatin1Char('*') && peek(1) == QLatin1Char(')'))) advance();
      if (!atEnd()) {
        advance();
        advance();
      }
      continue;
    }
    // Any other character, a lone "}" included, is passed over.
    if (c != QLatin1Char('{')) {
      advance();
      continue;
    }
    advance();
    const qsizetype start = index_;
    while (!atEnd() && peek() != QLatin1Char('}')) advance();
    // A brace comment left open in skipped text ends the scan and falls to the "$ENDIF expected"
    // error.
    if (atEnd()) break;
    const QString body = source_.mid(start, index_ - start).trimmed();
    advance();
    if (!body.startsWith(QLatin1Char('$'))) continue;
    // Only the name up to the first space counts; the arguments of skipped directives are never
    // read.
    const QString name = body.mid(1).section(QLatin1Char(' '), 0, 0).toUpper();
    if (name == QLatin1String("IFDEF") || name == QLatin1String("IFNDEF") || name == QLatin1String("IF")) {
      ++nested;
    } else if (name == QLatin1String("ENDIF") || name == QLatin1String("IFEND")) {
      if (nested == 0) {
        conditions_.pop_back();
        return;
      }
      --nested;
    } else if (name == QLatin1String("ELSE") && nested == 0) {
      // the else branch runs unless the branch before it already did
      if (!conditions_.back()) {
        // Flipping the entry resumes normal scanning in the else branch; its ENDIF later pops the
        // entry in directive. When called from directive's ELSE the entry is already true, so this
        // ELSE is passed over and skipping goes on to the ENDIF.
        conditions_.back() = true;
        return;
      }
    }
  }
  // The source ended inside a skipped branch.
  fail(pos, QStringLiteral("$ENDIF expected"));
}

Token Lexer::next() {
  skipBlanksAndComments();
  const SourcePos pos{line_, column_};
  Token t;
  t.pos = pos;
  if (atEnd()) return t;
  const QChar c = peek();
  if (isIdentStart(c)) return word(pos);
  // "$" starts a hexadecimal number; "#" and both quote marks start a string.
  if (c.isDigit() || c == QLatin1Char('$')) return number(pos);
  if (c == QLatin1Char('\'') || c == QLatin1Char('#') || c == QLatin1Char('"')) return stringLiteral(pos);
  // The first character is consumed here, so n is the one after it and two consumes that second
  // character.
  advance();
  const QChar n = peek();
  auto two = [&](TokenKind kind) {
    advance();
    t.kind = kind;
    return t;
  };
  switch (c.unicode()) {
    case '+': t.kind = TokenKind::Plus; break;
    case '-': t.kind = TokenKind::Minus; break;
    case '*': t.kind = TokenKind::Star; break;
    case '/': t.kind = TokenKind::Slash; break;
    case '=': t.kind = TokenKind::Equal; break;
    case '<':
      if (n == QLatin1Char('>')) return two(TokenKind::NotEqual);
      if (n == QLatin1Char('=')) return two(TokenKind::LessEqual);
      t.kind = TokenKind::Less;
      break;
    case '>':
      if (n == QLatin1Char('=')) return two(TokenKind::GreaterEqual);
      t.kind = TokenKind::Greater;
      break;
    case '(':
      // "(." and ".)" are other spellings of "[" and "]" and give the same bracket tokens.
      if (n == QLatin1Char('.')) return two(TokenKind::LBracket);
      t.kind = TokenKind::LParen;
      break;
    case ')': t.kind = TokenKind::RParen; break;
    case '[': t.kind = TokenKind::LBracket; break;
    case ']': t.kind = TokenKind::RBracket; break;
    case '.':
      // A double dot is tried first; number never takes a dot not followed by a digit, so "1..5"
      // lexes as 1, DotDot, 5.
      if (n == QLatin1Char('.')) return two(TokenKind::DotDot);
      if (n == QLatin1Char(')')) return two(TokenKind::RBracket);
      t.kind = TokenKind::Dot;
      break;
    case ',': t.kind = TokenKind::Comma; break;
    case ';': t.kind = TokenKind::Semicolon; break;
    case ':':
      if (n == QLatin1Char('=')) return two(TokenKind::Assign);
      t.kind = TokenKind::Colon;
      break;
    case '^': t.kind = TokenKind::Caret; break;
    case '@': t.kind = TokenKind::At; break;
    // fail throws, so no token is returned for an illegal character.
    default: fail(pos, QStringLiteral("Illegal character '%1'").arg(c));
  }
  return t;
}

Token Lexer::word(SourcePos pos) {
  const qsizetype start = index_;
  while (!atEnd() && isIdentPart(peek())) advance();
  Token t;
  t.pos = pos;
  // The text keeps its source case; only the reserved-word lookup lowercases it.
  t.text = source_.mid(start, index_ - start);
  const auto it = reservedWords().constFind(t.text.toLower());
  t.kind = it == reservedWords().constEnd() ? TokenKind::Identifier : it.value();
  return t;
}

// number -> digits ['.' digits] [('e'|'E') ['+'|'-'] digits] | '$' hexdigits
Token Lexer::number(SourcePos pos) {
  Token t;
  t.pos = pos;
  if (peek() == QLatin1Char('$')) {
    advance();
    const qsizetype start = index_;
    while (!atEnd() && isxdigit(peek().toLatin1()) && peek().unicode() < 128) advance();
    const QString digits = source_.mid(start, index_ - start);
    bool ok = false;
    // Digits are read unsigned and cast, so "$FF" gives 255 and "$FFFFFFFFFFFFFFFF" gives -1; a
    // bare "$" has no digits, fails the parse and is an error.
    t.intValue = static_cast<qint64>(digits.toULongLong(&ok, 16));
    if (!ok) fail(pos, QStringLiteral("Invalid hexadecimal number"));
    t.kind = TokenKind::IntegerLiteral;
    t.text = QLatin1Char('$') + digits;
    return t;
  }
  const qsizetype start = index_;
  while (!atEnd() && peek().isDigit()) advance();
  bool real = false;
  // A fraction needs a digit after the dot, so "1..5" stays an integer before the range dots.
  if (peek() == QLatin1Char('.') && peek(1).isDigit()) {
    real = true;
    advance();
    while (!atEnd() && peek().isDigit()) advance();
  }
  // An exponent needs digits after the "e" and its optional sign, so "2e" lexes as the integer 2
  // followed by the identifier e.
  if ((peek() == QLatin1Char('e') || peek() == QLatin1Char('E')) &&
      (peek(1).isDigit() || ((peek(1) == QLatin1Char('+') || peek(1) == QLatin1Char('-')) && peek(2).isDigit()))) {
    real = true;
    advance();
    if (peek() == QLatin1Char('+') || peek() == QLatin1Char('-')) advance();
    while (!atEnd() && peek().isDigit()) advance();
  }
  t.text = source_.mid(start, index_ - start);
  bool ok = false;
  if (real) {
    t.kind = TokenKind::RealLiteral;
    t.realValue = t.text.toDouble(&ok);
  } else {
    t.kind = TokenKind::IntegerLiteral;
    t.intValue = t.text.toLongLong(&ok);
    // "9223372036854775808" overflows toLongLong and becomes the real 9.223372036854776e18.
    if (!ok) {
      // too large for Int64: Delphi reads it as a real constant
      t.kind = TokenKind::RealLiteral;
      t.realValue = t.text.toDouble(&ok);
    }
  }
  if (!ok) fail(pos, QStringLiteral("Invalid number '%1'").arg(t.text));
  return t;
}

// string -> { quote chars quote | '#' number }   (adjacent parts form one literal)
// The quote is "'"; '"' is accepted too, for scripts written that way.
Token Lexer::stringLiteral(SourcePos pos) {
  Token t;
  t.pos = pos;
  t.kind = TokenKind::StringLiteral;
  // Adjacent parts join into one token: 'a'#65'b' is the text "aAb".
  for (;;) {
    if (peek() == QLatin1Char('\'') || peek() == QLatin1Char('"')) {
      const QChar quote = peek();
      advance();
      for (;;) {
        // A string must close on its own line.
        if (atEnd() || peek() == QLatin1Char('\n')) fail(pos, QStringLiteral("Unterminated string"));
        if (peek() == quote) {
          // A doubled quote of the same kind stands for one quote; the other kind is an ordinary
          // character, so "it's" keeps its apostrophe.
          if (peek(1) == quote) {
            t.text += quote;
            advance();
            advance();
            continue;
          }
          advance();
          break;
        }
        t.text += peek();
        advance();
      }
    } else if (peek() == QLatin1Char('#')) {
      advance();
      int base = 10;
      if (peek() == QLatin1Char('$')) {
        advance();
        base = 16;
      }
      const qsizetype digitsStart = index_;
      while (!atEnd() && (base == 16 ? isxdigit(peek().toLatin1()) && peek().unicode() < 128 : peek().isDigit()))
        advance();
      bool ok = false;
      // A "#" with no digits leaves an empty string, which fails to parse and is reported as an
      // invalid code.
      const uint code = source_.mid(digitsStart, index_ - digitsStart).toUInt(&ok, base);
      // One QChar holds one UTF-16 unit, so codes above 0xFFFF are rejected.
      if (!ok || code > 0xFFFF) fail(pos, QStringLiteral("Invalid character code"));
      t.text += QChar(char16_t(code));
    } else {
      break;
    }
  }
  return t;
}

QString Lexer::describe(TokenKind kind) {
  // Operator and literal kinds have fixed names; reserved words are found by a reverse scan of the
  // table and shown in upper case, so Begin gives 'BEGIN', and any other kind is just "token".
  switch (kind) {
    case TokenKind::EndOfFile: return QStringLiteral("end of file");
    case TokenKind::Identifier: return QStringLiteral("identifier");
    case TokenKind::IntegerLiteral: return QStringLiteral("integer constant");
    case TokenKind::RealLiteral: return QStringLiteral("real constant");
    case TokenKind::StringLiteral: return QStringLiteral("string constant");
    case TokenKind::Plus: return QStringLiteral("'+'");
    case TokenKind::Minus: return QStringLiteral("'-'");
    case TokenKind::Star: return QStringLiteral("'*'");
    case TokenKind::Slash: return QStringLiteral("'/'");
    case TokenKind::Equal: return QStringLiteral("'='");
    case TokenKind::NotEqual: return QStringLiteral("'<>'");
    case TokenKind::Less: return QStringLiteral("'<'");
    case TokenKind::Greater: return QStringLiteral("'>'");
    case TokenKind::LessEqual: return QStringLiteral("'<='");
    case TokenKind::GreaterEqual: return QStringLiteral("'>='");
    case TokenKind::LParen: return QStringLiteral("'('");
    case TokenKind::RParen: return QStringLiteral("')'");
    case TokenKind::LBracket: return QStringLiteral("'['");
    case TokenKind::RBracket: return QStringLiteral("']'");
    case TokenKind::Dot: return QStringLiteral("'.'");
    case TokenKind::DotDot: return QStringLiteral("'..'");
    case TokenKind::Comma: return QStringLiteral("','");
    case TokenKind::Semicolon: return QStringLiteral("';'");
    case TokenKind::Colon: return QStringLiteral("':'");
    case TokenKind::Assign: return QStringLiteral("':='");
    case TokenKind::Caret: return QStringLiteral("'^'");
    case TokenKind::At: return QStringLiteral("'@'");
    default: break;
  }
  for (auto it = reservedWords().constBegin(); it != reservedWords().constEnd(); ++it) {
    if (it.value() == kind) return QLatin1Char('\'') + it.key().toUpper() + QLatin1Char('\'');
  }
  return QStringLiteral("token");
}

}  // namespace vd::script
