/*
 * Parses the statements of a Pascal-like script language into typed AST nodes by recursive
 * descent. parseStatement looks at the current token and hands off to one parser per statement
 * form; anything it does not recognise goes to parseSimpleStatement, which handles assignments,
 * calls and intrinsic statements. Conditions, loop bounds and assigned values pass through
 * convert, so each child expression already has the type its slot expects. The methods share
 * parser state: loopDepth_ is raised around loop bodies so Break and Continue can be checked,
 * exceptDepth_ is raised around except sections, and with targets and handler variables push
 * scopes that are popped once their body is parsed.
 */
#include "scripting/engine/Parser.h"

#include "scripting/engine/AstTyped.h"
#include "scripting/engine/ClassInfo.h"
#include "scripting/engine/Convert.h"
#include "scripting/engine/HostRegistry.h"
#include "scripting/engine/ScriptError.h"

#include <optional>

namespace vd::script {

namespace {

// True for call, native call, member access and constructor nodes, the forms that
// parseSimpleStatement accepts as a bare statement.
bool isCall(const Expr* e) {
  return dynamic_cast<const CallExpr*>(e) || dynamic_cast<const NativeCallExpr*>(e) ||
         dynamic_cast<const MemberExpr*>(e) || dynamic_cast<const ConstructorExpr*>(e);
}

// Two expressions name the same variable only when both are VarExpr with equal level and slot, and
// both or neither are RefVarExpr. This is used to detect `s := s + x` for the append shortcut.
bool sameVariable(const Expr* a, const Expr* b) {
  auto* x = dynamic_cast<const VarExpr*>(a);
  auto* y = dynamic_cast<const VarExpr*>(b);
  return x && y && x->level == y->level && x->slot == y->slot &&
         (dynamic_cast<const RefVarExpr*>(a) != nullptr) == (dynamic_cast<const RefVarExpr*>(b) != nullptr);
}

}  // namespace

// statement -> compoundStatement | ifStatement | caseStatement | forStatement | whileStatement
//            | repeatStatement | tryStatement | raiseStatement | withStatement | simpleStatement | (empty)
StmtPtr Parser::parseStatement() {
  Nesting nesting(*this);
  const SourcePos pos = peek().pos;
  switch (peek().kind) {
    case TokenKind::Begin: return parseCompound();
    case TokenKind::If: return parseIf();
    case TokenKind::Case: return parseCase();
    case TokenKind::For: return parseFor();
    case TokenKind::While: return parseWhile();
    case TokenKind::Repeat: return parseRepeat();
    case TokenKind::Try: return parseTry();
    case TokenKind::Raise: return parseRaise();
    case TokenKind::With: return parseWith();
    // Tokens that can only follow a statement yield an EmptyStmt without being consumed. This lets
    // `begin end`, `;;` and `x; end` parse; the enclosing list parser then sees and handles the
    // terminator.
    case TokenKind::Semicolon:
    case TokenKind::End:
    case TokenKind::Until:
    case TokenKind::Else:
    case TokenKind::Except:
    case TokenKind::Finally: return std::make_unique<EmptyStmt>(pos);
    case TokenKind::Goto:
    case TokenKind::Label: error(pos, QStringLiteral("Labels and goto are not supported"));
    case TokenKind::Inherited: error(pos, QStringLiteral("'inherited' is not supported in scripts"));
    default: return parseSimpleStatement();
  }
}

// compoundStatement -> BEGIN statement {';' statement} END
std::unique_ptr<BlockStmt> Parser::parseCompound() {
  const SourcePos pos = expect(TokenKind::Begin).pos;
  auto block = std::make_unique<BlockStmt>(pos);
  for (;;) {
    // END is tested before each statement, so both an empty block and a semicolon just before END
    // end the loop.
    if (accept(TokenKind::End)) break;
    StmtPtr s = parseStatement();
    // Empty statements are dropped, so `begin ; ; end` gives a block with no statements.
    if (!dynamic_cast<EmptyStmt*>(s.get())) block->statements.push_back(std::move(s));
    if (accept(TokenKind::Semicolon)) continue;
    // After a statement only ';' or END may follow; for example `a := 1 b := 2` is rejected here.
    if (!at(TokenKind::End)) unexpected(QStringLiteral("';'"));
  }
  return block;
}

// statements -> statement {';' statement}   (up to one of the closing words)
std::unique_ptr<BlockStmt> Parser::parseStatementsUntil(std::initializer_list<TokenKind> ends) {
  // Unlike parseCompound, the closing word is left unconsumed so that the caller can expect the
  // one it needs.
  auto block = std::make_unique<BlockStmt>(peek().pos);
  auto atEnd = [&]() {
    for (TokenKind k : ends) {
      if (at(k)) return true;
    }
    return false;
  };
  for (;;) {
    if (atEnd()) break;
    StmtPtr s = parseStatement();
    if (!dynamic_cast<EmptyStmt*>(s.get())) block->statements.push_back(std::move(s));
    if (accept(TokenKind::Semicolon)) continue;
    if (!atEnd()) unexpected(QStringLiteral("';'"));
  }
  return block;
}

// Parses a single loop body with loopDepth_ raised by one, so Break and Continue inside it are
// accepted; nested loops keep adding to the count.
StmtPtr Parser::parseBody() {
  ++loopDepth_;
  StmtPtr s = parseStatement();
  --loopDepth_;
  return s;
}

// ifStatement -> IF expression THEN statement {ELSE IF expression THEN statement} [ELSE statement]
StmtPtr Parser::parseIf() {
  // `else if` adds a branch to the same IfStmt instead of nesting a new one. For example, `if a
  // then x else if b then y else z` gives two branches and z as elseBranch.
  auto s = std::make_unique<IfStmt>(advance().pos);
  for (;;) {
    IfStmt::Branch branch;
    // The condition is converted to the boolean type, so a non-boolean condition is rejected as
    // incompatible.
    branch.condition = convert(parseExpression(), registry_.booleanType());
    expect(TokenKind::Then);
    branch.body = parseStatement();
    s->branches.push_back(std::move(branch));
    if (!accept(TokenKind::Else)) break;
    if (!accept(TokenKind::If)) {
      s->elseBranch = parseStatement();
      break;
    }
  }
  return s;
}

// caseStatement -> CASE expression OF caseBranch {';' caseBranch} [';'] [(ELSE | OTHERWISE) statements] END
// caseBranch    -> caseLabel {',' caseLabel} ':' statement
// caseLabel     -> constant ['..' constant]
StmtPtr Parser::parseCase() {
  auto s = std::make_unique<CaseStmt>(advance().pos);
  s->selector = parseExpression();
  const TypeInfo* t = s->selector->type;
  // A Variant selector is also allowed; in that case the kind of matching is decided later from
  // the labels.
  if (!t->isOrdinal() && t->kind != TypeKind::String && t->kind != TypeKind::Variant)
    error(s->selector->pos, QStringLiteral("Ordinal or string expression expected"));
  // This is the initial choice only; for a Variant selector it is overwritten after all labels
  // have been seen.
  s->ordinal = t->isOrdinal();
  bool stringLabels = false;
  expect(TokenKind::Of);
  while (!at(TokenKind::Else) && !at(TokenKind::End) && !atWord("otherwise")) {
    CaseStmt::Branch branch;
    do {
      CaseStmt::Label label;
      ExprPtr low = fold(parseExpression());
      // With a Variant selector each label keeps its own type; otherwise every label is converted
      // to the selector type.
      const TypeInfo* labelType = t->kind == TypeKind::Variant ? low->type : t;
      // A string label, or a Char label under a selector that is neither Char nor ordinal, marks
      // the case as string-matched.
      if (labelType->kind == TypeKind::String ||
          (t->kind != TypeKind::Char && labelType->kind == TypeKind::Char && !t->isOrdinal()))
        stringLabels = true;
      label.low = constant(std::move(low), labelType);
      if (accept(TokenKind::DotDot)) label.high = constant(parseExpression(), labelType);
      // Ordinal bounds are computed in advance for ordinal matching. A single label has its high
      // equal to its low, so `3:` covers 3..3.
      if (s->ordinal || (t->kind == TypeKind::Variant && labelType->isOrdinal())) {
        label.lowOrdinal = Convert::toOrdinal(label.low);
        label.highOrdinal = label.high.isEmpty() ? label.lowOrdinal : Convert::toOrdinal(label.high);
      }
      branch.labels.push_back(std::move(label));
    } while (accept(TokenKind::Comma));
    expect(TokenKind::Colon);
    branch.body = parseStatement();
    s->branches.push_back(std::move(branch));
    // Branches are separated by ';'. A trailing ';' before ELSE, OTHERWISE or END ends the loop
    // through the while test.
    if (!accept(TokenKind::Semicolon)) break;
  }
  // For a Variant selector, ordinal matching is kept only if no label was textual; `1, 'a':`
  // switches the whole case to string matching.
  if (t->kind == TypeKind::Variant) s->ordinal = !stringLabels;
  // OTHERWISE is matched as a word rather than a keyword, and advance consumes it. The else part
  // is a statement list up to END, not a single statement.
  if (accept(TokenKind::Else) || (atWord("otherwise") && advance().kind == TokenKind::Identifier))
    s->elseBranch = parseStatementsUntil({TokenKind::End});
  expect(TokenKind::End);
  return s;
}

// forStatement -> FOR ident ':=' expression (TO | DOWNTO) expression DO statement
StmtPtr Parser::parseFor() {
  auto s = std::make_unique<ForStmt>(advance().pos);
  const Token& name = expectIdentifier();
  // A for-in loop is detected right after the loop identifier, before that identifier is resolved.
  if (at(TokenKind::In)) error(peek().pos, QStringLiteral("for-in loops are not supported"));
  s->variable = parseIdentifier(name);
  // The loop variable must resolve to a plain VarExpr, so a record field, property or indexed
  // element is rejected.
  if (!dynamic_cast<VarExpr*>(s->variable.get()))
    error(name.pos, QStringLiteral("Loop variable must be a simple variable"));
  const TypeInfo* t = s->variable->type;
  if (!t->isOrdinal()) error(name.pos, QStringLiteral("Ordinal loop variable expected"));
  expect(TokenKind::Assign);
  // The start and finish values are both converted to the loop variable's ordinal type.
  s->start = convert(parseExpression(), t);
  if (accept(TokenKind::Downto))
    s->downto = true;
  else
    expect(TokenKind::To);
  s->finish = convert(parseExpression(), t);
  expect(TokenKind::Do);
  s->body = parseBody();
  return s;
}

// whileStatement -> WHILE expression DO statement
// The ":width" and ":width:decimals" after a value of Write, WriteLn and Str.
void Parser::parseWriteFormat(WriteStmt::Item& item) {
  // Width and decimals are both converted to integer, and each stays empty when absent; for
  // example `x:8:2` sets both.
  if (!accept(TokenKind::Colon)) return;
  item.width = convert(parseExpression(), registry_.integerType());
  if (accept(TokenKind::Colon)) item.decimals = convert(parseExpression(), registry_.integerType());
}

StmtPtr Parser::parseWhile() {
  auto s = std::make_unique<WhileStmt>(advance().pos);
  s->condition = convert(parseExpression(), registry_.booleanType());
  expect(TokenKind::Do);
  s->body = parseBody();
  return s;
}

// repeatStatement -> REPEAT statements UNTIL expression
StmtPtr Parser::parseRepeat() {
  auto s = std::make_unique<RepeatStmt>(advance().pos);
  // The depth is raised by hand because the body is a statement list rather than a parseBody call;
  // the UNTIL condition lies outside the raised region.
  ++loopDepth_;
  s->body = parseStatementsUntil({TokenKind::Until});
  --loopDepth_;
  expect(TokenKind::Until);
  s->condition = convert(parseExpression(), registry_.booleanType());
  return s;
}

// tryStatement -> TRY statements (FINALLY statements | EXCEPT (handlers | statements)) END
// handlers     -> handler {';' handler} [';'] [ELSE statements]
// handler      -> ON [ident ':'] classType DO statement
StmtPtr Parser::parseTry() {
  const SourcePos pos = advance().pos;
  // The body list stops at EXCEPT or FINALLY, and neither is consumed here.
  StmtPtr body = parseStatementsUntil({TokenKind::Except, TokenKind::Finally});
  if (accept(TokenKind::Finally)) {
    auto s = std::make_unique<TryFinallyStmt>(pos);
    s->body = std::move(body);
    s->finallyBody = parseStatementsUntil({TokenKind::End});
    expect(TokenKind::End);
    return s;
  }
  if (!at(TokenKind::Except)) unexpected(QStringLiteral("'EXCEPT' or 'FINALLY'"));
  advance();
  auto s = std::make_unique<TryExceptStmt>(pos);
  s->body = std::move(body);
  // exceptDepth_ covers the whole except section, including handlers and their else part, and is
  // restored before END is expected.
  ++exceptDepth_;
  // A leading word `on` selects the handler form; without it, the rest up to END is a catch-all
  // statement list.
  if (atWord("on")) {
    while (atWord("on")) {
      advance();
      TryExceptStmt::Handler handler;
      std::optional<Token> variable;
      // The `on E: SomeClass do` form is recognised by looking two tokens ahead for an identifier
      // followed by ':'.
      if (at(TokenKind::Identifier) && peek(1).kind == TokenKind::Colon) {
        variable = advance();
        advance();
      }
      const SourcePos typePos = peek().pos;
      const TypeInfo* t = parseTypeName();
      if (t->kind != TypeKind::Class) error(typePos, QStringLiteral("Exception class expected"));
      handler.cls = t->classInfo;
      expect(TokenKind::Do);
      if (variable) {
        // The handler variable gets its own block scope and a slot at the current level, recorded
        // on the handler. The scope is popped after the body, so the name is not visible in later
        // handlers.
        pushScope(Scope::Kind::Block, routines_.empty() ? nullptr : routines_.back());
        Symbol v;
        v.kind = Symbol::Kind::Var;
        v.type = t;
        v.level = level();
        v.slot = allocateSlot(t, false);
        handler.level = v.level;
        handler.slot = v.slot;
        declare(*variable, std::move(v));
        handler.body = parseStatement();
        popScope();
      } else {
        handler.body = parseStatement();
      }
      s->handlers.push_back(std::move(handler));
      if (!accept(TokenKind::Semicolon)) break;
    }
    // An else part is only parsed after a handler list.
    if (accept(TokenKind::Else)) s->elseBranch = parseStatementsUntil({TokenKind::End});
  } else {
    s->catchAll = parseStatementsUntil({TokenKind::End});
  }
  --exceptDepth_;
  expect(TokenKind::End);
  return s;
}

// raiseStatement -> RAISE [expression]
StmtPtr Parser::parseRaise() {
  const SourcePos pos = advance().pos;
  // If the next token ends a statement, this is a bare `raise` and the RaiseStmt gets no
  // expression.
  if (at(TokenKind::Semicolon) || at(TokenKind::End) || at(TokenKind::Else) || at(TokenKind::Until) ||
      at(TokenKind::Except) || at(TokenKind::Finally))
    return std::make_unique<RaiseStmt>(pos, nullptr);
  ExprPtr e = parseExpression();
  // Class and Variant expressions are both accepted here.
  if (e->type->kind != TypeKind::Class && e->type->kind != TypeKind::Variant)
    error(e->pos, QStringLiteral("Exception object expected"));
  if (atWord("at")) error(peek().pos, QStringLiteral("'raise ... at' is not supported"));
  return std::make_unique<RaiseStmt>(pos, std::move(e));
}

// withStatement -> WITH expression {',' expression} DO statement
StmtPtr Parser::parseWith() {
  auto s = std::make_unique<WithStmt>(advance().pos);
  // Each target pushes one scope. Later targets sit on top of earlier ones, so they are searched
  // first, and `opened` records how many scopes to pop after the body.
  int opened = 0;
  do {
    WithStmt::Target target;
    target.expr = parseExpression();
    const TypeInfo* t = target.expr->type;
    if (t->kind != TypeKind::Record && t->kind != TypeKind::Class)
      error(target.expr->pos, QStringLiteral("Record or object expected in 'with'"));
    // Addressable record targets are bound by reference so that field writes reach the original
    // record; class targets and non-addressable records are not.
    target.byReference = t->kind == TypeKind::Record && target.expr->isAddressable();
    target.level = level();
    // Each target gets an untyped slot of its own, which its scope records as withSlot.
    target.slot = allocateSlot(nullptr, false);
    pushScope(Scope::Kind::With, routines_.empty() ? nullptr : routines_.back());
    scope().withType = t;
    scope().withSlot = target.slot;
    scope().withByReference = target.byReference;
    ++opened;
    s->targets.push_back(std::move(target));
  } while (accept(TokenKind::Comma));
  expect(TokenKind::Do);
  s->body = parseStatement();
  for (int i = 0; i < opened; ++i) popScope();
  return s;
}

// simpleStatement -> designator ':=' expression | designator    (a call)
StmtPtr Parser::parseSimpleStatement() {
  const SourcePos pos = peek().pos;
  if (at(TokenKind::Identifier)) {
    const Token& name = peek();
    const QString key = name.text.toLower();
    // the name of a function being compiled, assigned: its result
    if (peek(1).kind == TokenKind::Assign) {
      for (auto it = routines_.rbegin(); it != routines_.rend(); ++it) {
        if ((*it)->signature.isFunction && (*it)->name.compare(name.text, Qt::CaseInsensitive) == 0) {
          const Symbol* s = lookup(name.text);
          if (s && s->kind == Symbol::Kind::Routine && s->routine == *it) {
            // Consumes the name and ':='.
            advance();
            advance();
            ExprPtr result = resultVariable(*it, name.pos);
            ExprPtr value = convert(parseExpression(), result->type);
            return makeAssignment(pos, std::move(result), std::move(value));
          }
        }
      }
    }
    // Scopes are scanned innermost first for a with-target field or member, or a declared name.
    // Host intrinsics are used only when none is found, so a record field named Inc inside `with`
    // stays a field.
    bool shadowed = false;
    for (auto it = scopes_.rbegin(); it != scopes_.rend() && !shadowed; ++it) {
      const Scope& sc = **it;
      if (sc.kind == Scope::Kind::With) {
        if (sc.withType->kind == TypeKind::Record)
          shadowed = sc.withType->fieldIndex(key) >= 0;
        else
          shadowed = sc.withType->classInfo->findMember(key) != nullptr;
      } else {
        shadowed = sc.find(key) != nullptr;
      }
    }
    if (!shadowed) {
      const Symbol* s = lookupHost(key);
      if (s && s->kind == Symbol::Kind::Intrinsic) {
        switch (s->intrinsic) {
          case Write:
          case WriteLn:
          case Inc:
          case Dec:
          case SetLength:
          case Exit:
          case Break:
          case Continue:
          // Only these intrinsics have their own statement syntax; any other intrinsic is parsed
          // below as an ordinary designator.
          case Str: return parseIntrinsicStatement(s->intrinsic, advance());
          default: break;
        }
      }
      // An assignment to a name that is found nowhere is reported here as undeclared.
      if (!s && peek(1).kind == TokenKind::Assign)
        error(name.pos, QStringLiteral("Undeclared identifier: '%1'").arg(name.text));
    }
  }
  ExprPtr target = parseDesignator();
  if (accept(TokenKind::Assign)) {
    if (!target->isAssignable()) error(target->pos, QStringLiteral("Left side cannot be assigned to"));
    // On a class-typed object whose member type is not Variant, a member that is not a property,
    // or a property without a setter, is rejected even if isAssignable allowed it.
    if (auto* member = dynamic_cast<MemberExpr*>(target.get()); member && target->type->kind != TypeKind::Variant) {
      const TypeInfo* objectType = member->object->type;
      if (objectType->kind == TypeKind::Class) {
        const ClassInfo::Member* m = objectType->classInfo->findMember(member->name);
        if (m && (m->kind != ClassInfo::Member::Kind::Property || !m->setter))
          error(target->pos, QStringLiteral("Left side cannot be assigned to"));
      }
    }
    ExprPtr value = convert(parseExpression(), target->type);
    // `s := s + t` on a simple string variable becomes an AppendStmt that keeps only the right
    // operand. `s := t + s` stays an ordinary assignment, because the left operand must be the
    // same variable.
    if (target->type->kind == TypeKind::String && dynamic_cast<VarExpr*>(target.get())) {
      if (auto* add = dynamic_cast<BinaryExpr*>(value.get()); add && add->op == BinaryOp::Add &&
                                                              sameVariable(add->left.get(), target.get()) &&
                                                              add->right->type->isTextual()) {
        return std::make_unique<AppendStmt>(pos, std::move(target), std::move(add->right));
      }
    }
    return makeAssignment(pos, std::move(target), std::move(value));
  }
  // Any non-call bare expression, such as `x;` or `1 + 2;`, is rejected here.
  if (!isCall(target.get())) {
    if (auto* member = dynamic_cast<const MemberExpr*>(target.get()); !member)
      error(target->pos, QStringLiteral("Statement expected but expression found"));
  }
  return std::make_unique<ExprStmt>(pos, std::move(target));
}

// intrinsic statements:
//   (WRITE | WRITELN) ['(' writeItem {',' writeItem} ')']   writeItem -> expression [':' expression [':' expression]]
//   (INC | DEC) '(' designator [',' expression] ')'
//   SETLENGTH '(' designator ',' expression {',' expression} ')'
//   EXIT ['(' expression ')'] | BREAK | CONTINUE
//   STR '(' writeItem ',' designator ')'
StmtPtr Parser::parseIntrinsicStatement(int intrinsic, const Token& name) {
  const SourcePos pos = name.pos;
  switch (intrinsic) {
    case Str: {
      // Str builds a WriteStmt without a newline, with exactly one formatted item and a target
      // designator.
      auto s = std::make_unique<WriteStmt>(pos, false);
      expect(TokenKind::LParen);
      WriteStmt::Item item;
      item.value = parseExpression();
      // Only numeric, Variant or Boolean values can be formatted by Str.
      if (!item.value->type->isNumeric() && item.value->type->kind != TypeKind::Variant &&
          item.value->type->kind != TypeKind::Boolean)
        error(item.value->pos, QStringLiteral("Number expected"));
      parseWriteFormat(item);
      s->items.push_back(std::move(item));
      expect(TokenKind::Comma);
      s->target = parseDesignator();
      // The target must be assignable and of a textual type.
      if (!s->target->isAssignable() || !s->target->type->isTextual())
        error(s->target->pos, QStringLiteral("String variable required"));
      expect(TokenKind::RParen);
      return s;
    }
    case Write:
    case WriteLn: {
      auto s = std::make_unique<WriteStmt>(pos, intrinsic == WriteLn);
      // `WriteLn;` and `WriteLn()` both give a statement with no items.
      if (accept(TokenKind::LParen) && !accept(TokenKind::RParen)) {
        do {
          WriteStmt::Item item;
          item.value = parseExpression();
          const TypeInfo* t = item.value->type;
          // Void values, records, arrays, sets and class instances cannot be written.
          if (t->kind == TypeKind::Void || t->kind == TypeKind::Record || t->isArray() || t->kind == TypeKind::Set ||
              t->kind == TypeKind::Class)
            error(item.value->pos, QStringLiteral("Can't write variables of this type"));
          parseWriteFormat(item);
          s->items.push_back(std::move(item));
        } while (accept(TokenKind::Comma));
        expect(TokenKind::RParen);
      }
      return s;
    }
    case Inc:
    case Dec: {
      expect(TokenKind::LParen);
      ExprPtr target = parseDesignator();
      if (!target->isAssignable()) error(target->pos, QStringLiteral("Variable required"));
      if (!target->type->isOrdinal() && target->type->kind != TypeKind::Variant)
        error(target->pos, QStringLiteral("Ordinal type expected"));
      ExprPtr amount;
      // The optional step is converted to int64; when it is omitted, amount stays null.
      if (accept(TokenKind::Comma)) amount = convert(parseExpression(), registry_.int64Type());
      expect(TokenKind::RParen);
      return std::make_unique<IncDecStmt>(pos, std::move(target), std::move(amount), intrinsic == Inc);
    }
    case SetLength: {
      expect(TokenKind::LParen);
      ExprPtr target = parseDesignator();
      // SetLength needs an addressable target, not merely an assignable one.
      if (!target->isAddressable()) error(target->pos, QStringLiteral("Variable required"));
      const TypeInfo* t = target->type;
      if (t->kind != TypeKind::DynArray && t->kind != TypeKind::String)
        error(target->pos, QStringLiteral("Dynamic array or string expected"));
      auto s = std::make_unique<SetLengthStmt>(pos, std::move(target));
      int dims = 0;
      // Each extra length goes one level deeper into the element type. For `array of array of
      // Integer`, two lengths are accepted and a third fails because the inner element is Integer;
      // a string accepts only one.
      while (accept(TokenKind::Comma)) {
        if (dims > 0 && (t->kind != TypeKind::DynArray || t->element->kind != TypeKind::DynArray))
          error(peek().pos, QStringLiteral("Too many dimensions"));
        if (dims > 0) t = t->element;
        s->lengths.push_back(convert(parseExpression(), registry_.int64Type()));
        ++dims;
      }
      // At least one length is required; `SetLength(a)` fails here.
      if (s->lengths.empty()) unexpected(QStringLiteral("','"));
      expect(TokenKind::RParen);
      return s;
    }
    case Exit: {
      // The innermost routine being compiled, or null at program level.
      Routine* routine = routines_.empty() ? nullptr : routines_.back();
      if (accept(TokenKind::LParen)) {
        if (!routine || !routine->signature.isFunction)
          error(pos, QStringLiteral("Exit with a value is only allowed in functions"));
        // `Exit(v)` assigns v to the routine's result and then exits; a bare Exit becomes a plain
        // FlowStmt.
        ExprPtr result = resultVariable(routine, pos);
        ExprPtr value = convert(parseExpression(), result->type);
        expect(TokenKind::RParen);
        return std::make_unique<ExitStmt>(pos, std::move(result), std::move(value));
      }
      return std::make_unique<FlowStmt>(pos, Flow::Exit);
    }
    case Break:
    case Continue:
      // A loopDepth_ of zero means the statement is not inside any loop body being parsed.
      if (loopDepth_ == 0) error(pos, QStringLiteral("%1 is only allowed inside a loop").arg(name.text));
      return std::make_unique<FlowStmt>(pos, intrinsic == Break ? Flow::Break : Flow::Continue);
    default: error(pos, QStringLiteral("Statement expected"));
  }
}

}  // namespace vd::script
