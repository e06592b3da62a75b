// The Pascal compiler over any text: it answers a compiled program or a compile error,
// never a crash, a hang or a stack overflow (deep nesting, long operator chains).
#include "FuzzInput.h"
#include "scripting/engine/Engine.h"
#include "scripting/engine/ScriptError.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // One engine for every input: registering the standard library costs more than most compilations.
  static vd::script::Engine engine;
  engine.setSource(vd::fuzz::textOf(data, size), QStringLiteral("fuzz.pas"));
  try {
    engine.compile();
    engine.routineNames();
  } catch (const vd::script::ScriptError&) {
  }
  return 0;
}
