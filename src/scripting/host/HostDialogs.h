#pragma once

#include <QString>

namespace vd::script {

// The parts of the client's user interface that extension functions reach
// besides the engine's own dialogs (ScriptUi): the record picker of
// vdSeleccionarRegistro and opening a file with the desktop's default
// application. The client implements it with widgets; vdtool with the console.
class HostDialogs {
 public:
  virtual ~HostDialogs();

  // Lets the user pick a record of the statement's rows; answers its Id, 0 for none.
  virtual int selectRecord(const QString& statement) = 0;
  // Opens a file with the application the desktop has for it; false when none could.
  virtual bool openDocument(const QString& path) = 0;
};

}  // namespace vd::script
