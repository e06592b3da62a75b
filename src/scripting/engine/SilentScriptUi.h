#pragma once

#include "scripting/engine/ScriptUi.h"

namespace vd::script {

// A user interface that shows nothing: output is dropped, dialogs answer with
// their first button, input keeps the default.
class SilentScriptUi : public ScriptUi {
 public:
  void write(const QString&) override {}
  void showMessage(const QString&) override {}
  int messageDialog(const QString& text, MessageType type, unsigned buttons) override;
  bool inputQuery(const QString&, const QString&, QString&) override { return false; }
};

}  // namespace vd::script
