#pragma once

namespace vd::script {

class ScriptHost;

// The entries that talk to the main window and the user:
//   vdMostrarConjuntoDeDatos(Id)   command message "accion=MostrarConjuntoDeDatos;Id=%d"
//   vdMostrarMensaje(Mensaje)      command message "accion=MostrarMensaje;Mensaje=%s"
//   vdSeleccionarRegistro(S)       the record picker (the statement is shown; 0 answers)
class MessageFunctions {
 public:
  static void registerIn(ScriptHost& host);
};

}  // namespace vd::script
