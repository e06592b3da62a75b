#pragma once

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

}  // namespace vd::test
