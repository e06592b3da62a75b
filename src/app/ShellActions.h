#pragma once

#include <QString>
#include <optional>

namespace vd::app {

// What command messages can ask of the main window.
class ShellActions {
 public:
  virtual ~ShellActions() = default;
  virtual void CerrarPestanaActiva() = 0;
  virtual void MostrarObjeto(int tipoObjeto, int id) = 0;
  virtual void MostrarFormulario(const QString& tabla, int id, bool disenando) = 0;
  virtual void MostrarPaginaWeb(const QString& pagina, const QString& titulo) = 0;
  virtual void ActualizarBarra(const QString& mensaje) = 0;
  virtual void CerrarAplicacion() = 0;
  virtual void MostrarConjuntoDeDatos(int id) = 0;
  virtual void IniciarSesionCliente() = 0;
  // visible: true shows the progress panel, false hides it, nothing leaves it.
  virtual void ActualizaProgreso(std::optional<bool> visible, int minimo, int maximo, int progreso) = 0;
  virtual void MostrarMensaje(const QString& mensaje) = 0;
};

}  // namespace vd::app
