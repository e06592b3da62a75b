/*
 * Reads the client's command-line parameters into the data layer's run-log and local-model flags
 * and into the command-line record.
 */
#include "ClientContext.h"

namespace vd::app {

void ClientContext::LeerParametrosLinea(const QStringList& parameters) {
  // Cleared first, so the flag holds only when this list names -MNLOCAL.
  process.modeloLocal = false;
  QString text;
  for (const QString& parameter : parameters) {
    const QString upper = parameter.toUpper();
    if (upper == QLatin1String("-GRABARLOG")) process.runLog().setEnabled(true);
    if (upper == QLatin1String("-MNLOCAL")) process.modeloLocal = true;
    text += parameter + QLatin1Char(';');
  }
  lineaComandos.setText(text);
}

}  // namespace vd::app
