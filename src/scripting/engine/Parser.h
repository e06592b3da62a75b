#pragma once

#include "scripting/engine/AstCall.h"
#include "scripting/engine/AstStmt.h"
#include "scripting/engine/Interpreter.h"
#include "scripting/engine/Program.h"
#include "scripting/engine/Scope.h"
#include "scripting/engine/Token.h"

#include <QHash>
#include <QString>
#include <memory>
#include <vector>

namespace vd::script {

class HostRegistry;

// Compiles script text into a Program in one pass: names are resolved to
// frame slots, routines and host entries while parsing, expressions get
// their static types, and constant expressions are folded. A routine may be
// called before it is declared; such calls are resolved at the end.
class Parser {
 public:
  // Nesting of statements and parenthesised expressions the parser follows.
  static constexpr int MaxNesting = 256;
  // Height of an expression tree (long operator chains).
  static constexpr int MaxExpressionDepth = 1000;

  Parser(HostRegistry& registry, const QString& source);
  ~Parser();

  // Throws ScriptError (Kind::Compile) at the first error.
  std::unique_ptr<Program> parse();

 private:
  enum Intrinsic {
    NoIntrinsic,
    Write,
    WriteLn,
    Inc,
    Dec,
    SetLength,
    Exit,
    Break,
    Continue,
    Ord,
    Succ,
    Pred,
    Low,
    High,
    Length,
    Abs,
    Sqr,
    Str
  };
  struct Frame {
    Routine* routine = nullptr;  // null for the global frame
    int* size = nullptr;
    std::vector<std::pair<int, const TypeInfo*>>* inits = nullptr;
  };
  struct Pending {
    QString name;
    SourcePos pos;
    CallExpr* call;
  };
  // An operator chain being parsed: "a + b - c ...", one precedence level.
  struct Chain {
    explicit Chain(ExprPtr first) : type(first->type), depth(first->depth), first(std::move(first)) {}
    const TypeInfo* type;  // of the chain so far
    int depth;
    ExprPtr first;
    std::vector<ChainExpr::Link> links;
  };
  // Counts the nesting of statements and expressions while parsing them.
  class Nesting {
   public:
    explicit Nesting(Parser& parser);
    ~Nesting() { --parser_.nesting_; }
    Nesting(const Nesting&) = delete;
    Nesting& operator=(const Nesting&) = delete;

   private:
    Parser& parser_;
  };

  // tokens
  const Token& peek(int ahead = 0) const;
  const Token& advance();
  bool at(TokenKind kind) const { return peek().kind == kind; }
  bool accept(TokenKind kind);
  const Token& expect(TokenKind kind);
  const Token& expectIdentifier();
  bool atWord(const char* word, int ahead = 0) const;
  [[noreturn]] void error(SourcePos pos, const QString& message) const;
  [[noreturn]] void unexpected(const QString& expected) const;

  // scopes and frames
  Scope& scope() { return *scopes_.back(); }
  void pushScope(Scope::Kind kind, Routine* routine);
  void popScope();
  int level() const { return int(frames_.size()) - 1; }
  void declare(const Token& name, Symbol symbol);
  int allocateSlot(const TypeInfo* type, bool initialise);
  int allocateGlobalSlot(const TypeInfo* type);
  TypeInfo* newType(TypeKind kind, const QString& name = {});
  // a name in the scopes, then among intrinsics and host entries; null when unknown
  const Symbol* lookup(const QString& name);
  const Symbol* lookupHost(const QString& lowerName);

  // program and declarations (Parser.cpp)
  void parseProgram();
  void parseDeclarations();
  void parseConstSection();
  void parseTypeSection();
  void parseVarSection(bool global);
  void parseRoutine();
  void parseParameters(Signature& signature);
  void skipDirectives(bool& forward);
  void checkForwards();
  void resolvePending();

  // types and conversions (ParserTypes.cpp)
  const TypeInfo* parseType(const QString& name = {});
  const TypeInfo* parseTypeName();
  const TypeInfo* parseRecordType(const QString& name);
  const TypeInfo* parseArrayType(const QString& name);
  const TypeInfo* ordinalRange(SourcePos pos, const QString& name = {});
  bool compatible(const TypeInfo* to, const TypeInfo* from) const;
  ExprPtr convert(ExprPtr expr, const TypeInfo* to);
  ExprPtr fold(ExprPtr expr);
  Value constant(ExprPtr expr, const TypeInfo* to = nullptr);
  Value parseTypedConstant(const TypeInfo* type);
  const TypeInfo* setTypeOf(const TypeInfo* element);
  [[noreturn]] void incompatible(SourcePos pos, const TypeInfo* got, const TypeInfo* expected) const;

  // statements (ParserStmt.cpp)
  StmtPtr parseStatement();
  std::unique_ptr<BlockStmt> parseCompound();
  std::unique_ptr<BlockStmt> parseStatementsUntil(std::initializer_list<TokenKind> ends);
  StmtPtr parseIf();
  StmtPtr parseCase();
  StmtPtr parseFor();
  StmtPtr parseWhile();
  StmtPtr parseRepeat();
  StmtPtr parseTry();
  StmtPtr parseRaise();
  StmtPtr parseWith();
  StmtPtr parseSimpleStatement();
  void parseWriteFormat(WriteStmt::Item& item);
  StmtPtr parseIntrinsicStatement(int intrinsic, const Token& name);
  StmtPtr parseBody();  // loop bodies: Break and Continue allowed

  // expressions (ParserExpr.cpp)
  ExprPtr parseExpression();
  ExprPtr parseSimpleExpression();
  ExprPtr parseTerm();
  ExprPtr parseFactor();
  ExprPtr parseSetConstructor();
  ExprPtr makeBinary(BinaryOp op, ExprPtr left, ExprPtr right, SourcePos pos);
  void extendChain(Chain& chain, BinaryOp op, ExprPtr operand, SourcePos pos);
  ExprPtr endChain(Chain& chain);
  ExprPtr makeUnary(UnaryOp op, ExprPtr operand, SourcePos pos);
  const TypeInfo* binaryType(BinaryOp op, const TypeInfo* a, const TypeInfo* b, SourcePos pos);
  [[noreturn]] void operatorError(BinaryOp op, const TypeInfo* a, const TypeInfo* b, SourcePos pos) const;

  // names, calls and members (ParserDesignator.cpp)
  ExprPtr parseDesignator();
  ExprPtr parseIdentifier(const Token& name);
  ExprPtr parsePostfix(ExprPtr base);
  ExprPtr parseMember(ExprPtr base, const Token& name);
  ExprPtr parseClassMember(const ClassInfo* cls, const Token& name);
  ExprPtr parseRoutineCall(Routine* routine, const Token& name);
  ExprPtr parsePendingCall(const Token& name);
  ExprPtr parseIntrinsicFunction(int intrinsic, const Token& name);
  ExprPtr parseCast(const TypeInfo* type, const Token& name);
  std::vector<ExprPtr> parseArguments(const Signature& signature, const Token& name, bool brackets = false);
  std::vector<ExprPtr> parseUntypedArguments(TokenKind close);
  ExprPtr resultVariable(Routine* routine, SourcePos pos);
  ExprPtr withMember(const Scope& with, const Token& name);

  HostRegistry& registry_;
  QString source_;
  std::vector<Token> tokens_;
  size_t index_ = 0;
  std::unique_ptr<Program> program_;
  std::vector<std::unique_ptr<Scope>> scopes_;
  std::vector<Frame> frames_;
  std::vector<Routine*> routines_;  // routines whose bodies are being compiled
  std::vector<Pending> pending_;
  QHash<QString, int> intrinsics_;
  QHash<QString, Symbol> intrinsicSymbols_;
  QHash<QString, Symbol> hostSymbols_;
  int nesting_ = 0;
  int loopDepth_ = 0;
  int exceptDepth_ = 0;
  Interpreter folder_;  // evaluates constant expressions
  const TypeInfo* emptySet_ = nullptr;
  const TypeInfo* arrayConstructor_ = nullptr;
};

}  // namespace vd::script
