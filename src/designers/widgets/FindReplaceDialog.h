#pragma once

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;

namespace vd::designers {

class CodeEditor;

// Find and replace in a code editor, beside it (not modal): the next match from the cursor,
// wrapping at the end; the current match replaced; every match replaced in one undo step.
class FindReplaceDialog : public QDialog {
  Q_OBJECT
 public:
  explicit FindReplaceDialog(CodeEditor* editor);

  void mostrar(const QString& texto, bool reemplazar);
  // Answers whether a match was found (and selected).
  bool siguiente();
  bool reemplazar();
  int reemplazarTodo();
  QLineEdit* buscado() const { return buscado_; }
  QLineEdit* reemplazo() const { return reemplazo_; }
  QLabel* estado() const { return estado_; }

 private:
  bool buscarDesde(bool desdeElPrincipio);
  CodeEditor* editor_;
  QLineEdit* buscado_;
  QLineEdit* reemplazo_;
  QCheckBox* mayusculas_;
  QCheckBox* palabra_;
  QLabel* estado_;
};

}  // namespace vd::designers
