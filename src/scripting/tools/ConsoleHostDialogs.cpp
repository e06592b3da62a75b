/*
 * Prints each dialog's argument to the stream and returns a fixed answer: 0 from the record
 * picker, true for documents.
 */
#include "scripting/tools/ConsoleHostDialogs.h"

namespace vd::script {

int ConsoleHostDialogs::selectRecord(const QString& statement) {
  out_ << "Sentencia:[" << statement << "]\n";
  out_.flush();
  return 0;
}

bool ConsoleHostDialogs::openDocument(const QString& path) {
  out_ << "Documento: " << path << '\n';
  out_.flush();
  return true;
}

}  // namespace vd::script
