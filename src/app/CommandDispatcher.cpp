/*
 * Parses one command message into a TOParser record, reads its "accion" entry and runs the
 * matching branch, which reads its own keys from the same record and calls one ShellActions method
 * with them.
 */
#include "CommandDispatcher.h"

#include "ShellActions.h"
#include "data/TOParser.h"

namespace vd::app {

void CommandDispatcher::ProcesarAccion(const QString& message) {
  vd::data::TOParser record(message);
  auto text = [&record](const char* key) { return record.FieldByName(QLatin1String(key)).AsString(); };
  auto number = [&record](const char* key) { return record.FieldByName(QLatin1String(key)).AsInteger(); };
  const QString accion = text("accion");
  number("PaginaOrigen");  // read and of no effect

  if (accion == QLatin1String("CerrarPestanaActiva")) {
    shell_.CerrarPestanaActiva();
  } else if (accion == QLatin1String("MostrarObjeto")) {
    // The integer TipoObjeto goes through objectKindOf to become the ObjectKind the shell takes.
    shell_.MostrarObjeto(objectKindOf(number("TipoObjeto")), number("CodigoNavegacion"));
  } else if (accion == QLatin1String("MostrarFormulario")) {
    const int disenando = number("Disenando");
    const int id = number("Id");
    // Only the low byte of Disenando counts: 1 or 257 opens the form in design mode, 0 or 256 does
    // not.
    shell_.MostrarFormulario(text("Tabla"), id, (disenando & 0xFF) != 0);
  } else if (accion == QLatin1String("MostrarPaginaWeb")) {
    const QString titulo = text("Titulo");
    shell_.MostrarPaginaWeb(text("Pagina"), titulo);
  } else if (accion == QLatin1String("ActualizarBarra")) {
    shell_.ActualizarBarra(text("Mensaje"));
  } else if (accion == QLatin1String("Reiniciar") || accion == QLatin1String("CerrarAplicacion")) {
    shell_.CerrarAplicacion();
  } else if (accion == QLatin1String("MostrarConjuntoDeDatos")) {
    shell_.MostrarConjuntoDeDatos(number("Id"));
  } else if (accion == QLatin1String("CargarPermisos")) {
    shell_.IniciarSesionCliente();
  } else if (accion == QLatin1String("ActualizaProgreso")) {
    const QString visible = text("visible");
    // A visible of "1" gives true and "0" gives false; any other text leaves show empty, so the
    // shell receives no visibility choice.
    std::optional<bool> show;
    if (visible == QLatin1String("1"))
      show = true;
    else if (visible == QLatin1String("0"))
      show = false;
    shell_.ActualizaProgreso(show, number("minimo"), number("maximo"), number("progreso"));
  } else if (accion == QLatin1String("MostrarMensaje")) {
    // Scripts send it through vdMostrarMensaje; the shell shows the text.
    shell_.MostrarMensaje(text("Mensaje"));
  }
}

}  // namespace vd::app
