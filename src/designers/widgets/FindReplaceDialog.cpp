/*
 * Runs find and replace in a modeless dialog parented to a CodeEditor, driving the editor's
 * findFirst, findNext and replace calls. A search started by findFirst is continued by findNext
 * and leaves the match selected. replace and the selection check in reemplazar act on that current
 * match. Results are reported in the status label under the buttons.
 */
#include "FindReplaceDialog.h"

#include "CodeEditor.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace vd::designers {

// Parenting the dialog to the editor keeps it with that window and deletes it along with the
// editor.
FindReplaceDialog::FindReplaceDialog(CodeEditor* editor) : QDialog(editor), editor_(editor) {
  setObjectName(QStringLiteral("FrmBuscarReemplazar"));
  setWindowTitle(QStringLiteral("Buscar y reemplazar"));
  auto* layout = new QGridLayout(this);
  buscado_ = new QLineEdit(this);
  reemplazo_ = new QLineEdit(this);
  mayusculas_ = new QCheckBox(QStringLiteral("Distinguir mayúsculas"), this);
  palabra_ = new QCheckBox(QStringLiteral("Palabra completa"), this);
  estado_ = new QLabel(this);
  auto* siguiente = new QPushButton(QStringLiteral("&Siguiente"), this);
  auto* uno = new QPushButton(QStringLiteral("&Reemplazar"), this);
  auto* todos = new QPushButton(QStringLiteral("Reemplazar &todo"), this);
  auto* cerrar = new QPushButton(QStringLiteral("Cerrar"), this);
  // Enter in either field runs "Siguiente".
  siguiente->setDefault(true);
  layout->addWidget(new QLabel(QStringLiteral("Buscar"), this), 0, 0);
  layout->addWidget(buscado_, 0, 1);
  layout->addWidget(siguiente, 0, 2);
  layout->addWidget(new QLabel(QStringLiteral("Reemplazar por"), this), 1, 0);
  layout->addWidget(reemplazo_, 1, 1);
  layout->addWidget(uno, 1, 2);
  layout->addWidget(mayusculas_, 2, 1);
  layout->addWidget(todos, 2, 2);
  layout->addWidget(palabra_, 3, 1);
  layout->addWidget(cerrar, 3, 2);
  layout->addWidget(estado_, 4, 0, 1, 3);
  connect(siguiente, &QPushButton::clicked, this, &FindReplaceDialog::siguiente);
  connect(uno, &QPushButton::clicked, this, &FindReplaceDialog::reemplazar);
  connect(todos, &QPushButton::clicked, this, &FindReplaceDialog::reemplazarTodo);
  connect(cerrar, &QPushButton::clicked, this, &QDialog::close);
}

void FindReplaceDialog::mostrar(const QString& texto, bool reemplazar) {
  // A multi-line selection is not copied into the search field, which keeps its previous text.
  if (!texto.isEmpty() && !texto.contains(QLatin1Char('\n'))) buscado_->setText(texto);
  show();
  raise();
  activateWindow();
  (reemplazar && !buscado_->text().isEmpty() ? reemplazo_ : buscado_)->setFocus();
  // Selecting the search text lets the user type over it at once.
  buscado_->selectAll();
}

bool FindReplaceDialog::buscarDesde(bool desdeElPrincipio) {
  const QString texto = buscado_->text();
  if (texto.isEmpty()) return false;
  // Line and index 0 start the search at the top; -1 passes no position, as used when continuing
  // from the cursor.
  const int linea = desdeElPrincipio ? 0 : -1;
  const bool hallado = editor_->findFirst(texto, false, mayusculas_->isChecked(), palabra_->isChecked(),
                                          /*wrap*/ true, /*forward*/ true, linea, desdeElPrincipio ? 0 : -1);
  // A hit clears any earlier "not found" message.
  estado_->setText(hallado ? QString() : QStringLiteral("No se encontró «%1»").arg(texto));
  return hallado;
}

bool FindReplaceDialog::siguiente() { return buscarDesde(false); }

bool FindReplaceDialog::reemplazar() {
  // The selection is replaced only when it is the text looked for; then the next one is shown.
  const Qt::CaseSensitivity cs = mayusculas_->isChecked() ? Qt::CaseSensitive : Qt::CaseInsensitive;
  // Case follows the check box, so searching "Foo" with the box unchecked replaces a selected
  // "foo"; whole-word is not checked here.
  if (editor_->hasSelectedText() && editor_->selectedText().compare(buscado_->text(), cs) == 0)
    editor_->replaceSelectedText(reemplazo_->text());
  // After replacing, or when the selection was not a match, the next match is found and selected.
  return siguiente();
}

int FindReplaceDialog::reemplazarTodo() {
  const QString texto = buscado_->text();
  // An empty search replaces nothing and leaves the status line as it was.
  if (texto.isEmpty()) return 0;
  int n = 0;
  // The undo grouping lets one undo step restore every replacement made below.
  editor_->beginUndoAction();
  // From the top, without wrapping, so that a replacement containing the text is not found again.
  bool hallado = editor_->findFirst(texto, false, mayusculas_->isChecked(), palabra_->isChecked(), false, true, 0, 0);
  while (hallado) {
    // Replaces the match that the last findFirst or findNext selected.
    editor_->replace(reemplazo_->text());
    ++n;
    hallado = editor_->findNext();
  }
  editor_->endUndoAction();
  // With no matches this reads "0 reemplazos".
  estado_->setText(QStringLiteral("%1 reemplazos").arg(n));
  return n;
}

}  // namespace vd::designers
