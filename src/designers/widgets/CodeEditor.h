#pragma once

#include "designers/widgets/Qscintilla.h"

#include <QPointer>

namespace vd::designers {

class FindReplaceDialog;

// The designers' code editor: SQL or Pascal colouring, line numbers, matching brackets,
// the given font (the session's), and Ctrl+F / Ctrl+H for find and replace, F3 for the
// next match, Ctrl+G to go to a line.
class CodeEditor : public QsciScintilla {
  Q_OBJECT
 public:
  enum class Lenguaje { Sql, Pascal };
  CodeEditor(Lenguaje lenguaje, const QFont& fuente, QWidget* parent = nullptr);

  // Puts the cursor at the start of a line (counted from 1) and shows it.
  void irALinea(int linea, int columna = 1);
  int lineaActual() const;
  FindReplaceDialog* buscar();

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void ajustarMargen();
  QPointer<FindReplaceDialog> buscar_;
};

}  // namespace vd::designers
