#pragma once

#include "scripting/engine/Engine.h"
#include "scripting/engine/SilentScriptUi.h"

#include <QString>
#include <QStringList>

namespace vd::test {

// What scripts write (Write/WriteLn) and the messages they show, collected for checks.
class CaptureUi : public vd::script::SilentScriptUi {
 public:
  void write(const QString& text) override { output += text; }
  void showMessage(const QString& text) override { messages << text; }
  QString output;
  QStringList messages;
};

// What a program writes when it runs on an engine of its own.
inline QString runProgram(const QString& source) {
  vd::script::Engine engine;
  CaptureUi ui;
  engine.setUi(&ui);
  engine.setSource(source);
  engine.run();
  return ui.output;
}

}  // namespace vd::test
