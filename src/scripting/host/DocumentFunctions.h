#pragma once

#include <QString>

namespace vd::script {

class ScriptHost;

// vdCorvanMostrarDocumento(Serie, Numero): fetches the stored PDF of a
// document (SERIE + NUMERO + ".pdf") from the document service, saves it as a
// new temporary file and opens it with the desktop's application. It never
// raises: a failed transfer or file ends it without a word.
class DocumentFunctions {
 public:
  static void registerIn(ScriptHost& host);

  // The whole behaviour, for hosts and tests.
  static void mostrarDocumento(ScriptHost& host, const QString& serie, const QString& numero);
};

}  // namespace vd::script
