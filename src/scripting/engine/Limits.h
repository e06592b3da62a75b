#pragma once

#include "scripting/engine/MemoryMeter.h"
#include "scripting/engine/ScriptException.h"

#include <QtGlobal>

namespace vd::script {

// Sizes a script may ask for. Beyond them the script gets EOutOfMemory
// instead of taking the process down with a failed allocation.
struct Limits {
  static constexpr qint64 MaxTextLength = 256 * 1024 * 1024;
  static constexpr qint64 MaxArrayLength = 64 * 1024 * 1024;
  static constexpr qint64 MaxFieldWidth = 1024 * 1024;
  // What one run of an engine may add to the memory its values hold, unless the host sets otherwise.
  static constexpr qint64 DefaultMemoryLimit = qint64(1) << 30;
  // Levels of arrays within arrays that are converted for the host, which walks them recursively.
  static constexpr int MaxConversionDepth = 1000;

  static void checkText(qint64 length) { checkText(length, length); }
  // A text of length characters of which added are new in memory (an append grows the text it extends).
  static void checkText(qint64 length, qint64 added) {
    if (length > MaxTextLength) outOfMemory();
    MemoryMeter::require(2 * added);
  }
  static void checkArray(qint64 length) {
    if (length > MaxArrayLength) outOfMemory();
  }
  [[noreturn]] static void outOfMemory() { throw outOfMemoryError(); }
  // Reported at the statement that was running, not at the expression that allocated last.
  static ScriptException outOfMemoryError() {
    ScriptException e(QStringLiteral("EOutOfMemory"), QStringLiteral("Out of memory"));
    e.setPlacedAtStatement(true);
    return e;
  }
};

}  // namespace vd::script
