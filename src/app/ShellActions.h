#pragma once

#include "app/ObjectKind.h"
#include "app/ProgressReporter.h"

#include <QString>

namespace vd::app {

// What command messages can ask of the main window. Documents call it directly; the text
// messages are read into these calls only where scripts and stored definitions send them.
class ShellActions : public ProgressReporter {
 public:
  virtual ~ShellActions() = default;
  virtual void CerrarPestanaActiva() = 0;
  virtual void MostrarObjeto(ObjectKind tipo, int id) = 0;
  virtual void MostrarFormulario(const QString& tabla, int id, bool disenando) = 0;
  virtual void MostrarPaginaWeb(const QString& pagina, const QString& titulo) = 0;
  virtual void ActualizarBarra(const QString& mensaje) = 0;
  virtual void CerrarAplicacion() = 0;
  virtual void MostrarConjuntoDeDatos(int id) = 0;
  virtual void IniciarSesionCliente() = 0;
  virtual void MostrarMensaje(const QString& mensaje) = 0;
};

}  // namespace vd::app
