#pragma once

#include "scripting/engine/AstExpr.h"

#include <memory>
#include <vector>

namespace vd::script {

class ClassInfo;

using StmtPtr = std::unique_ptr<Stmt>;

class BlockStmt : public Stmt {
 public:
  using Stmt::Stmt;
  Flow exec(Interpreter& in) const override;
  std::vector<StmtPtr> statements;
};

class AssignStmt : public Stmt {
 public:
  AssignStmt(SourcePos pos, ExprPtr target, ExprPtr value)
      : Stmt(pos), target(std::move(target)), value(std::move(value)) {}
  Flow exec(Interpreter& in) const override;
  ExprPtr target;
  ExprPtr value;
};

// s := s + x on a string variable: appends in place instead of copying the
// whole string, so building a text in a loop stays linear.
class AppendStmt : public Stmt {
 public:
  AppendStmt(SourcePos pos, ExprPtr target, ExprPtr value)
      : Stmt(pos), target(std::move(target)), value(std::move(value)) {}
  Flow exec(Interpreter& in) const override;
  ExprPtr target;
  ExprPtr value;
};

class ExprStmt : public Stmt {
 public:
  ExprStmt(SourcePos pos, ExprPtr expr) : Stmt(pos), expr(std::move(expr)) {}
  Flow exec(Interpreter& in) const override;
  ExprPtr expr;
};

// if/else if/.../else: a chain of conditions kept flat, so that long
// "else if" chains need no recursion to compile, run or free.
class IfStmt : public Stmt {
 public:
  struct Branch {
    ExprPtr condition;
    StmtPtr body;
  };
  using Stmt::Stmt;
  Flow exec(Interpreter& in) const override;
  std::vector<Branch> branches;
  StmtPtr elseBranch;
};

class CaseStmt : public Stmt {
 public:
  struct Label {
    Value low;
    Value high;
    qint64 lowOrdinal = 0;
    qint64 highOrdinal = 0;
  };
  struct Branch {
    std::vector<Label> labels;
    StmtPtr body;
  };
  using Stmt::Stmt;
  Flow exec(Interpreter& in) const override;
  ExprPtr selector;
  bool ordinal = true;  // labels compare as ordinals; otherwise as strings
  std::vector<Branch> branches;
  StmtPtr elseBranch;
};

// The bounds are evaluated once, before the first iteration.
class ForStmt : public Stmt {
 public:
  using Stmt::Stmt;
  Flow exec(Interpreter& in) const override;
  ExprPtr variable;
  ExprPtr start;
  ExprPtr finish;
  bool downto = false;
  StmtPtr body;
};

class WhileStmt : public Stmt {
 public:
  using Stmt::Stmt;
  Flow exec(Interpreter& in) const override;
  ExprPtr condition;
  StmtPtr body;
};

class RepeatStmt : public Stmt {
 public:
  using Stmt::Stmt;
  Flow exec(Interpreter& in) const override;
  StmtPtr body;
  ExprPtr condition;
};

class TryExceptStmt : public Stmt {
 public:
  struct Handler {
    const ClassInfo* cls = nullptr;
    int level = 0;
    int slot = -1;  // the "E" of "on E: Exception do"; -1 without a name
    StmtPtr body;
  };
  using Stmt::Stmt;
  Flow exec(Interpreter& in) const override;
  StmtPtr body;
  std::vector<Handler> handlers;
  StmtPtr elseBranch;  // "else" after the handlers
  StmtPtr catchAll;    // the statements of an except part without "on"
};

class TryFinallyStmt : public Stmt {
 public:
  using Stmt::Stmt;
  Flow exec(Interpreter& in) const override;
  StmtPtr body;
  StmtPtr finallyBody;
};

class RaiseStmt : public Stmt {
 public:
  RaiseStmt(SourcePos pos, ExprPtr exception) : Stmt(pos), exception(std::move(exception)) {}
  Flow exec(Interpreter& in) const override;
  ExprPtr exception;  // null: raise the exception being handled again
};

class WithStmt : public Stmt {
 public:
  struct Target {
    ExprPtr expr;
    int level = 0;
    int slot = 0;
    bool byReference = false;  // records with an address are reached in place
  };
  using Stmt::Stmt;
  Flow exec(Interpreter& in) const override;
  std::vector<Target> targets;
  StmtPtr body;
};

class FlowStmt : public Stmt {
 public:
  FlowStmt(SourcePos pos, Flow flow) : Stmt(pos), flow(flow) {}
  Flow exec(Interpreter&) const override { return flow; }
  Flow flow;
};

// Exit(value): sets the function result and leaves.
class ExitStmt : public Stmt {
 public:
  ExitStmt(SourcePos pos, ExprPtr result, ExprPtr value)
      : Stmt(pos), result(std::move(result)), value(std::move(value)) {}
  Flow exec(Interpreter& in) const override;
  ExprPtr result;
  ExprPtr value;
};

class IncDecStmt : public Stmt {
 public:
  IncDecStmt(SourcePos pos, ExprPtr target, ExprPtr amount, bool increment)
      : Stmt(pos), target(std::move(target)), amount(std::move(amount)), increment(increment) {}
  Flow exec(Interpreter& in) const override;
  ExprPtr target;
  ExprPtr amount;  // null: by one
  bool increment;

 private:
  void step(Interpreter& in) const;
};

class SetLengthStmt : public Stmt {
 public:
  SetLengthStmt(SourcePos pos, ExprPtr target) : Stmt(pos), target(std::move(target)) {}
  Flow exec(Interpreter& in) const override;
  ExprPtr target;
  std::vector<ExprPtr> lengths;  // one per dimension

 private:
  void resize(Interpreter& in) const;
};

class WriteStmt : public Stmt {
 public:
  struct Item {
    ExprPtr value;
    ExprPtr width;
    ExprPtr decimals;
  };
  WriteStmt(SourcePos pos, bool newLine) : Stmt(pos), newLine(newLine) {}
  Flow exec(Interpreter& in) const override;
  std::vector<Item> items;
  bool newLine;
  ExprPtr target;  // Str(X, S): the text goes to S instead of the output

 private:
  void write(Interpreter& in) const;
};

class EmptyStmt : public Stmt {
 public:
  using Stmt::Stmt;
  Flow exec(Interpreter&) const override { return Flow::Normal; }
};

}  // namespace vd::script
