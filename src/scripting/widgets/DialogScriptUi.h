#pragma once

#include "scripting/engine/ScriptUi.h"
#include "scripting/host/HostDialogs.h"

class QWidget;

namespace vd::script {

// What scripts show in the client: real message boxes and input boxes over the viewer
// that runs them; WriteLn goes to the run log's console (standard output).
class DialogScriptUi : public ScriptUi, public HostDialogs {
 public:
  explicit DialogScriptUi(QWidget* parent) : parent_(parent) {}

  void write(const QString& text) override;
  void showMessage(const QString& text) override;
  int messageDialog(const QString& text, MessageType type, unsigned buttons) override;
  bool inputQuery(const QString& caption, const QString& prompt, QString& value) override;

  int selectRecord(const QString& statement) override;
  bool openDocument(const QString& path) override;

 private:
  QWidget* parent_;
};

}  // namespace vd::script
