#pragma once

#include <QString>
#include <functional>

class QObject;
class QWidget;

namespace vd::app {
class ProgressReporter;
}
namespace vd::data {
class CargaPorPartes;
class TvdQuery;
}  // namespace vd::data

namespace vd::viewers {

// A select read on a worker thread while the window keeps painting, its rows reaching this
// thread in parts: the status bar shows the work with a Cancel (Escape too), `recibir` runs
// here whenever rows came, and `area` (the grid that fills with them) takes the user's
// input meanwhile; nothing else does, so the viewer's objects are not touched from two
// threads. Cancel stops the statement on the server where the back-end can, and the rows
// that came are kept.
struct LecturaEnSegundoPlano {
  vd::app::ProgressReporter& progreso;
  QObject* contexto;        // where `recibir` is called; a call left after the end is dropped
  QWidget* area = nullptr;  // input passes to it while the rows come
  QString texto;            // what the status bar says while the statement runs

  // Runs `sentencia` (which reads into `carga`) to its end, the error it raised rethrown
  // here. Answers whether the user cancelled. The caller says how it ended
  // (ProgressReporter::TerminarTrabajo).
  bool ejecutar(vd::data::TvdQuery& consulta, vd::data::CargaPorPartes& carga, const std::function<void()>& sentencia,
                const std::function<void()>& recibir);
};

}  // namespace vd::viewers
