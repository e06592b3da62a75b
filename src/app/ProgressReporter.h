#pragma once

#include <optional>

namespace vd::app {

// Where long work (exports, loads, copies) shows how far it has come: the status bar's
// progress panel in the client.
class ProgressReporter {
 public:
  virtual ~ProgressReporter() = default;
  // visible: true shows the progress panel, false hides it, nothing leaves it.
  virtual void ActualizaProgreso(std::optional<bool> visible, int minimo, int maximo, int progreso) = 0;
};

}  // namespace vd::app
