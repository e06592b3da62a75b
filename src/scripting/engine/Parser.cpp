/*
 * Turns the token stream into a Program while keeping three stacks in step: frames_ hands out
 * variable slots, scopes_ maps lower-cased names to symbols, and routines_ tracks the routine
 * bodies being compiled. Each routine body pushes a frame and a scope together and pops both at
 * its end, so level() (frame count minus one) gives the nesting depth of every declared symbol.
 * Calls to routines not yet declared are queued in pending_ and checked against the finished
 * top-level routines after the whole text is read, before unsatisfied forward declarations are
 * reported. Every error throws a compile ScriptError at once, so parsing stops at the first one.
 */
#include "scripting/engine/Parser.h"

#include "scripting/engine/HostRegistry.h"
#include "scripting/engine/Lexer.h"
#include "scripting/engine/ScriptError.h"

namespace vd::script {

namespace {

// The passing mode is chosen from the parameter: any by-reference parameter gets Reference
// whatever its type, so a var Integer parameter gets Reference and not Integer. Only value
// integers carry their size, narrowed to unsigned char, and every kind not listed falls to
// Converted.
ParamPass paramPass(const Signature::Param& p, int slot) {
  ParamPass pass;
  pass.slot = slot;
  if (p.byReference()) {
    pass.mode = ParamPass::Mode::Reference;
    return pass;
  }
  switch (p.type->kind) {
    case TypeKind::Integer:
      pass.mode = ParamPass::Mode::Integer;
      pass.intSize = static_cast<unsigned char>(p.type->intSize);
      break;
    case TypeKind::Enum: pass.mode = ParamPass::Mode::Ordinal; break;
    case TypeKind::Double: pass.mode = ParamPass::Mode::Real; break;
    case TypeKind::Boolean: pass.mode = ParamPass::Mode::Boolean; break;
    default: pass.mode = ParamPass::Mode::Converted; break;
  }
  return pass;
}

}  // namespace

// The counter goes up before the check, so with MaxNesting 256 the 257th nested level is the first
// to be rejected; the destructor brings the counter back down as each nested parse returns.
Parser::Nesting::Nesting(Parser& parser) : parser_(parser) {
  if (++parser_.nesting_ > MaxNesting)
    parser_.error(parser_.peek().pos, QStringLiteral("Statements or expressions nested too deeply"));
}

// Intrinsic names are stored lower-case, matching the lower-cased keys that lookupHost receives,
// so they match in any letter case.
Parser::Parser(HostRegistry& registry, const QString& source)
    : registry_(registry), source_(source), folder_(registry) {
  const std::pair<const char*, int> intrinsics[] = {
      {"write", Write}, {"writeln", WriteLn}, {"inc", Inc},           {"dec", Dec},       {"setlength", SetLength},
      {"exit", Exit},   {"break", Break},     {"continue", Continue}, {"ord", Ord},       {"succ", Succ},
      {"pred", Pred},   {"low", Low},         {"high", High},         {"length", Length}, {"abs", Abs},
      {"sqr", Sqr},     {"str", Str},
  };
  for (const auto& [name, id] : intrinsics) {
    Symbol s;
    s.kind = Symbol::Kind::Intrinsic;
    s.intrinsic = id;
    intrinsicSymbols_.insert(QString::fromLatin1(name), s);
  }
}

Parser::~Parser() = default;

// The Program must exist before newType, which stores each type in program_->types. The global
// frame is pushed before the global scope so that level() is 0 for top-level declarations. Pending
// calls are resolved before forward declarations are checked.
std::unique_ptr<Program> Parser::parse() {
  tokens_ = Lexer(source_, {QStringLiteral("VDSCRIPT")}).tokenize();
  program_ = std::make_unique<Program>();
  TypeInfo* emptySet = newType(TypeKind::Set, QStringLiteral("set"));
  emptySet_ = emptySet;
  TypeInfo* constructor = newType(TypeKind::OpenArray, QStringLiteral("array constructor"));
  constructor->element = registry_.variantType();
  arrayConstructor_ = constructor;

  frames_.push_back(Frame{nullptr, &program_->globalFrameSize, &program_->globalSlots});
  pushScope(Scope::Kind::Global, nullptr);
  parseProgram();
  resolvePending();
  checkForwards();
  return std::move(program_);
}

// ---- tokens ----

const Token& Parser::peek(int ahead) const {
  // Looking past the end gives the last token instead of reading out of range: with 5 tokens,
  // index 3 and ahead 4, the index is min(7, 4) = 4.
  const size_t i = qMin(index_ + size_t(ahead), tokens_.size() - 1);
  return tokens_[i];
}

// The index stops at the last token, so advancing at the end keeps returning that token; loops
// that skip tokens must therefore also stop on EndOfFile.
const Token& Parser::advance() {
  const Token& t = tokens_[index_];
  if (index_ + 1 < tokens_.size()) ++index_;
  return t;
}

bool Parser::accept(TokenKind kind) {
  if (!at(kind)) return false;
  advance();
  return true;
}

const Token& Parser::expect(TokenKind kind) {
  if (!at(kind)) unexpected(Lexer::describe(kind));
  return advance();
}

const Token& Parser::expectIdentifier() {
  if (!at(TokenKind::Identifier)) unexpected(QStringLiteral("identifier"));
  return advance();
}

// Directives such as "forward" arrive as identifiers, so they are matched by text, ignoring letter
// case.
bool Parser::atWord(const char* word, int ahead) const {
  const Token& t = peek(ahead);
  return t.kind == TokenKind::Identifier && t.text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
}

void Parser::error(SourcePos pos, const QString& message) const {
  throw ScriptError(ScriptError::Kind::Compile, message, pos);
}

// For an identifier the message names its text, not only its kind.
void Parser::unexpected(const QString& expected) const {
  const Token& t = peek();
  QString found = Lexer::describe(t.kind);
  if (t.kind == TokenKind::Identifier) found = QStringLiteral("identifier '%1'").arg(t.text);
  error(t.pos, QStringLiteral("%1 expected but %2 found").arg(expected, found));
}

// ---- scopes and frames ----

void Parser::pushScope(Scope::Kind kind, Routine* routine) {
  scopes_.push_back(std::make_unique<Scope>(kind, level(), routine));
}

void Parser::popScope() { scopes_.pop_back(); }

// Keys are lower-cased, so names are case-insensitive; redeclaration is checked only in the
// innermost scope, which lets a routine shadow outer names.
void Parser::declare(const Token& name, Symbol symbol) {
  const QString key = name.text.toLower();
  if (scope().symbols.contains(key)) error(name.pos, QStringLiteral("Identifier redeclared: '%1'").arg(name.text));
  symbol.pos = name.pos;
  scope().symbols.insert(key, std::move(symbol));
}

// Slots are numbered consecutively within the innermost frame, starting at the frame's current
// size. An init entry is recorded only when asked for and the type is known; parameters pass false
// because the call fills their slots.
int Parser::allocateSlot(const TypeInfo* type, bool initialise) {
  Frame& f = frames_.back();
  const int slot = (*f.size)++;
  if (initialise && type) f.inits->emplace_back(slot, type);
  return slot;
}

// Always uses the global frame, even inside a routine body, so a slot taken here survives between
// calls of that routine.
int Parser::allocateGlobalSlot(const TypeInfo* type) {
  Frame& f = frames_.front();
  const int slot = (*f.size)++;
  if (type) f.inits->emplace_back(slot, type);
  return slot;
}

TypeInfo* Parser::newType(TypeKind kind, const QString& name) {
  program_->types.push_back(std::make_unique<TypeInfo>(kind, name));
  return program_->types.back().get();
}

// Scopes are searched from innermost to outermost, so script declarations hide intrinsics and host
// entries of the same name.
const Symbol* Parser::lookup(const QString& name) {
  const QString key = name.toLower();
  for (auto it = scopes_.rbegin(); it != scopes_.rend(); ++it) {
    if (const Symbol* s = (*it)->find(key)) return s;
  }
  return lookupHost(key);
}

// Host entries are looked up lazily in a fixed order (function, variable, constant, type) and each
// hit is cached; a miss is not cached, so an unknown name asks the registry again each time.
const Symbol* Parser::lookupHost(const QString& key) {
  const auto cached = hostSymbols_.constFind(key);
  if (cached != hostSymbols_.constEnd()) return &cached.value();
  const auto intrinsic = intrinsicSymbols_.constFind(key);
  if (intrinsic != intrinsicSymbols_.constEnd()) return &intrinsic.value();
  Symbol s;
  if (const HostFunction* f = registry_.findFunction(key)) {
    // The function's signature is resolved only when a script first names the function.
    registry_.resolve(f->signature);
    s.kind = Symbol::Kind::HostFunction;
    s.function = f;
  } else if (const HostVariable* v = registry_.findVariable(key)) {
    if (!v->type) v->type = registry_.typeFromName(v->typeName);
    s.kind = Symbol::Kind::HostVariable;
    s.variable = v;
    s.type = v->type;
  } else if (const HostConstant* c = registry_.findConstant(key)) {
    s.kind = Symbol::Kind::Const;
    s.type = c->type;
    s.value = c->value;
  } else if (const TypeInfo* t = registry_.findType(key)) {
    s.kind = Symbol::Kind::Type;
    s.type = t;
  } else {
    return nullptr;
  }
  return &hostSymbols_.insert(key, s).value();
}

// ---- program and declarations ----

// program -> [PROGRAM ident ';'] [USES ident {',' ident} ';'] declarations [compoundStatement ['.']] EOF
void Parser::parseProgram() {
  if (accept(TokenKind::Program)) {
    expectIdentifier();
    // A program parameter list is skipped token by token without being checked.
    if (accept(TokenKind::LParen)) {
      while (!at(TokenKind::RParen) && !at(TokenKind::EndOfFile)) advance();
      expect(TokenKind::RParen);
    }
    expect(TokenKind::Semicolon);
  }
  // Several USES clauses may follow each other; names may be dotted and may carry an IN string.
  while (accept(TokenKind::Uses)) {
    // units are compiled in; the clause is accepted and ignored
    do {
      expectIdentifier();
      while (accept(TokenKind::Dot)) expectIdentifier();
      if (accept(TokenKind::In)) expect(TokenKind::StringLiteral);
    } while (accept(TokenKind::Comma));
    expect(TokenKind::Semicolon);
  }
  parseDeclarations();
  // The main block is optional, so a script of declarations only is accepted; after it a dot or a
  // semicolon may follow.
  if (at(TokenKind::Begin)) {
    program_->mainBody = parseCompound();
    if (!accept(TokenKind::Dot)) accept(TokenKind::Semicolon);
  }
  // The expected text depends on whether a main block was already read.
  if (!at(TokenKind::EndOfFile))
    unexpected(program_->mainBody ? QStringLiteral("end of script") : QStringLiteral("'BEGIN'"));
}

// declarations -> { constSection | typeSection | varSection | routine }
void Parser::parseDeclarations() {
  // Reads sections in any order and any number until a token starts none of them. error never
  // returns, so the label and class cases cannot fall through.
  for (;;) {
    switch (peek().kind) {
      case TokenKind::Const: parseConstSection(); break;
      case TokenKind::Type: parseTypeSection(); break;
      // A VAR section at level 0 declares globals.
      case TokenKind::Var: parseVarSection(level() == 0); break;
      case TokenKind::Procedure:
      case TokenKind::Function: parseRoutine(); break;
      case TokenKind::Label:
      case TokenKind::Goto: error(peek().pos, QStringLiteral("Labels and goto are not supported"));
      case TokenKind::Constructor:
      case TokenKind::Destructor:
      case TokenKind::Class: error(peek().pos, QStringLiteral("Classes cannot be declared in scripts"));
      default: return;
    }
  }
}

// constSection -> CONST { ident [':' type] '=' (expression | typedConstant) ';' }
void Parser::parseConstSection() {
  advance();
  while (at(TokenKind::Identifier)) {
    const Token& name = advance();
    // The typed constant's slot lies in the global frame even inside a routine, and the symbol
    // says level 0, so every reference reaches that one slot. Its value is queued in globalInits
    // rather than held in the symbol.
    if (accept(TokenKind::Colon)) {
      // a typed constant is an initialised variable that keeps its value, as in the compiled language
      const TypeInfo* type = parseType();
      expect(TokenKind::Equal);
      const SourcePos pos = peek().pos;
      Value value = parseTypedConstant(type);
      const int slot = allocateGlobalSlot(type);
      program_->globalInits.emplace_back(slot, std::make_unique<ConstExpr>(pos, type, std::move(value)));
      Symbol s;
      s.kind = Symbol::Kind::Var;
      s.type = type;
      s.level = 0;
      s.slot = slot;
      declare(name, std::move(s));
    } else {
      expect(TokenKind::Equal);
      // An untyped constant takes the static type of its folded expression and is stored as a
      // Value in the symbol, so uses need no slot.
      ExprPtr e = fold(parseExpression());
      const TypeInfo* type = e->type;
      Symbol s;
      s.kind = Symbol::Kind::Const;
      s.type = type;
      s.value = constant(std::move(e));
      declare(name, std::move(s));
    }
    expect(TokenKind::Semicolon);
  }
}

// typeSection -> TYPE { ident '=' type ';' }
void Parser::parseTypeSection() {
  advance();
  while (at(TokenKind::Identifier)) {
    const Token& name = advance();
    expect(TokenKind::Equal);
    Symbol s;
    s.kind = Symbol::Kind::Type;
    // The section's name is passed on so the new type carries it.
    s.type = parseType(name.text);
    declare(name, std::move(s));
    expect(TokenKind::Semicolon);
  }
}

// varSection -> VAR { ident {',' ident} [':' type] ['=' typedConstant] ';' }
void Parser::parseVarSection(bool global) {
  advance();
  while (at(TokenKind::Identifier)) {
    std::vector<Token> names;
    names.push_back(advance());
    while (accept(TokenKind::Comma)) names.push_back(expectIdentifier());
    // "var X;" without a type declares a Variant
    const TypeInfo* type = registry_.variantType();
    if (!at(TokenKind::Semicolon)) {
      expect(TokenKind::Colon);
      type = parseType();
    }
    std::unique_ptr<ConstExpr> init;
    if (at(TokenKind::Equal)) {
      // Initialisers are allowed only for one global name, because the single ConstExpr is moved
      // into globalInits for that name.
      if (!global || names.size() != 1)
        error(peek().pos, QStringLiteral("Only single global variables can be initialised"));
      advance();
      const SourcePos pos = peek().pos;
      init = std::make_unique<ConstExpr>(pos, type, parseTypedConstant(type));
    }
    expect(TokenKind::Semicolon);
    for (const Token& name : names) {
      Symbol s;
      s.kind = Symbol::Kind::Var;
      s.type = type;
      s.level = level();
      // Each name gets its own slot, and the slot is registered for initialisation by its type.
      s.slot = allocateSlot(type, true);
      if (global) program_->globals.insert(name.text.toLower(), Program::Global{name.text, s.slot, type});
      // Inside a routine body, locals are also recorded on that routine's variable list.
      if (!global && !routines_.empty()) routines_.back()->variables.push_back({name.text, s.slot, type, false});
      if (init) program_->globalInits.emplace_back(s.slot, std::move(init));
      declare(name, std::move(s));
    }
  }
}

// routine -> (PROCEDURE | FUNCTION) ident [parameters] [':' typeName] ';' directives
//            (FORWARD ';' | declarations compoundStatement ';')
void Parser::parseRoutine() {
  const bool isFunction = advance().kind == TokenKind::Function;
  const Token& name = expectIdentifier();
  if (at(TokenKind::Dot)) error(peek().pos, QStringLiteral("Methods cannot be declared in scripts"));
  Signature signature;
  signature.name = name.text;
  signature.isFunction = isFunction;
  parseParameters(signature);
  if (isFunction) {
    expect(TokenKind::Colon);
    signature.resultType = parseTypeName();
    signature.resultTypeName = signature.resultType->displayName();
  } else {
    signature.resultType = registry_.voidType();
  }
  expect(TokenKind::Semicolon);
  bool forward = false;
  skipDirectives(forward);

  // A matching symbol in the same scope is accepted only as the body of a routine declared
  // forward, not yet defined, and this header must not itself be forward. The body may omit its
  // parameters; if it lists them, only their count is compared with the forward header, and the
  // forward header's signature stays in use.
  const QString key = name.text.toLower();
  Routine* routine = nullptr;
  if (const Symbol* existing = scope().find(key)) {
    if (existing->kind != Symbol::Kind::Routine || !existing->routine->declaredForward || existing->routine->defined ||
        forward)
      error(name.pos, QStringLiteral("Identifier redeclared: '%1'").arg(name.text));
    routine = existing->routine;
    if (!signature.params.empty() && signature.params.size() != routine->signature.params.size())
      error(name.pos, QStringLiteral("Declaration of '%1' differs from its forward declaration").arg(name.text));
  } else {
    program_->routines.push_back(std::make_unique<Routine>());
    routine = program_->routines.back().get();
    routine->name = name.text;
    routine->pos = name.pos;
    // A routine lives one level below the scope that declares it; the check keeps the level under
    // the interpreter's MaxLevels.
    routine->level = level() + 1;
    routine->signature = std::move(signature);
    if (routine->level >= Interpreter::MaxLevels) error(name.pos, QStringLiteral("Routines nested too deeply"));
    Symbol s;
    s.kind = Symbol::Kind::Routine;
    s.routine = routine;
    s.type = routine->signature.resultType;
    declare(name, std::move(s));
    // Only top-level routines go in globalRoutines, so calls resolved later can reach only those.
    if (level() == 0) program_->globalRoutines.insert(key, routine);
  }
  if (forward) {
    routine->declaredForward = true;
    return;
  }
  routine->defined = true;

  // Parameters take the first slots of the new frame in declaration order, with no init entries
  // because the caller fills them; the function result slot comes after them.
  frames_.push_back(Frame{routine, &routine->frameSize, &routine->localSlots});
  pushScope(Scope::Kind::Routine, routine);
  for (const Signature::Param& p : routine->signature.params) {
    Symbol s;
    s.kind = Symbol::Kind::Var;
    s.type = p.type;
    s.level = level();
    s.slot = allocateSlot(p.type, false);
    s.byReference = p.byReference();
    routine->paramSlots.push_back(s.slot);
    routine->passes.push_back(paramPass(p, s.slot));
    routine->variables.push_back({p.name, s.slot, p.type, s.byReference});
    Token paramName;
    paramName.text = p.name;
    // Parameter tokens are not kept, so a duplicate parameter name is reported at the routine's
    // name.
    paramName.pos = routine->pos;
    declare(paramName, std::move(s));
  }
  if (routine->signature.isFunction) {
    Symbol s;
    s.kind = Symbol::Kind::Var;
    s.type = routine->signature.resultType;
    s.level = level();
    s.slot = allocateSlot(s.type, true);
    routine->resultSlot = s.slot;
    routine->variables.push_back({QStringLiteral("Result"), s.slot, s.type, false});
    // Result is inserted without the redeclaration check.
    scope().symbols.insert(QStringLiteral("result"), std::move(s));
  }
  routines_.push_back(routine);
  // The loop depth is zeroed for the body, so Break and Continue in a nested routine are not
  // allowed by loops of the enclosing code.
  const int savedLoops = loopDepth_;
  loopDepth_ = 0;
  parseDeclarations();
  if (!at(TokenKind::Begin)) unexpected(QStringLiteral("'BEGIN'"));
  routine->body = parseCompound();
  expect(TokenKind::Semicolon);
  loopDepth_ = savedLoops;
  routines_.pop_back();
  popScope();
  frames_.pop_back();
}

// parameters -> '(' [paramGroup {';' paramGroup}] ')'
// paramGroup -> [VAR | CONST | OUT] ident {',' ident} [':' paramType] ['=' expression]
// paramType  -> typeName | ARRAY OF (typeName | CONST)
void Parser::parseParameters(Signature& signature) {
  // No parentheses and empty parentheses both leave the parameter list empty.
  if (!accept(TokenKind::LParen)) return;
  if (accept(TokenKind::RParen)) return;
  for (;;) {
    ParamMode mode = ParamMode::Value;
    if (accept(TokenKind::Var))
      mode = ParamMode::Var;
    else if (accept(TokenKind::Const))
      mode = ParamMode::Const;
    else if (accept(TokenKind::Out))
      mode = ParamMode::Out;
    std::vector<Token> names;
    names.push_back(expectIdentifier());
    while (accept(TokenKind::Comma)) names.push_back(expectIdentifier());
    // A group without a type is Variant.
    const TypeInfo* type = registry_.variantType();
    if (accept(TokenKind::Colon)) {
      if (accept(TokenKind::Array)) {
        expect(TokenKind::Of);
        // Each open array parameter gets a fresh type of its own; ARRAY OF CONST gets Variant
        // elements.
        TypeInfo* open = newType(TypeKind::OpenArray);
        if (accept(TokenKind::Const)) {
          open->element = registry_.variantType();
          open->name = QStringLiteral("array of const");
        } else {
          open->element = parseTypeName();
        }
        type = open;
      } else {
        type = parseTypeName();
      }
    }
    bool hasDefault = false;
    Value def;
    if (accept(TokenKind::Equal)) {
      hasDefault = true;
      // The default is converted to the group's type once and shared by every name in the group.
      def = constant(parseExpression(), type);
    }
    for (const Token& n : names) {
      Signature::Param p;
      p.name = n.text;
      p.mode = mode;
      p.type = type;
      p.typeName = type->displayName();
      p.hasDefault = hasDefault;
      p.defaultValue = def;
      signature.params.push_back(std::move(p));
    }
    // Groups are separated by semicolons until the closing parenthesis.
    if (accept(TokenKind::RParen)) break;
    expect(TokenKind::Semicolon);
  }
}

// Directives may come in any order and number, each followed by a semicolon; EXTERNAL is rejected
// wherever it appears among them.
void Parser::skipDirectives(bool& forward) {
  static const char* const directives[] = {"forward", "overload", "inline", "stdcall",
                                           "cdecl",   "register", "pascal", "safecall"};
  for (;;) {
    bool matched = false;
    for (const char* d : directives) {
      if (atWord(d)) {
        if (qstrcmp(d, "forward") == 0) forward = true;
        advance();
        expect(TokenKind::Semicolon);
        matched = true;
        break;
      }
    }
    if (atWord("external")) error(peek().pos, QStringLiteral("External routines are not supported"));
    if (!matched) return;
  }
}

// Runs only after the whole text, so a forward declaration may be satisfied anywhere later.
void Parser::checkForwards() {
  for (const auto& r : program_->routines) {
    if (r->declaredForward && !r->defined)
      error(r->pos, QStringLiteral("Unsatisfied forward declaration: '%1'").arg(r->name));
  }
}

// Calls made before their routine was declared.
void Parser::resolvePending() {
  // Each queued call is checked only now, against the finished signature: too few arguments, too
  // many, a by-reference parameter given a non-addressable argument, or an incompatible type each
  // raise. Indexing params is in range because the count check before it ensures there are no more
  // arguments than parameters. Only then is the call linked to its routine.
  for (const Pending& p : pending_) {
    Routine* r = program_->globalRoutines.value(p.name.toLower());
    if (!r) error(p.pos, QStringLiteral("Undeclared identifier: '%1'").arg(p.name));
    const Signature& sig = r->signature;
    if (int(p.call->args.size()) < sig.minArgs()) error(p.pos, QStringLiteral("Not enough actual parameters"));
    if (p.call->args.size() > sig.params.size()) error(p.pos, QStringLiteral("Too many actual parameters"));
    for (size_t i = 0; i < p.call->args.size(); ++i) {
      const Expr& arg = *p.call->args[i];
      if (sig.params[i].byReference() && !arg.isAddressable()) error(arg.pos, QStringLiteral("Variable required"));
      if (!compatible(sig.params[i].type, arg.type)) incompatible(arg.pos, arg.type, sig.params[i].type);
    }
    p.call->routine = r;
  }
}

}  // namespace vd::script
