/*
 * Parses expressions by precedence, with relations built from simple expressions, simple
 * expressions from terms and terms from factors; 'is' and 'as' are handled as type tests and
 * checked casts. binaryType gives each operator's result type and reports invalid operand pairs.
 * Runs of same-level operators are gathered into a Chain: extendChain folds the run while it stays
 * constant and otherwise records links. endChain then returns the lone operand, a single node from
 * makeBinary, or a ChainExpr. Each builder tracks depth and rejects trees deeper than
 * MaxExpressionDepth.
 */
#include "scripting/engine/Parser.h"

#include "scripting/engine/AstTyped.h"
#include "scripting/engine/ClassInfo.h"
#include "scripting/engine/HostRegistry.h"
#include "scripting/engine/ScriptError.h"
#include "scripting/engine/ScriptException.h"

namespace vd::script {

namespace {

// The table is indexed by the BinaryOp value, so its entries must stay in the enum's order.
const char* opSymbol(BinaryOp op) {
  static const char* const names[] = {"+",   "-",   "*", "/",  "div", "mod", "and", "or", "xor",
                                      "shl", "shr", "=", "<>", "<",   ">",   "<=",  ">=", "in"};
  return names[int(op)];
}

}  // namespace

// expression -> simpleExpression [('=' | '<>' | '<' | '>' | '<=' | '>=' | IN | IS) simpleExpression]
ExprPtr Parser::parseExpression() {
  Nesting nesting(*this);
  ExprPtr left = parseSimpleExpression();
  BinaryOp op;
  // Only one relational operator is consumed, so in 'a < b < c' the second '<' is left for the
  // caller.
  switch (peek().kind) {
    case TokenKind::Equal: op = BinaryOp::Equal; break;
    case TokenKind::NotEqual: op = BinaryOp::NotEqual; break;
    case TokenKind::Less: op = BinaryOp::Less; break;
    case TokenKind::Greater: op = BinaryOp::Greater; break;
    case TokenKind::LessEqual: op = BinaryOp::LessEqual; break;
    case TokenKind::GreaterEqual: op = BinaryOp::GreaterEqual; break;
    case TokenKind::In: op = BinaryOp::In; break;
    // 'is' takes a type name rather than an operand, so it returns a Boolean IsExpr directly.
    case TokenKind::Is: {
      const SourcePos pos = advance().pos;
      const TypeInfo* t = parseTypeName();
      if (t->kind != TypeKind::Class) error(pos, QStringLiteral("Class type expected after 'is'"));
      if (left->type->kind != TypeKind::Class && left->type->kind != TypeKind::Variant)
        error(left->pos, QStringLiteral("Object expected before 'is'"));
      auto e = std::make_unique<IsExpr>(pos, registry_.booleanType(), std::move(left), t->classInfo);
      e->depth = e->operand->depth + 1;
      return e;
    }
    default: return left;
  }
  const SourcePos pos = advance().pos;
  ExprPtr right = parseSimpleExpression();
  return makeBinary(op, std::move(left), std::move(right), pos);
}

// simpleExpression -> term {('+' | '-' | OR | XOR) term}
ExprPtr Parser::parseSimpleExpression() {
  // The first term starts the chain, and each additive operator extends it left to right.
  Chain chain(parseTerm());
  for (;;) {
    BinaryOp op;
    switch (peek().kind) {
      case TokenKind::Plus: op = BinaryOp::Add; break;
      case TokenKind::Minus: op = BinaryOp::Sub; break;
      case TokenKind::Or: op = BinaryOp::Or; break;
      case TokenKind::Xor: op = BinaryOp::Xor; break;
      default: return endChain(chain);
    }
    const SourcePos pos = advance().pos;
    extendChain(chain, op, parseTerm(), pos);
  }
}

// term -> factor {('*' | '/' | DIV | MOD | AND | SHL | SHR | AS) factor}
ExprPtr Parser::parseTerm() {
  Chain chain(parseFactor());
  for (;;) {
    BinaryOp op;
    switch (peek().kind) {
      case TokenKind::Star: op = BinaryOp::Mul; break;
      case TokenKind::Slash: op = BinaryOp::Divide; break;
      case TokenKind::Div: op = BinaryOp::IntDiv; break;
      case TokenKind::Mod: op = BinaryOp::Mod; break;
      case TokenKind::And: op = BinaryOp::And; break;
      case TokenKind::Shl: op = BinaryOp::Shl; break;
      case TokenKind::Shr: op = BinaryOp::Shr; break;
      // 'as' ends the pending chain first, so 'a * b as T' casts the product; the checked cast
      // then starts a new chain for any factors that follow.
      case TokenKind::As: {
        const SourcePos pos = advance().pos;
        const TypeInfo* t = parseTypeName();
        if (t->kind != TypeKind::Class) error(pos, QStringLiteral("Class type expected after 'as'"));
        ExprPtr left = endChain(chain);
        if (left->type->kind != TypeKind::Class && left->type->kind != TypeKind::Variant)
          error(left->pos, QStringLiteral("Object expected before 'as'"));
        auto e = std::make_unique<CastExpr>(pos, t, std::move(left), true);
        e->depth = e->operand->depth + 1;
        chain = Chain(std::move(e));
        continue;
      }
      default: return endChain(chain);
    }
    const SourcePos pos = advance().pos;
    extendChain(chain, op, parseFactor(), pos);
  }
}

// factor -> integer | real | string | NIL | '(' expression ')' {postfix} | NOT factor
//         | ('+' | '-') factor | '[' [setElement {',' setElement}] ']' | designator
ExprPtr Parser::parseFactor() {
  const Token& t = peek();
  const SourcePos pos = t.pos;
  switch (t.kind) {
    case TokenKind::IntegerLiteral: {
      advance();
      // Literals within the 32-bit range are typed Integer and others Int64; for example,
      // 3000000000 is Int64.
      const bool small = t.intValue >= -2147483648LL && t.intValue <= 2147483647LL;
      return std::make_unique<ConstExpr>(pos, small ? registry_.integerType() : registry_.int64Type(),
                                         Value::fromInt(t.intValue));
    }
    case TokenKind::RealLiteral:
      advance();
      return std::make_unique<ConstExpr>(pos, registry_.doubleType(), Value::fromDouble(t.realValue));
    case TokenKind::StringLiteral:
      advance();
      // A one-character literal becomes a Char constant; any other length is a string.
      if (t.text.size() == 1)
        return std::make_unique<ConstExpr>(pos, registry_.charType(), Value::fromChar(t.text.at(0).unicode()));
      return std::make_unique<ConstExpr>(pos, registry_.stringType(), Value::fromString(t.text));
    case TokenKind::Nil: advance(); return std::make_unique<ConstExpr>(pos, registry_.nilType(), Value::nilObject());
    case TokenKind::LParen: {
      advance();
      ExprPtr e = parseExpression();
      expect(TokenKind::RParen);
      return parsePostfix(std::move(e));
    }
    case TokenKind::Not: {
      advance();
      // Unary operators recurse through parseFactor and not parseExpression, so this guard also
      // covers runs such as '- - - x'.
      Nesting nesting(*this);
      return makeUnary(UnaryOp::Not, parseFactor(), pos);
    }
    case TokenKind::Minus: {
      advance();
      Nesting nesting(*this);
      return makeUnary(UnaryOp::Negate, parseFactor(), pos);
    }
    case TokenKind::Plus: {
      advance();
      Nesting nesting(*this);
      return makeUnary(UnaryOp::Plus, parseFactor(), pos);
    }
    case TokenKind::LBracket: return parseSetConstructor();
    case TokenKind::At: error(pos, QStringLiteral("Pointers are not supported"));
    case TokenKind::Identifier:
    case TokenKind::String: return parseDesignator();
    case TokenKind::Inherited: error(pos, QStringLiteral("'inherited' is not supported in scripts"));
    default: unexpected(QStringLiteral("expression"));
  }
}

// setConstructor -> '[' [expression ['..' expression] {',' expression ['..' expression]}] ']'
ExprPtr Parser::parseSetConstructor() {
  // The set starts with the shared empty-set type, which is replaced only if elements are present.
  const SourcePos pos = expect(TokenKind::LBracket).pos;
  auto set = std::make_unique<SetConstructorExpr>(pos, emptySet_);
  const TypeInfo* element = nullptr;
  bool ordinal = true;
  int depth = 1;
  if (!accept(TokenKind::RBracket)) {
    do {
      SetConstructorExpr::Element e;
      e.low = fold(parseExpression());
      if (accept(TokenKind::DotDot)) e.high = fold(parseExpression());
      // Both ends of each element are checked, and high may be null. The first ordinal end sets
      // the element type, and a Variant one is replaced by the next concrete type. A non-ordinal
      // end, or a kind that differs from the element's, makes this an array constructor; for
      // example, [1, 'a'] mixes Integer and Char.
      for (const Expr* x : {e.low.get(), e.high.get()}) {
        if (!x) continue;
        depth = qMax(depth, x->depth + 1);
        if (!x->type->isOrdinal() && x->type->kind != TypeKind::Variant)
          ordinal = false;
        else if (!element || element->kind == TypeKind::Variant)
          element = x->type;
        else if (x->type->kind != TypeKind::Variant && x->type->kind != element->kind)
          ordinal = false;
      }
      set->elements.push_back(std::move(e));
    } while (accept(TokenKind::Comma));
    expect(TokenKind::RBracket);
  }
  set->depth = depth;
  if (!set->elements.empty()) set->type = ordinal ? setTypeOf(element) : arrayConstructor_;
  // folded where it is used as a set: it may still become an array constructor
  return set;
}

ExprPtr Parser::makeUnary(UnaryOp op, ExprPtr operand, SourcePos pos) {
  const TypeInfo* t = operand->type;
  const TypeInfo* type = t;
  // 'not' applies to Boolean, Integer or Variant, and '-' and '+' apply to numeric or Variant;
  // both keep the operand's type.
  if (op == UnaryOp::Not) {
    if (t->kind != TypeKind::Boolean && t->kind != TypeKind::Integer && t->kind != TypeKind::Variant)
      error(pos, QStringLiteral("Operator 'not' not applicable to \"%1\"").arg(t->displayName()));
  } else if (!t->isNumeric() && t->kind != TypeKind::Variant) {
    error(pos, QStringLiteral("Operator '-' not applicable to \"%1\"").arg(t->displayName()));
  }
  auto e = std::make_unique<UnaryExpr>(pos, type, op, std::move(operand));
  e->depth = e->operand->depth + 1;
  if (e->depth > MaxExpressionDepth) error(pos, QStringLiteral("Expression too complex"));
  if (e->operand->isConstant()) return fold(std::move(e));
  return e;
}

void Parser::operatorError(BinaryOp op, const TypeInfo* a, const TypeInfo* b, SourcePos pos) const {
  error(pos, QStringLiteral("Operator not applicable to these operands: \"%1\" %2 \"%3\"")
                 .arg(a->kind == TypeKind::Void ? QStringLiteral("untyped") : a->displayName(),
                      QString::fromLatin1(opSymbol(op)),
                      b->kind == TypeKind::Void ? QStringLiteral("untyped") : b->displayName()));
}

// Returns the result type of op on a and b, and reports any unsupported pair; a Void operand,
// shown as 'untyped', always fails.
const TypeInfo* Parser::binaryType(BinaryOp op, const TypeInfo* a, const TypeInfo* b, SourcePos pos) {
  const bool variant = a->kind == TypeKind::Variant || b->kind == TypeKind::Variant;
  if (a->kind == TypeKind::Void || b->kind == TypeKind::Void) operatorError(op, a, b, pos);
  // The result is Int64 if either side is a 64-bit integer type other than the registry's Integer;
  // for example, Integer + Int64 gives Int64 and Integer + Integer gives Integer.
  auto integerType = [&]() {
    return (a->kind == TypeKind::Integer && a->intSize == IntSize::S64 && a != registry_.integerType()) ||
                   (b->kind == TypeKind::Integer && b->intSize == IntSize::S64 && b != registry_.integerType())
               ? registry_.int64Type()
               : registry_.integerType();
  };
  switch (op) {
    case BinaryOp::Add:
    case BinaryOp::Sub:
    case BinaryOp::Mul:
      if (a->kind == TypeKind::Integer && b->kind == TypeKind::Integer) return integerType();
      // Mixed numeric operands give Double, as in 1 + 2.5.
      if (a->isNumeric() && b->isNumeric()) return registry_.doubleType();
      if (op == BinaryOp::Add && a->isTextual() && b->isTextual()) return registry_.stringType();
      // On sets the result is a's type unless a has no element type, so [] + [1] takes the type of
      // [1].
      if (a->kind == TypeKind::Set && b->kind == TypeKind::Set) return a->element ? a : b;
      if (variant) return registry_.variantType();
      operatorError(op, a, b, pos);
    case BinaryOp::Divide:
      // '/' yields Double even for two integers, so 6 / 3 is Double.
      if ((a->isNumeric() || a->kind == TypeKind::Variant) && (b->isNumeric() || b->kind == TypeKind::Variant))
        return variant ? registry_.variantType() : registry_.doubleType();
      operatorError(op, a, b, pos);
    case BinaryOp::IntDiv:
    case BinaryOp::Mod:
    case BinaryOp::Shl:
    case BinaryOp::Shr:
      if ((a->kind == TypeKind::Integer || a->kind == TypeKind::Variant) &&
          (b->kind == TypeKind::Integer || b->kind == TypeKind::Variant))
        return variant ? registry_.variantType() : integerType();
      operatorError(op, a, b, pos);
    case BinaryOp::And:
    case BinaryOp::Or:
    case BinaryOp::Xor:
      if (a->kind == TypeKind::Boolean && b->kind == TypeKind::Boolean) return registry_.booleanType();
      if (a->kind == TypeKind::Integer && b->kind == TypeKind::Integer) return integerType();
      // Variant with Boolean gives Boolean, and Variant with anything other than a String gives
      // Variant.
      if (variant && (a->kind == TypeKind::Boolean || b->kind == TypeKind::Boolean)) return registry_.booleanType();
      if (variant && (a->kind != TypeKind::String && b->kind != TypeKind::String)) return registry_.variantType();
      operatorError(op, a, b, pos);
    case BinaryOp::In:
      if ((b->kind == TypeKind::Set || b->kind == TypeKind::Variant) &&
          (a->isOrdinal() || a->kind == TypeKind::Variant))
        return registry_.booleanType();
      operatorError(op, a, b, pos);
    default: break;
  }
  // comparisons
  bool ok = variant || (a->isNumeric() && b->isNumeric()) || (a->isTextual() && b->isTextual()) ||
            (a->kind == TypeKind::Boolean && b->kind == TypeKind::Boolean) ||
            (a->kind == TypeKind::Enum && b->kind == TypeKind::Enum && a->enumNames == b->enumNames);
  // '=' and '<>' also accept two references (objects, nil, dynamic arrays) or two sets; '<=' and
  // '>=' also accept two sets.
  if (!ok && (op == BinaryOp::Equal || op == BinaryOp::NotEqual)) {
    auto reference = [](const TypeInfo* t) {
      return t->kind == TypeKind::Class || t->kind == TypeKind::Nil || t->kind == TypeKind::DynArray;
    };
    ok = (reference(a) && reference(b)) || (a->kind == TypeKind::Set && b->kind == TypeKind::Set);
  }
  if (!ok && (op == BinaryOp::LessEqual || op == BinaryOp::GreaterEqual))
    ok = a->kind == TypeKind::Set && b->kind == TypeKind::Set;
  if (!ok) operatorError(op, a, b, pos);
  return registry_.booleanType();
}

ExprPtr Parser::makeBinary(BinaryOp op, ExprPtr left, ExprPtr right, SourcePos pos) {
  const TypeInfo* type = binaryType(op, left->type, right->type, pos);
  const int depth = qMax(left->depth, right->depth) + 1;
  if (depth > MaxExpressionDepth) error(pos, QStringLiteral("Expression too complex"));
  // A set constructor on the right of 'in' is folded first. If it becomes a constant set,
  // InConstSetExpr is built from that set's data, and a null setData is treated as the empty set.
  if (op == BinaryOp::In) {
    if (dynamic_cast<SetConstructorExpr*>(right.get())) right = fold(std::move(right));
    if (auto* c = dynamic_cast<ConstExpr*>(right.get()); c && c->value.kind() == ValueKind::Set) {
      static const SetData empty;
      auto e = std::make_unique<InConstSetExpr>(pos, type, std::move(left),
                                                c->value.setData() ? *c->value.setData() : empty);
      e->depth = depth;
      if (e->element->isConstant()) return fold(std::move(e));
      return e;
    }
  }
  // makeTypedBinary is tried only when an operand is non-constant; it returns null to fall back to
  // a plain BinaryExpr.
  const bool constant = left->isConstant() && right->isConstant();
  if (!constant) {
    if (ExprPtr typed = makeTypedBinary(op, left, right, type, pos)) {
      typed->depth = depth;
      return typed;
    }
  }
  auto e = std::make_unique<BinaryExpr>(pos, type, op, std::move(left), std::move(right));
  e->depth = depth;
  // This relies on the enum's order: every op from Equal onward is a comparison or 'in'.
  if (op >= BinaryOp::Equal) e->yields = ValueKind::Boolean;  // comparisons and "in"
  if (constant) {
    // folding a constant expression with a ConstExpr on both sides
    return fold(std::move(e));
  }
  return e;
}

// Adds "op operand" to a chain. While all of it is constant the chain stays
// one folded value, text appended in place: a constant prefix of any length
// ('a' + 'b' + ...) folds in linear time.
void Parser::extendChain(Chain& chain, BinaryOp op, ExprPtr operand, SourcePos pos) {
  const TypeInfo* type = binaryType(op, chain.type, operand->type, pos);
  chain.type = type;
  // Folding happens only while no link has been recorded: once a non-constant operand enters,
  // later constants are linked too, so "x + 'a' + 'b'" keeps two links.
  if (chain.links.empty() && chain.first->isConstant() && operand->isConstant()) {
    try {
      Value acc;
      if (auto* c = dynamic_cast<ConstExpr*>(chain.first.get()))
        acc = std::move(c->value);  // held by nothing else, so appending copies nothing
      else
        acc = chain.first->eval(folder_);
      ChainExpr::combine(folder_, op, acc, operand->eval(folder_), pos);
      chain.first = std::make_unique<ConstExpr>(pos, type, std::move(acc));
    } catch (const ScriptException& e) {
      error(pos, e.message());
    }
    return;
  }
  // chain.depth tracks the deepest operand, and endChain adds one level for the ChainExpr.
  chain.depth = qMax(chain.depth, operand->depth);
  chain.links.push_back(ChainExpr::Link{op, std::move(operand), pos});
}

ExprPtr Parser::endChain(Chain& chain) {
  // With no links the operand is returned unchanged; with one link an ordinary binary node is
  // built, so makeBinary's typed and constant handling still applies.
  if (chain.links.empty()) return std::move(chain.first);
  if (chain.links.size() == 1) {
    ChainExpr::Link& link = chain.links.front();
    return makeBinary(link.op, std::move(chain.first), std::move(link.operand), link.pos);
  }
  // placed at its last operator, where the outermost operation of a nested tree would be
  auto e = std::make_unique<ChainExpr>(chain.links.back().pos, chain.type, std::move(chain.first));
  e->links = std::move(chain.links);
  e->settleKind();
  e->depth = chain.depth + 1;
  if (e->depth > MaxExpressionDepth) error(e->pos, QStringLiteral("Expression too complex"));
  return e;
}

}  // namespace vd::script
