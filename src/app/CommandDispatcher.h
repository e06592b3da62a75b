#pragma once

#include <QString>

namespace vd::app {

class ShellActions;

// ProcesarAccion: reads a command message ("accion=Name;Key=Value;...") and performs it
// on the shell. Keys ignore letter case, command names do not; unknown commands, empty
// texts and unknown keys do nothing. Errors of the effect reach the sender.
class CommandDispatcher {
 public:
  explicit CommandDispatcher(ShellActions& shell) : shell_(shell) {}
  void ProcesarAccion(const QString& message);

 private:
  ShellActions& shell_;
};

}  // namespace vd::app
