#pragma once

#include <QString>

namespace vd::designers {

// The text editor of the designers' choice outside the client: the setting
// Designers/EditorExterno names its program, with any arguments before the file (for
// example "gedit" or "code --wait"); empty or missing, the designers open their own editor.
class EditorExterno {
 public:
  static constexpr const char* kAjuste = "Designers/EditorExterno";
  static QString programaConfigurado();

  // Writes the text to a new temporary file of that extension (".sql", ".pas"), readable by
  // its owner only, starts the program with the file's path as its last argument (no shell
  // comes between), waits for it to end with the client's events still running (a client
  // that is closing stops the wait), and answers the file's text; the file is removed. A
  // program that cannot be started throws std::runtime_error with the reason, and the
  // text stays as it was.
  static QString editar(const QString& programa, const QString& texto, const QString& extension);
};

}  // namespace vd::designers
