#pragma once

#include "scripting/engine/ClassInfo.h"
#include "scripting/engine/FormatSettings.h"
#include "scripting/engine/HostEntries.h"
#include "scripting/engine/HostRegistry.h"
#include "scripting/engine/Interpreter.h"
#include "scripting/engine/Limits.h"
#include "scripting/engine/Program.h"
#include "scripting/engine/ScriptError.h"
#include "scripting/engine/Value.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>
#include <vector>

namespace vd::script {

class ScriptException;
class ScriptUi;

// The public entry of the script interpreter. A host loads source text,
// registers its functions, variables and classes, and runs the main block
// or named routines. The source is compiled on first use (and again after
// it or the registrations change); global variables keep their values
// between runs of the same compiled source. Errors are thrown as ScriptError.
//
// Numbers and dates follow formatSettings(), which scripts may change
// (FormatSettings.DecimalSeparator := ...) for the rest of their run; the
// settings the run began with are back when it ends. Nothing here touches
// the process locale.
class Engine {
 public:
  Engine();
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // fileName appears in error positions ("FILE:LINE:COLUMN: message").
  // Not allowed while a run of this engine is in progress (throws ScriptError).
  void setSource(const QString& source, const QString& fileName = QString());
  const QString& source() const { return source_; }
  const QString& fileName() const { return fileName_; }

  // Compiles now if needed; throws ScriptError on a compile error.
  void compile();
  bool hasMainBlock();
  // Whether the script declares a top-level routine of that name (any letter case).
  bool hasRoutine(const QString& name);
  QStringList routineNames();

  // Runs the main block (nothing when the script has none).
  void run();
  // Runs a top-level routine; QVariant arguments are converted to the parameter types.
  QVariant call(const QString& routine, const QVariantList& args = {});
  // The same with interpreter values, for hosts that have them.
  Value callValue(const QString& routine, const std::vector<Value>& args);
  // The result type of a routine (void for procedures); null when there is no such routine.
  const TypeInfo* routineResultType(const QString& routine);

  // Global variables of the script, by name.
  QVariant variable(const QString& name);
  void setVariable(const QString& name, const QVariant& value);

  // Host entries; see HostRegistry for the declaration syntax.
  HostRegistry& registry() { return registry_; }
  HostFunction& registerFunction(const QString& declaration, NativeFunction fn);
  HostVariable& registerVariable(const QString& declaration, std::function<Value()> get,
                                 std::function<void(const Value&)> set = {});
  ClassInfo& registerClass(const QString& name, const QString& parent = QStringLiteral("TObject"));

  // Output and dialogs; without a UI output is dropped and dialogs take their default.
  void setUi(ScriptUi* ui);
  // Called every interval statements of a run, so that a window stays
  // responsive. The callback may throw ScriptException (EAbort) to stop the script.
  void setYieldCallback(std::function<void()> callback, int interval = 10000);
  void setMaxCallDepth(int depth);

  // For a debugger: a hook run before each statement of a block (its place in the source),
  // and at a stop the values of the global variables and of the running routine's
  // parameters, Result and locals, by name in declaration order.
  void setStatementHook(std::function<void(SourcePos)> hook) { interpreter_.setStatementHook(std::move(hook)); }
  QList<QPair<QString, QVariant>> globalValues();
  QList<QPair<QString, QVariant>> localValues();
  // The running routine's name (empty in the main block) and how deep the calls are.
  QString currentRoutine() const;
  int callDepth() const { return interpreter_.callDepth(); }
  // How much memory one run may add to what script values hold, in bytes
  // (roughly: text, array and record items, string list lines). Beyond it
  // the run ends with EOutOfMemory at the statement that was running.
  // Zero or less: no limit.
  void setMemoryLimit(qint64 bytes) { memoryLimit_ = bytes; }
  qint64 memoryLimit() const { return memoryLimit_; }
  FormatSettings& formatSettings() { return interpreter_.formats(); }
  Interpreter& interpreter() { return interpreter_; }

  // Arrays nested deeper than Limits::MaxConversionDepth raise EStackOverflow.
  static QVariant toVariant(const Value& value, const TypeInfo* type);
  static Value fromVariant(const QVariant& value);

 private:
  void ensureCompiled();
  void prepareGlobals();
  Value* globals() { return globals_.get(); }
  template <class F>
  auto guarded(F&& body) -> decltype(body());
  ScriptError runtimeError(const ScriptException& e) const;
  const Program::Global* findGlobal(const QString& name);
  static QVariant toVariant(const Value& value, const TypeInfo* type, int depth);

  HostRegistry registry_;
  Interpreter interpreter_;
  QString source_;
  QString fileName_;
  std::unique_ptr<Program> program_;
  int compiledGeneration_ = -1;
  std::unique_ptr<Value[]> globals_;
  bool globalsReady_ = false;
  int running_ = 0;  // runs in progress (a host callback may start another)
  qint64 memoryLimit_ = Limits::DefaultMemoryLimit;
};

}  // namespace vd::script
