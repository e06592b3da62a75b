/*
 * A QScintilla editor configured once in the constructor: a SQL or Pascal lexer, the given font, a
 * line-number margin that grows with the text, and Unix line ends. keyPressEvent takes the find,
 * replace and go-to-line keys before handing every other key to QsciScintilla. The find dialog is
 * created on first use and reused afterwards.
 */
#include "CodeEditor.h"

#include "FindReplaceDialog.h"

#include <QInputDialog>
#include <QKeyEvent>

namespace vd::designers {

CodeEditor::CodeEditor(Lenguaje lenguaje, const QFont& fuente, QWidget* parent) : QsciScintilla(parent) {
  setObjectName(QStringLiteral("edtCodigo"));
  // The lexer is parented to the editor, so it is deleted along with it.
  QsciLexer* lexer = lenguaje == Lenguaje::Sql ? static_cast<QsciLexer*>(new QsciLexerSQL(this))
                                               : static_cast<QsciLexer*>(new QsciLexerPascal(this));
  lexer->setDefaultFont(fuente);
  lexer->setFont(fuente);
  setLexer(lexer);
  setUtf8(true);
  setMarginType(0, QsciScintilla::NumberMargin);
  setMarginsFont(fuente);
  setMarginLineNumbers(0, true);
  setBraceMatching(QsciScintilla::SloppyBraceMatch);
  setAutoIndent(true);
  setIndentationsUseTabs(false);
  setTabWidth(2);
  setCaretLineVisible(true);
  setCaretLineBackgroundColor(QColor(0xf2, 0xf6, 0xfc));
  setWrapMode(QsciScintilla::WrapNone);
  setEolMode(QsciScintilla::EolUnix);
  connect(this, &QsciScintilla::linesChanged, this, &CodeEditor::ajustarMargen);
  ajustarMargen();
}

// The margin is sized to the text "0" followed by the larger of the line count and 99. For
// example, 1500 lines measure "01500", and any count up to 99 measures "099".
void CodeEditor::ajustarMargen() { setMarginWidth(0, QStringLiteral("0%1").arg(qMax(lines(), 99))); }

void CodeEditor::irALinea(int linea, int columna) {
  // Converts from 1-based to 0-based and clamps. 0 or less goes to the first line, and a number
  // past the end goes to the last line.
  const int l = qBound(0, linea - 1, qMax(0, lines() - 1));
  setCursorPosition(l, qMax(0, columna - 1));
  ensureLineVisible(l);
  setFocus();
}

int CodeEditor::lineaActual() const {
  int linea = 0, indice = 0;
  getCursorPosition(&linea, &indice);
  return linea + 1;
}

FindReplaceDialog* CodeEditor::buscar() {
  // Held in a QPointer, so a dialog that has been destroyed reads as null and is created again,
  // parented to the editor.
  if (!buscar_) buscar_ = new FindReplaceDialog(this);
  return buscar_;
}

void CodeEditor::keyPressEvent(QKeyEvent* event) {
  const bool ctrl = event->modifiers() & Qt::ControlModifier;
  if (ctrl && (event->key() == Qt::Key_F || event->key() == Qt::Key_H)) {
    // Ctrl+H opens the dialog in replace mode; both keys pass the current selection as the text to
    // find.
    buscar()->mostrar(selectedText(), event->key() == Qt::Key_H);
    return;
  }
  if (event->key() == Qt::Key_F3) {
    buscar()->siguiente();
    return;
  }
  if (ctrl && event->key() == Qt::Key_G) {
    bool ok = false;
    // Offers 1 up to the line count, starting at the current line; cancelling leaves the cursor
    // where it was.
    const int linea = QInputDialog::getInt(this, QStringLiteral("Ir a la línea"), QStringLiteral("Línea"),
                                           lineaActual(), 1, qMax(1, lines()), 1, &ok);
    if (ok) irALinea(linea);
    return;
  }
  QsciScintilla::keyPressEvent(event);
}

}  // namespace vd::designers
