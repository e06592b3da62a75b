/*
 * Registers vdCorvanMostrarDocumento and holds its whole behaviour. It builds the PDF name from
 * series and number, fetches the file from the document service, writes it to a new temporary file
 * and asks the host's dialogs to open it. The script UI shows a message only when the service
 * returns nothing or the file cannot be opened. Exceptions derived from std::exception are
 * swallowed.
 */
#include "scripting/host/DocumentFunctions.h"

#include "data/TempFiles.h"
#include "scripting/engine/CallArgs.h"
#include "scripting/engine/Interpreter.h"
#include "scripting/engine/ScriptUi.h"
#include "scripting/host/DocumentService.h"
#include "scripting/host/HostDialogs.h"
#include "scripting/host/ScriptHost.h"

#include <QFile>

namespace vd::script {

namespace {

// A file of the temporary directory that did not exist before.
QString saveAsNewTemporaryFile(const QByteArray& content, const QString& suffix) {
  // Tries up to 10 candidate names. NewOnly makes open fail when the name exists, so no existing
  // file is overwritten and the next name is tried.
  for (int attempt = 0; attempt < 10; ++attempt) {
    QFile file(vd::data::temporaryFileName(suffix));
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) continue;
    // A short write removes the partial file and gives up without trying another name.
    if (file.write(content) != content.size()) {
      file.remove();
      return QString();
    }
    return file.fileName();
  }
  return QString();
}

}  // namespace

void DocumentFunctions::mostrarDocumento(ScriptHost& host, const QString& serie, const QString& numero) {
  // Both parts are trimmed before joining; for example, " A " and "0012" give "A0012.pdf". The
  // message below uses the untrimmed parts.
  const QString fileName = serie.trimmed() + numero.trimmed() + QStringLiteral(".pdf");
  ScriptUi& ui = host.Scripter().interpreter().ui();
  try {
    const QByteArray body = DocumentService(host.settings()).fetch(fileName);
    // An empty body means the service has no stored file for that name.
    if (body.isEmpty()) {
      ui.showMessage(QStringLiteral("No existe archivo digital para el documento %1").arg(serie + numero));
      return;
    }
    const QString path = saveAsNewTemporaryFile(body, QStringLiteral(".pdf"));
    // No temporary file could be written, so this returns without a message.
    if (path.isEmpty()) return;
    HostDialogs* dialogs = host.dialogs();
    // A host without a dialogs object is treated like a failed open.
    if (!dialogs || !dialogs->openDocument(path)) {
      ui.showMessage(QStringLiteral("Se ha producido un error al intentar abrir archivo %1, es posible que no "
                                    "tenga una aplicacion instalada para manejar este tipo de archivos")
                         .arg(path));
    }
  } catch (const std::exception&) {
    // the document is simply not shown
  }
}

void DocumentFunctions::registerIn(ScriptHost& host) {
  ScriptHost* owner = &host;
  host.Scripter().registerFunction(QStringLiteral("procedure vdCorvanMostrarDocumento(Serie: string; Numero: string)"),
                                   [owner](CallArgs& a) {
                                     mostrarDocumento(*owner, a.string(0), a.string(1));
                                     return Value();
                                   });
}

}  // namespace vd::script
