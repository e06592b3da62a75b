/*
 * Registers the script functions that reach the main window and the user. The first two send a
 * command string through the host, and the third asks the host's record picker for a record Id.
 */
#include "scripting/host/MessageFunctions.h"

#include "scripting/engine/CallArgs.h"
#include "scripting/engine/ScriptUi.h"
#include "scripting/host/HostDialogs.h"
#include "scripting/host/ScriptHost.h"

namespace vd::script {

void MessageFunctions::registerIn(ScriptHost& host) {
  Engine& engine = host.Scripter();
  // The lambdas keep a raw pointer to the host, so they are valid only while the host lives.
  ScriptHost* owner = &host;
  engine.registerFunction(QStringLiteral("procedure vdMostrarConjuntoDeDatos(Id: Integer)"), [owner](CallArgs& a) {
    owner->sendCommand(QStringLiteral("accion=MostrarConjuntoDeDatos;Id=%1").arg(a.integer(0)));
    return Value();
  });
  engine.registerFunction(QStringLiteral("procedure vdMostrarMensaje(Mensaje: string)"), [owner](CallArgs& a) {
    owner->sendCommand(QStringLiteral("accion=MostrarMensaje;Mensaje=%1").arg(a.string(0)));
    return Value();
  });
  engine.registerFunction(QStringLiteral("function vdSeleccionarRegistro(Sentencia: string): Integer"),
                          [owner](CallArgs& a) {
                            // With no dialogs attached, the statement is only shown through the
                            // engine's message dialog and the answer is 0, meaning no record.
                            if (HostDialogs* dialogs = owner->dialogs())
                              return Value::fromInt(dialogs->selectRecord(a.string(0)));
                            a.ui().showMessage(QStringLiteral("Sentencia:[") + a.string(0) + QLatin1Char(']'));
                            return Value::fromInt(0);
                          });
}

}  // namespace vd::script
