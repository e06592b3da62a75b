#pragma once

#include "scripting/host/HostDialogs.h"

#include <QTextStream>

namespace vd::script {

// The host dialogs of command-line runs: the record picker shows the
// statement and picks nothing, documents are named instead of opened.
class ConsoleHostDialogs : public HostDialogs {
 public:
  explicit ConsoleHostDialogs(QTextStream& out) : out_(out) {}

  int selectRecord(const QString& statement) override;
  bool openDocument(const QString& path) override;

 private:
  QTextStream& out_;
};

}  // namespace vd::script
