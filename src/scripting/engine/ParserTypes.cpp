/*
 * Parses type declarations into TypeInfo objects made by newType. It also provides the type
 * compatibility, conversion and constant evaluation that the rest of the parser relies on.
 * parseType dispatches on the leading token: it reuses named types and builds enums, sets, arrays
 * and records, and anything unrecognised is handed to ordinalRange as a subrange. compatible
 * decides whether one type can be stored in another, and convert applies that check to an
 * expression, turning bracket lists into array constructors and retyping constants. fold and
 * constant evaluate constant expressions through folder_ for array bounds, case labels and typed
 * constants.
 */
#include "scripting/engine/Parser.h"

#include "scripting/engine/ClassInfo.h"
#include "scripting/engine/Convert.h"
#include "scripting/engine/HostRegistry.h"
#include "scripting/engine/ScriptError.h"
#include "scripting/engine/ScriptException.h"
#include "scripting/engine/SetData.h"
#include "scripting/engine/ValueList.h"

namespace vd::script {

namespace {

// The largest element count allowed in one static array dimension, which is 16,777,216.
constexpr qint64 MaxStaticArrayLength = 16 * 1024 * 1024;

// Two enums are the same when their name lists are equal, so a subrange of an enum, which copies
// enumNames, matches its base type.
bool sameEnum(const TypeInfo* a, const TypeInfo* b) {
  return a->kind == TypeKind::Enum && b->kind == TypeKind::Enum && a->enumNames == b->enumNames;
}

}  // namespace

// typeName -> ident | STRING
const TypeInfo* Parser::parseTypeName() {
  // The STRING keyword itself names the built-in string type.
  if (accept(TokenKind::String)) return registry_.stringType();
  const Token& name = expectIdentifier();
  const Symbol* s = lookup(name.text);
  if (!s || s->kind != Symbol::Kind::Type) error(name.pos, QStringLiteral("Unknown type '%1'").arg(name.text));
  return s->type;
}

// type -> typeName | '(' ident {',' ident} ')' | constant '..' constant
//       | ARRAY ... | RECORD ... | SET OF type | STRING ['[' constant ']'] | PACKED type
const TypeInfo* Parser::parseType(const QString& name) {
  Nesting nesting(*this);
  const SourcePos pos = peek().pos;
  switch (peek().kind) {
    // PACKED has no effect; the type after it is parsed as if it stood alone.
    case TokenKind::Packed: advance(); return parseType(name);
    case TokenKind::String:
      advance();
      // A bracketed length is evaluated as a constant and then discarded, so every string type is
      // the same registry type.
      if (accept(TokenKind::LBracket)) {
        constant(parseExpression());
        expect(TokenKind::RBracket);
      }
      return registry_.stringType();
    case TokenKind::Array: return parseArrayType(name);
    case TokenKind::Record: return parseRecordType(name);
    case TokenKind::Set: {
      advance();
      expect(TokenKind::Of);
      const SourcePos elementPos = peek().pos;
      const TypeInfo* element = parseType();
      if (!element->isOrdinal()) error(elementPos, QStringLiteral("Ordinal type expected"));
      // Char sets are exempt; other element types must have bounds within 0..Capacity-1.
      if (element->kind != TypeKind::Char && (element->low < 0 || element->high >= SetData::Capacity))
        error(elementPos, QStringLiteral("Set elements must lie in 0..255"));
      TypeInfo* t = newType(TypeKind::Set, name);
      t->element = element;
      return t;
    }
    case TokenKind::LParen: {
      advance();
      TypeInfo* t = newType(TypeKind::Enum, name);
      std::vector<Token> names;
      do {
        names.push_back(expectIdentifier());
      } while (accept(TokenKind::Comma));
      expect(TokenKind::RParen);
      // Each name becomes a constant of the new type whose value is its position, so `(Red, Green,
      // Blue)` gives 0, 1 and 2, with low 0 and high 2.
      for (const Token& n : names) t->enumNames << n.text;
      t->low = 0;
      t->high = qint64(names.size()) - 1;
      for (size_t i = 0; i < names.size(); ++i) {
        Symbol s;
        s.kind = Symbol::Kind::Const;
        s.type = t;
        s.value = Value::fromInt(qint64(i));
        declare(names[i], std::move(s));
      }
      return t;
    }
    case TokenKind::Class:
    case TokenKind::Object: error(pos, QStringLiteral("Classes cannot be declared in scripts"));
    case TokenKind::Caret: error(pos, QStringLiteral("Pointer types are not supported"));
    case TokenKind::Procedure:
    case TokenKind::Function: error(pos, QStringLiteral("Procedural types are not supported"));
    case TokenKind::Identifier:
      // An identifier followed by '..' starts a subrange rather than naming a type. An unknown
      // identifier also falls through to ordinalRange, which reports "Type expected" if it is not
      // an ordinal constant.
      if (peek(1).kind != TokenKind::DotDot) {
        const Symbol* s = lookup(peek().text);
        if (s && s->kind == Symbol::Kind::Type) {
          advance();
          return s->type;
        }
      }
      break;
    default: break;
  }
  return ordinalRange(pos, name);
}

// subrange -> constant '..' constant  (a new ordinal type with those bounds)
const TypeInfo* Parser::ordinalRange(SourcePos pos, const QString& name) {
  // The low bound is folded first so that its type fixes the base kind; the high bound is then
  // converted to that base type.
  ExprPtr lowExpr = fold(parseSimpleExpression());
  const TypeInfo* base = lowExpr->type;
  if (!base->isOrdinal()) error(pos, QStringLiteral("Type expected"));
  const Value low = constant(std::move(lowExpr));
  expect(TokenKind::DotDot);
  const Value high = constant(parseSimpleExpression(), base);
  // The new type keeps the base kind and enum names and is widened to a 64-bit integer size;
  // `1..10` gives an Integer type with low 1 and high 10.
  TypeInfo* t = newType(base->kind, name);
  t->low = Convert::toOrdinal(low);
  t->high = Convert::toOrdinal(high);
  t->enumNames = base->enumNames;
  t->intSize = IntSize::S64;
  if (t->low > t->high) error(pos, QStringLiteral("High range limit < low range limit"));
  return t;
}

// arrayType -> ARRAY ['[' indexRange {',' indexRange} ']'] OF type
// indexRange -> ordinalTypeName | constant '..' constant
const TypeInfo* Parser::parseArrayType(const QString& name) {
  advance();
  std::vector<const TypeInfo*> ranges;
  if (accept(TokenKind::LBracket)) {
    do {
      const SourcePos pos = peek().pos;
      const TypeInfo* range = nullptr;
      // An index is either a named ordinal type, such as `array[Boolean]`, or a subrange, such as
      // `array[1..5]`.
      if (at(TokenKind::Identifier) && peek(1).kind != TokenKind::DotDot) {
        const Symbol* s = lookup(peek().text);
        if (s && s->kind == Symbol::Kind::Type) {
          advance();
          range = s->type;
          if (!range->isOrdinal()) error(pos, QStringLiteral("Ordinal type expected"));
        }
      }
      if (!range) range = ordinalRange(pos);
      // For example, 0..16777215 is exactly the maximum and is allowed, while 0..16777216 is too
      // large.
      if (range->high - range->low + 1 > MaxStaticArrayLength) error(pos, QStringLiteral("Array too large"));
      ranges.push_back(range);
    } while (accept(TokenKind::Comma));
    expect(TokenKind::RBracket);
  }
  expect(TokenKind::Of);
  if (at(TokenKind::Const)) error(peek().pos, QStringLiteral("'array of const' is only allowed for parameters"));
  const TypeInfo* element = parseType();
  if (ranges.empty()) {
    TypeInfo* t = newType(TypeKind::DynArray, name);
    t->element = element;
    return t;
  }
  // Several ranges build nested arrays from the last range to the first, so `array[1..2, 1..3] of
  // T` becomes array[1..2] of array[1..3] of T. Only the outermost array gets the name.
  for (size_t i = ranges.size(); i-- > 0;) {
    TypeInfo* t = newType(TypeKind::StaticArray, i == 0 ? name : QString());
    t->element = element;
    t->indexType = ranges[i];
    t->low = ranges[i]->low;
    t->high = ranges[i]->high;
    element = t;
  }
  return element;
}

// recordType -> RECORD { ident {',' ident} ':' type [';'] } END
const TypeInfo* Parser::parseRecordType(const QString& name) {
  advance();
  TypeInfo* t = newType(TypeKind::Record, name);
  while (!accept(TokenKind::End)) {
    if (at(TokenKind::Case)) error(peek().pos, QStringLiteral("Variant records are not supported"));
    std::vector<Token> names;
    names.push_back(expectIdentifier());
    while (accept(TokenKind::Comma)) names.push_back(expectIdentifier());
    expect(TokenKind::Colon);
    const TypeInfo* fieldType = parseType();
    for (const Token& n : names) {
      // Duplicate fields are checked case-insensitively, both across groups and within a single
      // `a, a: T` group.
      if (t->fieldIndex(n.text.toLower()) >= 0) error(n.pos, QStringLiteral("Duplicate field '%1'").arg(n.text));
      t->addField(n.text, fieldType);
    }
    // The semicolon after a field group may be left out only before END.
    if (!accept(TokenKind::Semicolon) && !at(TokenKind::End)) unexpected(QStringLiteral("';'"));
  }
  return t;
}

// Creates an anonymous set type over the given element type.
const TypeInfo* Parser::setTypeOf(const TypeInfo* element) {
  TypeInfo* t = newType(TypeKind::Set);
  t->element = element;
  return t;
}

// Whether a value of type from can be stored in a variable of type to.
bool Parser::compatible(const TypeInfo* to, const TypeInfo* from) const {
  if (to == from) return true;
  if (to->kind == TypeKind::Void || from->kind == TypeKind::Void) return false;
  // A Variant on either side is accepted here, once Void has already been ruled out.
  if (to->kind == TypeKind::Variant || from->kind == TypeKind::Variant) return true;
  switch (to->kind) {
    case TypeKind::Integer: return from->kind == TypeKind::Integer;
    // Integer widens to Double, but Double does not narrow to Integer.
    case TypeKind::Double: return from->kind == TypeKind::Integer || from->kind == TypeKind::Double;
    case TypeKind::String: return from->isTextual();
    case TypeKind::Char: return from->kind == TypeKind::Char;
    case TypeKind::Boolean: return from->kind == TypeKind::Boolean;
    case TypeKind::Enum: return sameEnum(to, from);
    case TypeKind::Set:
      if (from->kind != TypeKind::Set) return false;
      // A set without an element type, as an empty set may have, is compatible with any set.
      if (!from->element || !to->element) return true;
      return from->element->kind == to->element->kind &&
             (from->element->kind != TypeKind::Enum || sameEnum(from->element, to->element));
    case TypeKind::StaticArray:
      // Static arrays need the same length and element types compatible in both directions.
      return from->kind == TypeKind::StaticArray && from->length() == to->length() &&
             compatible(to->element, from->element) && compatible(from->element, to->element);
    case TypeKind::DynArray:
      if (from->kind == TypeKind::Nil) return true;
      return (from->kind == TypeKind::DynArray || from->kind == TypeKind::OpenArray) &&
             compatible(to->element, from->element) && compatible(from->element, to->element);
    // An open array accepts any array whose elements can be stored in its element type.
    case TypeKind::OpenArray: return from->isArray() && compatible(to->element, from->element);
    // Distinct record types are never compatible; only an identical type passed the first check.
    case TypeKind::Record: return false;
    case TypeKind::Class:
      if (from->kind == TypeKind::Nil) return true;
      // A class instance is accepted when its class inherits from the target class; nil is also
      // accepted.
      return from->kind == TypeKind::Class && from->classInfo->inheritsFrom(to->classInfo);
    default: return false;
  }
}

void Parser::incompatible(SourcePos pos, const TypeInfo* got, const TypeInfo* expected) const {
  error(pos, QStringLiteral("Incompatible types: got \"%1\" expected \"%2\"")
                 .arg(got->kind == TypeKind::Void ? QStringLiteral("untyped") : got->displayName(),
                      expected->displayName()));
}

// Checks that expr can be used where a value of type to is expected; turns
// bracket lists into array constructors and converts constants.
ExprPtr Parser::convert(ExprPtr expr, const TypeInfo* to) {
  if (expr->type == to) return expr;
  // A bracket list assigned to a dynamic or open array becomes an ArrayConstructorExpr, with each
  // element converted to the element type. A static array target is rejected, and so are ranges
  // such as `[1..3]`.
  if (auto* set = dynamic_cast<SetConstructorExpr*>(expr.get()); set && to->isArray()) {
    const TypeInfo* arrayType = to;
    if (to->kind == TypeKind::StaticArray) incompatible(expr->pos, expr->type, to);
    auto array = std::make_unique<ArrayConstructorExpr>(expr->pos, arrayType);
    for (SetConstructorExpr::Element& e : set->elements) {
      if (e.high) error(e.high->pos, QStringLiteral("Ranges are not allowed in an array constructor"));
      array->elements.push_back(convert(std::move(e.low), to->element));
    }
    return array;
  }
  // An expression typed as an array constructor can only go to the array targets handled above;
  // any other target is rejected.
  if (expr->type == arrayConstructor_) incompatible(expr->pos, expr->type, to);
  // Other set constructors are folded, so that constant sets become ConstExpr before the
  // compatibility check.
  if (dynamic_cast<SetConstructorExpr*>(expr.get())) expr = fold(std::move(expr));
  if (!compatible(to, expr->type)) incompatible(expr->pos, expr->type, to);
  // Constants are coerced to the target type now, so a range error is reported at the constant's
  // position. Variant and open array targets keep the constant as it was.
  if (auto* c = dynamic_cast<ConstExpr*>(expr.get());
      c && to->kind != TypeKind::Variant && to->kind != TypeKind::OpenArray) {
    try {
      return std::make_unique<ConstExpr>(c->pos, to, Convert::coerce(to, c->value));
    } catch (const ScriptException& e) {
      error(c->pos, e.message());
    }
  }
  return expr;
}

ExprPtr Parser::fold(ExprPtr expr) {
  // Non-constant expressions come back unchanged, so callers that need a value must check for a
  // ConstExpr themselves.
  if (!expr->isConstant() || dynamic_cast<ConstExpr*>(expr.get())) return expr;
  try {
    Value v = expr->eval(folder_);
    return std::make_unique<ConstExpr>(expr->pos, expr->type, std::move(v));
  } catch (const ScriptException& e) {
    error(expr->pos, e.message());
  }
}

// Folds the expression, converts it to `to` when one is given (which also coerces it), and
// requires the result to be a ConstExpr.
Value Parser::constant(ExprPtr expr, const TypeInfo* to) {
  const SourcePos pos = expr->pos;
  expr = fold(std::move(expr));
  if (to) expr = convert(std::move(expr), to);
  auto* c = dynamic_cast<ConstExpr*>(expr.get());
  if (!c) error(pos, QStringLiteral("Constant expression expected"));
  return c->value;
}

// typedConstant -> '(' typedConstant {',' typedConstant} ')'            arrays
//                | '(' ident ':' typedConstant {';' ident ':' typedConstant} ')'   records
//                | constant
Value Parser::parseTypedConstant(const TypeInfo* type) {
  // A static array constant needs exactly length() comma-separated items; for array[0..2], that is
  // `(1, 2, 3)`.
  if (type->kind == TypeKind::StaticArray) {
    const SourcePos pos = expect(TokenKind::LParen).pos;
    Value array = type->defaultValue();
    ValueList* list = array.list();
    for (qint64 i = 0; i < type->length(); ++i) {
      if (i > 0) expect(TokenKind::Comma);
      list->items[size_t(i)] = parseTypedConstant(type->element);
    }
    // With too many items the error points at the extra comma; with too few it points at the
    // opening parenthesis.
    if (!at(TokenKind::RParen))
      error(at(TokenKind::Comma) ? peek().pos : pos,
            QStringLiteral("Expected %1 elements in the array constant").arg(type->length()));
    advance();
    return array;
  }
  if (type->kind == TypeKind::Record) {
    expect(TokenKind::LParen);
    Value record = type->defaultValue();
    // Record fields may be given in any order, and omitted fields keep their default values.
    while (!accept(TokenKind::RParen)) {
      const Token& field = expectIdentifier();
      const int index = type->fieldIndex(field.text.toLower());
      if (index < 0) error(field.pos, QStringLiteral("Undeclared identifier: '%1'").arg(field.text));
      expect(TokenKind::Colon);
      record.list()->items[size_t(index)] = parseTypedConstant(type->fields[size_t(index)].type);
      if (!accept(TokenKind::Semicolon) && !at(TokenKind::RParen)) unexpected(QStringLiteral("';'"));
    }
    return record;
  }
  if (type->kind == TypeKind::DynArray) {
    // [a, b, c]
    ExprPtr e = convert(parseExpression(), type);
    return e->eval(folder_);
  }
  // Any other type takes a plain constant expression converted to that type.
  return constant(parseExpression(), type);
}

}  // namespace vd::script
