#pragma once

#include "scripting/engine/ScriptUi.h"

#include <QTextStream>

namespace vd::script {

// The user interface of command-line runs: output and dialog texts go to a
// stream, answers are read from another (standard input).
class ConsoleScriptUi : public ScriptUi {
 public:
  ConsoleScriptUi(QTextStream& out, QTextStream& in) : out_(out), in_(in) {}

  void write(const QString& text) override;
  void showMessage(const QString& text) override;
  int messageDialog(const QString& text, MessageType type, unsigned buttons) override;
  bool inputQuery(const QString& caption, const QString& prompt, QString& value) override;

 private:
  bool readLine(QString& line);

  QTextStream& out_;
  QTextStream& in_;
};

}  // namespace vd::script
