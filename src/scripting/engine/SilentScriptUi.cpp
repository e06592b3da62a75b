/*
 * Answers dialogs without showing them.
 */
#include "scripting/engine/SilentScriptUi.h"

namespace vd::script {

int SilentScriptUi::messageDialog(const QString&, MessageType, unsigned buttons) {
  // Example: a mask with the Ok and Cancel bits (4 | 8) gives ResultOk first; an empty mask also
  // ends at ResultOk.
  for (int b = Yes; b <= Close; ++b) {
    if (buttons & (1u << b)) return resultOf(Button(b));
  }
  return ResultOk;
}

}  // namespace vd::script
