/*
 * Turns designators (names, parenthesized expressions and string casts, each followed by any run
 * of member selections and indexes) into typed expression nodes. parseDesignator picks the
 * starting node. parseIdentifier resolves a name through the scope stack from innermost outward,
 * treating with-scopes as implicit objects, then through host lookup. A name that is still unknown
 * becomes a pending call recorded in pending_ for later binding. parsePostfix then applies '.' and
 * '[' by base type and checks each node's depth against MaxExpressionDepth. Arguments are matched
 * to a Signature by parseArguments, while Variant members and pending calls take untyped
 * arguments.
 */
#include "scripting/engine/Parser.h"

#include "scripting/engine/ClassInfo.h"
#include "scripting/engine/Convert.h"
#include "scripting/engine/HostRegistry.h"
#include "scripting/engine/ScriptError.h"

namespace vd::script {

// designator -> (ident | '(' expression ')') {postfix}
ExprPtr Parser::parseDesignator() {
  // The parenthesized form reparses a full expression, so '(a + b).x' or '(arr)[1]' accepts
  // postfixes just as a name does.
  if (at(TokenKind::LParen)) {
    advance();
    ExprPtr e = parseExpression();
    expect(TokenKind::RParen);
    return parsePostfix(std::move(e));
  }
  if (at(TokenKind::String)) {
    // string(x): a cast to string
    const Token& name = advance();
    // parseCast expects '(' next, so the string keyword is accepted here only as a cast.
    return parsePostfix(parseCast(registry_.stringType(), name));
  }
  const Token& name = expectIdentifier();
  return parsePostfix(parseIdentifier(name));
}

// A name: a field or member opened by with, a declaration of the script, an
// intrinsic or host entry, or a routine declared further down.
ExprPtr Parser::parseIdentifier(const Token& name) {
  // Lookup is case-insensitive through the lowercased key, while name.text keeps the original
  // spelling for messages and for class member lookup.
  const QString key = name.text.toLower();
  const Symbol* symbol = nullptr;
  // The loop stops at the first ordinary scope that declares the key, and a with-scope is tried in
  // its place in the order, so a field of a with target hides an outer variable of the same name.
  for (auto it = scopes_.rbegin(); it != scopes_.rend() && !symbol; ++it) {
    const Scope& sc = **it;
    if (sc.kind == Scope::Kind::With) {
      // withMember returns null when the target has no such member, which lets the search continue
      // outward.
      if (ExprPtr e = withMember(sc, name)) return e;
    } else {
      symbol = sc.find(key);
    }
  }
  // lookupHost runs only after every scope misses, so script declarations shadow anything it
  // finds.
  if (!symbol) symbol = lookupHost(key);
  // A name that is still unknown is taken as a call of a routine declared further down rather than
  // reported here.
  if (!symbol) return parsePendingCall(name);
  const SourcePos pos = name.pos;
  switch (symbol->kind) {
    case Symbol::Kind::Const: return std::make_unique<ConstExpr>(pos, symbol->type, symbol->value);
    case Symbol::Kind::Var:
      // Parameters passed by reference become RefVarExpr, so reads and writes go through the
      // referenced storage; level and slot locate the frame and the variable within it.
      if (symbol->byReference) return std::make_unique<RefVarExpr>(pos, symbol->type, symbol->level, symbol->slot);
      return std::make_unique<VarExpr>(pos, symbol->type, symbol->level, symbol->slot);
    case Symbol::Kind::Type: {
      const TypeInfo* t = symbol->type;
      // A type name followed by '(' is a cast such as Integer(x); a class type followed by '.'
      // must name a constructor, as in TClass.Create(...).
      if (at(TokenKind::LParen)) return parseCast(t, name);
      if (t->kind == TypeKind::Class && at(TokenKind::Dot)) {
        advance();
        return parseClassMember(t->classInfo, expectIdentifier());
      }
      error(pos, QStringLiteral("Expression expected but type '%1' found").arg(name.text));
    }
    case Symbol::Kind::Routine: return parseRoutineCall(symbol->routine, name);
    case Symbol::Kind::HostFunction: {
      const Signature& sig = symbol->function->signature;
      auto call = std::make_unique<NativeCallExpr>(pos, sig.isFunction ? sig.resultType : registry_.voidType(),
                                                   symbol->function);
      // The call's type starts as the declared result, or void for a procedure, and the arguments
      // are checked against the host signature.
      call->args = parseArguments(sig, name);
      // Functions flagged resultLikeFirstArgument take their type from the first argument: a
      // textual one gives string, and a dynamic array gives that same array type instead of the
      // declared result.
      if (symbol->function->resultLikeFirstArgument && !call->args.empty()) {
        const TypeInfo* first = call->args.front()->type;
        if (first->isTextual())
          call->type = registry_.stringType();
        else if (first->kind == TypeKind::DynArray)
          call->type = first;
      }
      // Depth is one more than the deepest argument, so nested calls count toward
      // MaxExpressionDepth.
      for (const ExprPtr& a : call->args) call->depth = qMax(call->depth, a->depth + 1);
      // yields is set only when the type was not overridden above, that is, when it still equals
      // the signature's declared result.
      if (sig.isFunction && call->type == sig.resultType) call->yields = storedKind(sig.resultType);
      return call;
    }
    case Symbol::Kind::HostVariable: return std::make_unique<HostVarExpr>(pos, symbol->type, symbol->variable);
    case Symbol::Kind::Intrinsic: return parseIntrinsicFunction(symbol->intrinsic, name);
  }
  error(pos, QStringLiteral("Undeclared identifier: '%1'").arg(name.text));
}

// Resolves a bare name against one with-scope's target and returns null when the name is not a
// member of it.
ExprPtr Parser::withMember(const Scope& with, const Token& name) {
  const TypeInfo* t = with.withType;
  if (t->kind == TypeKind::Record) {
    const int index = t->fieldIndex(name.text.toLower());
    if (index < 0) return nullptr;
    ExprPtr base;
    // The with target is stored in slot withSlot of the frame at with.level; a by-reference target
    // is read through RefVarExpr, the same way a var parameter is.
    if (with.withByReference)
      base = std::make_unique<RefVarExpr>(name.pos, t, with.level, with.withSlot);
    else
      base = std::make_unique<VarExpr>(name.pos, t, with.level, with.withSlot);
    return std::make_unique<FieldExpr>(name.pos, t->fields[size_t(index)].type, std::move(base), index);
  }
  // A non-record target is handled as a class object; parseMember then reads any brackets or
  // parentheses that follow the name.
  if (!t->classInfo->findMember(name.text)) return nullptr;
  return parseMember(std::make_unique<VarExpr>(name.pos, t, with.level, with.withSlot), name);
}

// postfix -> '[' expression {',' expression} ']' | '.' ident
ExprPtr Parser::parsePostfix(ExprPtr base) {
  // Postfixes are applied left to right until a token that is neither '.' nor '[' appears; each
  // round wraps base, so a.b[1] becomes Index(Member(a, b), 1).
  for (;;) {
    if (at(TokenKind::Dot)) {
      advance();
      base = parseMember(std::move(base), expectIdentifier());
      continue;
    }
    if (at(TokenKind::Caret)) error(peek().pos, QStringLiteral("Pointers are not supported"));
    if (!at(TokenKind::LBracket)) return base;
    const SourcePos pos = peek().pos;
    const TypeInfo* t = base->type;
    // Indexing an object calls its default property: obj[i] is parsed as obj.Prop[i], and
    // parseArguments with brackets consumes the '['.
    if (t->kind == TypeKind::Class) {
      const ClassInfo::Member* m = t->classInfo->defaultProperty();
      if (!m) error(pos, QStringLiteral("Class '%1' has no default property").arg(t->classInfo->name()));
      registry_.resolve(m->signature);
      // A synthetic token named after the property gives parseArguments a name and position for
      // its 'Not enough actual parameters' error.
      Token name;
      name.text = m->signature.name;
      name.pos = pos;
      auto e = std::make_unique<MemberExpr>(pos, m->signature.resultType, std::move(base), m->signature.name);
      e->args = parseArguments(m->signature, name, true);
      e->depth = e->object->depth + 1;
      base = std::move(e);
      continue;
    }
    // A Variant base takes any number of untyped indexes in one node, whose result is again
    // Variant; for example, v[1, 2] is one DynamicIndexExpr with two indexes.
    if (t->kind == TypeKind::Variant) {
      advance();
      auto e = std::make_unique<DynamicIndexExpr>(pos, registry_.variantType(), std::move(base));
      do {
        e->indexes.push_back(parseExpression());
      } while (accept(TokenKind::Comma));
      expect(TokenKind::RBracket);
      e->depth = e->base->depth + 1;
      base = std::move(e);
      continue;
    }
    // Strings and chars can be indexed as text; any other non-array type is rejected before the
    // '[' is consumed.
    if (!t->isArray() && t->kind != TypeKind::String && t->kind != TypeKind::Char)
      error(pos, QStringLiteral("Array type required"));
    advance();
    // Each comma-separated index wraps base once, so a[i, j] equals a[i][j]; t is re-read each
    // round because the previous level's element type is now the base type.
    do {
      t = base->type;
      const SourcePos indexPos = peek().pos;
      ExprPtr index = parseExpression();
      if (t->isArray()) {
        // Arrays without an explicit index type are indexed by Integer.
        const TypeInfo* indexType = t->indexType ? t->indexType : registry_.integerType();
        if (!index->type->isOrdinal() && index->type->kind != TypeKind::Variant)
          error(indexPos, QStringLiteral("Ordinal index expected"));
        // Two integer kinds always pass even when compatible refuses them, for example an Int64
        // index into an Integer-indexed array.
        if (!compatible(indexType, index->type) &&
            !(indexType->kind == TypeKind::Integer && index->type->kind == TypeKind::Integer))
          incompatible(indexPos, index->type, indexType);
        // Only constant indexes into static arrays are bounds-checked here; for example, indexing
        // array[1..5] with 7 reports 'Index 7 out of bounds 1..5'.
        if (auto* c = dynamic_cast<ConstExpr*>(index.get()); c && t->kind == TypeKind::StaticArray) {
          const qint64 i = Convert::toOrdinal(c->value);
          if (i < t->low || i > t->high)
            error(indexPos, QStringLiteral("Index %1 out of bounds %2..%3").arg(i).arg(t->low).arg(t->high));
        }
        auto e = std::make_unique<IndexExpr>(pos, t->element, std::move(base), std::move(index));
        e->depth = qMax(e->base->depth, e->index->depth) + 1;
        base = std::move(e);
      } else if (t->isTextual()) {
        if (index->type->kind != TypeKind::Integer && index->type->kind != TypeKind::Variant)
          error(indexPos, QStringLiteral("Integer index expected"));
        auto e = std::make_unique<StringIndexExpr>(pos, registry_.charType(), std::move(base), std::move(index));
        e->depth = qMax(e->base->depth, e->index->depth) + 1;
        base = std::move(e);
      } else {
        error(indexPos, QStringLiteral("Array type required"));
      }
    } while (accept(TokenKind::Comma));
    expect(TokenKind::RBracket);
    // Depth is checked once per bracket group, after all of its indexes.
    if (base->depth > MaxExpressionDepth) error(pos, QStringLiteral("Expression too complex"));
  }
}

// member -> ident ['(' arguments ')' | '[' arguments ']']   of a record, an object or a Variant
ExprPtr Parser::parseMember(ExprPtr base, const Token& name) {
  const TypeInfo* t = base->type;
  const SourcePos pos = name.pos;
  if (t->kind == TypeKind::Record) {
    const int index = t->fieldIndex(name.text.toLower());
    if (index < 0) error(pos, QStringLiteral("Undeclared identifier: '%1'").arg(name.text));
    auto e = std::make_unique<FieldExpr>(pos, t->fields[size_t(index)].type, std::move(base), index);
    e->depth = e->base->depth + 1;
    return e;
  }
  if (t->kind == TypeKind::Class) {
    const ClassInfo::Member* m = t->classInfo->findMember(name.text);
    if (!m) error(pos, QStringLiteral("Undeclared identifier: '%1'").arg(name.text));
    registry_.resolve(m->signature);
    const Signature& sig = m->signature;
    auto e = std::make_unique<MemberExpr>(pos, sig.isFunction ? sig.resultType : registry_.voidType(), std::move(base),
                                          sig.name);
    // A property takes bracketed arguments only if it declares parameters. Methods take a
    // parenthesized list, which parseArguments lets the caller omit.
    if (m->kind == ClassInfo::Member::Kind::Property)
      e->args = sig.params.empty() ? std::vector<ExprPtr>() : parseArguments(sig, name, true);
    else
      e->args = parseArguments(sig, name);
    e->depth = e->object->depth + 1;
    // Depth covers the object and every argument.
    for (const ExprPtr& a : e->args) e->depth = qMax(e->depth, a->depth + 1);
    return e;
  }
  // Members of a Variant are taken by name, with no check: any name is accepted in its original
  // spelling, with optional untyped arguments in parentheses or brackets, and the result is
  // Variant.
  if (t->kind == TypeKind::Variant) {
    auto e = std::make_unique<MemberExpr>(pos, registry_.variantType(), std::move(base), name.text);
    if (accept(TokenKind::LParen))
      e->args = parseUntypedArguments(TokenKind::RParen);
    else if (accept(TokenKind::LBracket))
      e->args = parseUntypedArguments(TokenKind::RBracket);
    e->depth = e->object->depth + 1;
    return e;
  }
  error(pos, QStringLiteral("Record or object expected before '.%1'").arg(name.text));
}

// TClass.Create(arguments)
ExprPtr Parser::parseClassMember(const ClassInfo* cls, const Token& name) {
  const ClassInfo::Member* m = cls->findMember(name.text);
  if (!m) error(name.pos, QStringLiteral("Undeclared identifier: '%1'").arg(name.text));
  if (m->kind != ClassInfo::Member::Kind::Constructor)
    error(name.pos, QStringLiteral("'%1' is not a constructor of %2").arg(name.text, cls->name()));
  registry_.resolve(m->signature);
  auto e = std::make_unique<ConstructorExpr>(name.pos, cls->type(), cls, m);
  e->args = parseArguments(m->signature, name);
  return e;
}

ExprPtr Parser::parseRoutineCall(Routine* routine, const Token& name) {
  const Signature& sig = routine->signature;
  auto call = std::make_unique<CallExpr>(name.pos, sig.isFunction ? sig.resultType : registry_.voidType(), routine);
  call->args = parseArguments(sig, name);
  call->yields = storedKind(call->type);  // the result slot is stored to like a variable
  return call;
}

// A name not declared yet: a call of a routine declared further down.
ExprPtr Parser::parsePendingCall(const Token& name) {
  auto call = std::make_unique<CallExpr>(name.pos, registry_.variantType(), nullptr);
  // Without a signature the arguments are parsed untyped, so no parameter conversion or count
  // check happens here.
  if (accept(TokenKind::LParen)) call->args = parseUntypedArguments(TokenKind::RParen);
  pending_.push_back(Pending{name.text, name.pos, call.get()});
  return call;
}

// arguments -> '(' [argument {',' argument}] ')'   (or brackets for indexed properties)
std::vector<ExprPtr> Parser::parseArguments(const Signature& sig, const Token& name, bool brackets) {
  std::vector<ExprPtr> args;
  const TokenKind open = brackets ? TokenKind::LBracket : TokenKind::LParen;
  const TokenKind close = brackets ? TokenKind::RBracket : TokenKind::RParen;
  // An immediate close gives an empty list; otherwise argument i is matched to parameter i, and
  // surplus arguments are an error.
  if (accept(open) && !accept(close)) {
    for (;;) {
      const size_t i = args.size();
      if (i >= sig.params.size()) error(peek().pos, QStringLiteral("Too many actual parameters"));
      const Signature::Param& p = sig.params[i];
      ExprPtr arg = parseExpression();
      // A reference parameter needs an addressable argument of a matching type, and no conversion
      // is applied to it.
      if (p.byReference()) {
        if (!arg->isAddressable()) error(arg->pos, QStringLiteral("Variable required"));
        const TypeInfo* t = arg->type;
        // a var open array takes a static or dynamic array of the same element type
        const bool openArray = p.type->kind == TypeKind::OpenArray && t->isArray() &&
                               compatible(p.type->element, t->element) && compatible(t->element, p.type->element);
        // Accepted when the parameter is Variant, the types are identical, an open array has
        // mutually compatible element types, or the kinds match and are compatible; for example,
        // an array of Integer can go to a var open array of Integer.
        const bool ok = p.type->kind == TypeKind::Variant || t == p.type || openArray ||
                        (t->kind == p.type->kind && compatible(p.type, t));
        if (!ok) incompatible(arg->pos, t, p.type);
      } else {
        // Value parameters pass through convert to the parameter's type.
        arg = convert(std::move(arg), p.type);
      }
      args.push_back(std::move(arg));
      if (accept(TokenKind::Comma)) continue;
      expect(close);
      break;
    }
  }
  // The count is checked after the list so trailing optional parameters can be left out; the error
  // points at the callee's name.
  if (int(args.size()) < sig.minArgs()) error(name.pos, QStringLiteral("Not enough actual parameters"));
  return args;
}

// Expects the opening token to be consumed already; an immediate close gives an empty list.
std::vector<ExprPtr> Parser::parseUntypedArguments(TokenKind close) {
  std::vector<ExprPtr> args;
  if (accept(close)) return args;
  do {
    args.push_back(parseExpression());
  } while (accept(TokenKind::Comma));
  expect(close);
  return args;
}

ExprPtr Parser::resultVariable(Routine* routine, SourcePos pos) {
  return std::make_unique<VarExpr>(pos, routine->signature.resultType, routine->level, routine->resultSlot);
}

// Type(expression)
ExprPtr Parser::parseCast(const TypeInfo* type, const Token& name) {
  expect(TokenKind::LParen);
  ExprPtr operand = parseExpression();
  expect(TokenKind::RParen);
  const TypeInfo* from = operand->type;
  // Any cast to or from Variant, and any compatible pair, is accepted; the switch allows the
  // remaining cases by target kind.
  bool ok = from->kind == TypeKind::Variant || type->kind == TypeKind::Variant || compatible(type, from);
  if (!ok) {
    switch (type->kind) {
      case TypeKind::Integer:
      case TypeKind::Enum:
      case TypeKind::Char:
      case TypeKind::Boolean:
        // Ordinal targets accept any ordinal source, and Integer also accepts an object, as in
        // Integer(obj).
        ok = from->isOrdinal() || (type->kind == TypeKind::Integer && from->kind == TypeKind::Class);
        break;
      case TypeKind::String: ok = from->isTextual(); break;
      case TypeKind::Double: ok = from->isNumeric(); break;
      // Class targets accept any object or nil with no hierarchy check; the final false argument
      // below distinguishes this cast from 'as', which passes true.
      case TypeKind::Class: ok = from->kind == TypeKind::Class || from->kind == TypeKind::Nil; break;
      default: break;
    }
  }
  if (!ok)
    error(name.pos,
          QStringLiteral("Invalid type cast from \"%1\" to \"%2\"").arg(from->displayName(), type->displayName()));
  auto e = std::make_unique<CastExpr>(name.pos, type, std::move(operand), false);
  e->depth = e->operand->depth + 1;
  return fold(std::move(e));
}

// Ord, Succ, Pred, Abs, Sqr '(' expression ')';  Low, High '(' (type | expression) ')';  Length '(' expression ')'
ExprPtr Parser::parseIntrinsicFunction(int intrinsic, const Token& name) {
  const SourcePos pos = name.pos;
  switch (intrinsic) {
    case Low:
    case High: {
      expect(TokenKind::LParen);
      const TypeInfo* t = nullptr;
      ExprPtr operand;
      // Low(T) and High(T) read a type only when the identifier is directly followed by ')' and
      // lookup finds a type; otherwise the argument is parsed as an expression.
      if (at(TokenKind::Identifier) && peek(1).kind == TokenKind::RParen) {
        const Symbol* s = lookup(peek().text);
        if (s && s->kind == Symbol::Kind::Type) {
          advance();
          t = s->type;
        }
      }
      if (!t) {
        operand = parseExpression();
        t = operand->type;
      }
      expect(TokenKind::RParen);
      // Ordinal types and static arrays have fixed bounds, so the result is a constant; for
      // example, High of array[1..10] gives 10, typed by the array's index type.
      if (t->isOrdinal() || t->kind == TypeKind::StaticArray) {
        const qint64 bound = intrinsic == Low ? t->low : t->high;
        const TypeInfo* resultType =
            t->kind == TypeKind::StaticArray ? (t->indexType ? t->indexType : registry_.integerType()) : t;
        if (t->kind == TypeKind::Integer && t->intSize != IntSize::S64) resultType = t;
        return std::make_unique<ConstExpr>(pos, resultType, Convert::fromOrdinal(resultType, bound));
      }
      // Otherwise the bound is computed from an operand of array, string or Variant type; a type
      // name without fixed bounds is rejected.
      if (!operand || !(t->isArray() || t->kind == TypeKind::String || t->kind == TypeKind::Variant))
        error(pos, QStringLiteral("Ordinal type, array or string expected"));
      return std::make_unique<BuiltinExpr>(pos, registry_.integerType(),
                                           intrinsic == Low ? BuiltinExpr::Kind::Low : BuiltinExpr::Kind::High,
                                           std::move(operand));
    }
    case Length: {
      expect(TokenKind::LParen);
      ExprPtr operand = parseExpression();
      expect(TokenKind::RParen);
      const TypeInfo* t = operand->type;
      // The length of a static array is known now and becomes a constant.
      if (t->kind == TypeKind::StaticArray)
        return std::make_unique<ConstExpr>(pos, registry_.integerType(), Value::fromInt(t->length()));
      if (!t->isArray() && !t->isTextual() && t->kind != TypeKind::Variant)
        error(operand->pos, QStringLiteral("Array or string expected"));
      return fold(
          std::make_unique<BuiltinExpr>(pos, registry_.integerType(), BuiltinExpr::Kind::Length, std::move(operand)));
    }
    case Ord:
    case Succ:
    case Pred:
    case Abs:
    case Sqr: {
      expect(TokenKind::LParen);
      ExprPtr operand = parseExpression();
      expect(TokenKind::RParen);
      const TypeInfo* t = operand->type;
      // Variant operands pass both the ordinal and the numeric check.
      const bool ordinal = t->isOrdinal() || t->kind == TypeKind::Variant;
      const bool numeric = t->isNumeric() || t->kind == TypeKind::Variant;
      // Ord keeps the initial kind and returns Int64; Succ, Pred, Abs and Sqr keep the operand's
      // type.
      BuiltinExpr::Kind kind = BuiltinExpr::Kind::Ord;
      const TypeInfo* resultType = t;
      switch (intrinsic) {
        case Ord:
          if (!ordinal) error(operand->pos, QStringLiteral("Ordinal expression expected"));
          resultType = registry_.int64Type();
          break;
        case Succ:
        case Pred:
          if (!ordinal) error(operand->pos, QStringLiteral("Ordinal expression expected"));
          kind = intrinsic == Succ ? BuiltinExpr::Kind::Succ : BuiltinExpr::Kind::Pred;
          break;
        default:
          if (!numeric) error(operand->pos, QStringLiteral("Numeric expression expected"));
          kind = intrinsic == Abs ? BuiltinExpr::Kind::Abs : BuiltinExpr::Kind::Sqr;
          break;
      }
      auto e = std::make_unique<BuiltinExpr>(pos, resultType, kind, std::move(operand));
      e->depth = e->operand->depth + 1;
      return fold(std::move(e));
    }
    // Any other intrinsic is rejected in expression position.
    default: error(pos, QStringLiteral("'%1' cannot be used in an expression").arg(name.text));
  }
}

}  // namespace vd::script
