// Compiles and runs any text as a script under the limits a host can set: a budget of
// statements, a memory ceiling and a call depth. A script the fuzzer writes may loop or
// grow for ever; those runs end with a script error here, so what remains is a fault of
// the interpreter (a crash, a sanitizer report, a hang inside one statement).
#include "FuzzInput.h"
#include "scripting/engine/CallArgs.h"
#include "scripting/engine/Engine.h"
#include "scripting/engine/ScriptError.h"
#include "scripting/engine/ScriptException.h"

namespace {

constexpr int kStatements = 200000;
constexpr qint64 kMemory = 64 * 1024 * 1024;
constexpr int kCallDepth = 200;

// What a run must not reach: the files of the machine and the clock.
void withoutFilesOrSleep(vd::script::Engine& engine) {
  using vd::script::CallArgs;
  using vd::script::ScriptException;
  using vd::script::Value;
  auto& registry = engine.registry();
  const auto refuse = [](CallArgs&) -> Value {
    throw ScriptException(QStringLiteral("EInOutError"), QStringLiteral("no files while fuzzing"));
  };
  if (vd::script::ClassInfo* list = registry.editClass(QStringLiteral("TStringList"))) {
    registry.addMethod(*list, QStringLiteral("procedure LoadFromFile(const FileName: string)"), refuse);
    registry.addMethod(*list, QStringLiteral("procedure SaveToFile(const FileName: string)"), refuse);
  }
  registry.addFunction(QStringLiteral("procedure Sleep(Milliseconds: Integer)"), [](CallArgs&) { return Value(); });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // One engine for every input (registering the standard library costs more than most
  // runs); a new source starts with fresh globals, and the formats are set back here.
  static int statements = 0;
  static vd::script::Engine& engine = *[] {
    auto* e = new vd::script::Engine;
    withoutFilesOrSleep(*e);
    // Once the budget is spent every further statement raises again, so no handler in the
    // script can keep the run going.
    e->setYieldCallback(
        [] {
          if (++statements > kStatements)
            throw vd::script::ScriptException(QStringLiteral("EAbort"), QStringLiteral("statement budget spent"));
        },
        1);
    e->setMemoryLimit(kMemory);
    e->setMaxCallDepth(kCallDepth);
    return e;
  }();
  statements = 0;
  engine.formatSettings() = vd::script::FormatSettings();
  engine.setSource(vd::fuzz::textOf(data, size), QStringLiteral("fuzz.pas"));
  try {
    engine.run();
  } catch (const vd::script::ScriptError&) {
  }
  return 0;
}
