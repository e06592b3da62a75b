#pragma once

#include "scripting/engine/FormatSettings.h"
#include "scripting/engine/Routine.h"
#include "scripting/engine/SilentScriptUi.h"
#include "scripting/engine/SourcePos.h"
#include "scripting/engine/Value.h"

#include <QString>
#include <functional>
#include <memory>
#include <random>
#include <vector>

namespace vd::script {

class HostRegistry;
class ScriptException;
struct Routine;

// The run-time state of one engine: the frames reachable from the running
// code (a display: one frame per nesting level), the call depth, the user
// interface and the exceptions being handled.
class Interpreter {
 public:
  static constexpr int MaxLevels = 32;
  static constexpr int DefaultMaxCallDepth = 1000;

  explicit Interpreter(HostRegistry& registry);
  ~Interpreter();

  HostRegistry& registry() const { return registry_; }
  ScriptUi& ui() const { return *ui_; }
  void setUi(ScriptUi* ui);
  FormatSettings& formats() { return formats_; }

  // The frames of script calls come from a stack of values, taken and given
  // back in call order; a frame never moves while in use (var parameters and
  // with targets point into it).
  class FrameScope {
   public:
    FrameScope(Interpreter& in, size_t size)
        : in_(in), size_(size), chunk_(in.chunk_), top_(in.frameTop_), end_(in.frameEnd_) {
      if (size > size_t(in.frameEnd_ - in.frameTop_)) [[unlikely]]
        in.nextChunk(size);
      values_ = in.frameTop_;
      in.frameTop_ += size;
    }
    ~FrameScope() {
      // backwards, as an array of values is destroyed
      for (size_t i = size_; i-- > 0;) values_[i].clear();
      in_.chunk_ = chunk_;
      in_.frameTop_ = top_;
      in_.frameEnd_ = end_;
    }
    FrameScope(const FrameScope&) = delete;
    FrameScope& operator=(const FrameScope&) = delete;
    Value* values() const { return values_; }

   private:
    Interpreter& in_;
    size_t size_;
    size_t chunk_;
    Value* top_;
    Value* end_;
    Value* values_;
  };

  // Runs a routine on a frame whose parameters are set; returns the result.
  Value invoke(const Routine& routine, Value* frame);
  // The same, leaving the result in its slot of the frame.
  inline void run(const Routine& routine, Value* frame);
  // Runs a routine with argument values (calls from the host); var parameters get temporaries.
  Value call(const Routine& routine, const std::vector<Value>& args);

  // Notes how much C++ stack the running thread has left, so that calls stop
  // with EStackOverflow before it runs out; hosts call it when a run starts.
  void measureStack();

  int maxCallDepth() const { return maxCallDepth_; }
  void setMaxCallDepth(int depth) { maxCallDepth_ = depth; }
  int callDepth() const { return callDepth_; }

  // Called before each statement of a block while set: a debugger's stops. Without one
  // the cost is one test of an empty function per statement.
  void setStatementHook(std::function<void(SourcePos)> hook) { statementHook_ = std::move(hook); }
  void statement(SourcePos pos) {
    if (statementHook_) [[unlikely]]
      statementHook_(pos);
  }
  // The routine running now (null in the main block).
  const Routine* currentRoutine() const { return current_; }

  // Called every interval statements while scripts run (lets window messages run).
  void setYieldCallback(std::function<void()> callback, int interval);
  void tick() {
    if (yieldInterval_ > 0 && --countdown_ <= 0) runYield();
  }

  // Gives an exception that has no place yet this one and the running routine.
  void annotate(ScriptException& e, SourcePos pos) const;
  // The same for the place of a statement, which also takes over an
  // exception that asks to be placed at its statement.
  void annotateStatement(ScriptException& e, SourcePos pos) const;
  [[noreturn]] void raise(const QString& className, const QString& message, SourcePos pos) const;
  // The script object of an exception, made from its class name and message on first need.
  Value exceptionObject(ScriptException& e);
  // Exceptions whose handlers are running, innermost last ("raise;" re-raises it).
  std::vector<ScriptException*>& handling() { return handling_; }

  // Name of the running routine; empty in the main block.
  QString routineName() const;
  std::mt19937_64& random() { return random_; }

  Value* display[MaxLevels] = {};

 private:
  void runYield();
  void nextChunk(size_t size);
  [[noreturn]] void tooDeep() const;

  struct FrameChunk {
    std::unique_ptr<Value[]> values;
    size_t size;
  };
  std::vector<FrameChunk> chunks_;
  size_t chunk_ = 0;           // the chunk frames are taken from
  Value* frameTop_ = nullptr;  // its first value not in use
  Value* frameEnd_ = nullptr;  // its end

  HostRegistry& registry_;
  SilentScriptUi silentUi_;
  ScriptUi* ui_;
  FormatSettings formats_;
  int maxCallDepth_ = DefaultMaxCallDepth;
  int callDepth_ = 0;
  std::function<void()> yield_;
  std::function<void(SourcePos)> statementHook_;
  int yieldInterval_ = 0;
  int countdown_ = 0;
  std::vector<ScriptException*> handling_;
  const Routine* current_ = nullptr;
  std::mt19937_64 random_;
  const char* stackLimit_ = nullptr;
  unsigned long stackThread_ = 0;  // the thread stackLimit_ was measured on
};

inline void Interpreter::run(const Routine& routine, Value* frame) {
  const char marker = 0;
  if (callDepth_ >= maxCallDepth_ || &marker < stackLimit_) [[unlikely]]
    tooDeep();
  struct Restore {
    Interpreter& in;
    int level;
    Value* savedFrame;
    const Routine* savedRoutine;
    ~Restore() {
      in.display[level] = savedFrame;
      in.current_ = savedRoutine;
      --in.callDepth_;
    }
  } restore{*this, routine.level, display[routine.level], current_};
  ++callDepth_;
  display[routine.level] = frame;
  current_ = &routine;
  // the body's statements tick
  routine.body->exec(*this);
}

}  // namespace vd::script
