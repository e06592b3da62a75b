#pragma once

class QDialog;
class QDialogButtonBox;

namespace vd::app {

// The "Aceptar" and "Cancelar" of a dialog (btnAceptar, btnCancelar): "Cancelar" rejects it,
// "Aceptar" emits accepted() for the dialog to check and store before it accepts.
QDialogButtonBox* botonesAceptarCancelar(QDialog* dialog);

}  // namespace vd::app
