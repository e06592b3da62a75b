#pragma once

#include <QString>
#include <optional>

class QWidget;

namespace vd::app {

// Where long work (exports, loads, copies) shows how far it has come: the status bar's
// progress panel in the client.
class ProgressReporter {
 public:
  virtual ~ProgressReporter() = default;
  // visible: true shows the progress panel, false hides it, nothing leaves it.
  virtual void ActualizaProgreso(std::optional<bool> visible, int minimo, int maximo, int progreso) = 0;

  // Long work the user may stop: the progress offers a Cancel, and until TerminarTrabajo
  // only that button (and Escape) takes the user's input while the window keeps painting.
  virtual void IniciarTrabajo(const QString& texto) { (void)texto; }
  // While the work runs, input to this area passes too (the grid that fills as the rows of a
  // query arrive can be scrolled meanwhile).
  virtual void PermitirEntrada(QWidget* area) { (void)area; }
  // How far the work has come ("Cargando «Clientes»: 12.000 filas…"), in the status bar.
  virtual void MostrarAvance(const QString& texto) { (void)texto; }
  virtual bool Cancelado() const { return false; }
  // The work is over: its outcome shows in the status bar.
  virtual void TerminarTrabajo(const QString& resultado) { (void)resultado; }
};

}  // namespace vd::app
