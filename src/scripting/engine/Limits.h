#pragma once

#include "scripting/engine/ScriptException.h"

#include <QtGlobal>

namespace vd::script {

// Sizes a script may ask for. Beyond them the script gets EOutOfMemory
// instead of taking the process down with a failed allocation.
struct Limits {
  static constexpr qint64 MaxTextLength = 256 * 1024 * 1024;
  static constexpr qint64 MaxArrayLength = 64 * 1024 * 1024;
  static constexpr qint64 MaxFieldWidth = 1024 * 1024;

  static void checkText(qint64 length) {
    if (length > MaxTextLength) outOfMemory();
  }
  static void checkArray(qint64 length) {
    if (length > MaxArrayLength) outOfMemory();
  }
  [[noreturn]] static void outOfMemory() {
    throw ScriptException(QStringLiteral("EOutOfMemory"), QStringLiteral("Out of memory"));
  }
};

}  // namespace vd::script
