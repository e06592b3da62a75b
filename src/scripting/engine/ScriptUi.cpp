/*
 * Turns a dialog button into the modal result a script receives.
 */
#include "scripting/engine/ScriptUi.h"

namespace vd::script {

ScriptUi::~ScriptUi() = default;

int ScriptUi::resultOf(Button button) {
  switch (button) {
    case Yes: return ResultYes;
    case No: return ResultNo;
    case Ok: return ResultOk;
    case Cancel: return ResultCancel;
    case Abort: return ResultAbort;
    case Retry: return ResultRetry;
    case Ignore: return ResultIgnore;
    case All: return ResultAll;
    case NoToAll: return ResultNoToAll;
    case YesToAll: return ResultYesToAll;
    // Help has no modal result of its own, so it answers None (0).
    case Help: return None;
    case Close: return ResultClose;
  }
  // Reached only for a value outside the Button enum.
  return None;
}

}  // namespace vd::script
