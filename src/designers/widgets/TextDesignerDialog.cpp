/*
 * Builds the text designer: for configuration text a CodeEditor alone, for a script the editor
 * beside a routine tree, over a tab area holding the "Compilar" error list and the run panel.
 * SetActualId loads the row through fila_, decides whether "Compilar" shows and refreshes the
 * routines. "Aceptar" runs Grabar inside reportErrors under a busy cursor and closes only when the
 * store succeeded. Compilar hands the editor's text to the comprobar callback and lists and marks
 * the one error it returns. reject does not close while a run is in progress.
 */
#include "TextDesignerDialog.h"

#include "CodeEditor.h"
#include "ScriptRunPanel.h"

#include "app/widgets/BusyCursor.h"
#include "app/widgets/DialogButtons.h"
#include "app/widgets/ErrorReport.h"
#include "scripting/engine/ScriptOutline.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace vd::designers {

namespace {
// Defined with a pale background only in script mode; Compilar clears it and sets it on the error
// line.
constexpr int kMarcaError = 1;  // the editor's marker of a line with an error
}

TextDesignerDialog::TextDesignerDialog(vd::data::Process& process, TextoDeFila::Clase clase, const QString& tabla,
                                       QWidget* parent)
    : QDialog(parent), fila_(process, clase) {
  const bool script = clase == TextoDeFila::Clase::Script;
  fila_.SetTabla(tabla);
  setObjectName(script ? QStringLiteral("FrmManScript") : QStringLiteral("FrmManConjuntoDato02"));
  setWindowTitle(script ? QStringLiteral("Codigo Script") : QStringLiteral("Configuracion"));
  auto* layout = new QVBoxLayout(this);
  // The session's font: the designer opens over a tab of the main window, which has it.
  const QFont fuente = parent ? parent->font() : font();
  editor_ = new CodeEditor(script ? CodeEditor::Lenguaje::Pascal : CodeEditor::Lenguaje::Sql, fuente, this);
  if (script) {
    auto* splitter = new QSplitter(this);
    rutinas_ = new QTreeWidget(splitter);
    rutinas_->setObjectName(QStringLiteral("trvRutinas"));
    rutinas_->setHeaderLabels({QStringLiteral("Rutinas")});
    rutinas_->setRootIsDecorated(false);
    splitter->addWidget(rutinas_);
    splitter->addWidget(editor_);
    splitter->setStretchFactor(0, 1);
    splitter->setStretchFactor(1, 4);
    // Below the text: the errors of "Compilar" and the run panel.
    auto* vertical = new QSplitter(Qt::Vertical, this);
    vertical->addWidget(splitter);
    abajo_ = new QTabWidget(vertical);
    errores_ = new QListWidget(abajo_);
    errores_->setObjectName(QStringLiteral("lstErrores"));
    abajo_->addTab(errores_, QStringLiteral("Errores"));
    ejecucion_ = new ScriptRunPanel(process, tabla, editor_, abajo_);
    abajo_->addTab(ejecucion_, QStringLiteral("Ejecutar"));
    // When the run panel starts a run, the tab area switches to it so its output is in view.
    ejecucion_->alEmpezar = [this] { abajo_->setCurrentWidget(ejecucion_); };
    vertical->addWidget(abajo_);
    vertical->setStretchFactor(0, 4);
    vertical->setStretchFactor(1, 1);
    layout->addWidget(vertical, 1);
    // Compilar stores the line in UserRole and the column in UserRole + 1; activation and a single
    // click both jump there.
    connect(errores_, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) {
      editor_->irALinea(item->data(Qt::UserRole).toInt(), item->data(Qt::UserRole + 1).toInt());
    });
    connect(errores_, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
      editor_->irALinea(item->data(Qt::UserRole).toInt(), item->data(Qt::UserRole + 1).toInt());
    });
    // Only scripts get the marker; in "Configuracion" Compilar returns before touching markers
    // because errores_ is null.
    editor_->markerDefine(QsciScintilla::Background, kMarcaError);
    editor_->setMarkerBackgroundColor(QColor(0xf8, 0xd7, 0xda), kMarcaError);
    connect(rutinas_, &QTreeWidget::itemActivated, this,
            [this](QTreeWidgetItem* item) { editor_->irALinea(item->data(0, Qt::UserRole).toInt()); });
    connect(rutinas_, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem* item) { editor_->irALinea(item->data(0, Qt::UserRole).toInt()); });
    // The routines follow the text a moment after typing stops.
    auto* espera = new QTimer(this);
    espera->setSingleShot(true);
    // Single shot and restarted by each textChanged, so a burst of typing gives one
    // actualizarRutinas call 400 ms after the last change.
    espera->setInterval(400);
    connect(espera, &QTimer::timeout, this, &TextDesignerDialog::actualizarRutinas);
    connect(editor_, &QsciScintilla::textChanged, espera, qOverload<>(&QTimer::start));
  } else {
    layout->addWidget(editor_, 1);
  }
  auto* pie = new QHBoxLayout;
  posicion_ = new QLabel(this);
  pie->addWidget(posicion_, 1);
  if (script) {
    compilar_ = new QPushButton(QStringLiteral("Compilar"), this);
    compilar_->setObjectName(QStringLiteral("btnCompilar"));
    compilar_->setShortcut(Qt::Key_F9);
    compilar_->setToolTip(QStringLiteral("Revisar el script sin ejecutarlo (F9)"));
    compilar_->setAutoDefault(false);
    compilar_->hide();  // shown once someone can check the script
    connect(compilar_, &QPushButton::clicked, this, &TextDesignerDialog::Compilar);
    pie->addWidget(compilar_);
  }
  auto* buttons = vd::app::botonesAceptarCancelar(this);
  // An exception inside Grabar is reported by reportErrors and leaves grabado false, so the dialog
  // stays open unless the store succeeded.
  connect(buttons, &QDialogButtonBox::accepted, this, [this] {
    bool grabado = false;
    vd::app::reportErrors(this, [&] {
      const vd::app::BusyCursor espera;
      grabado = Grabar();
    });
    if (grabado) accept();
  });
  pie->addWidget(buttons);
  layout->addLayout(pie);
  connect(editor_, &QsciScintilla::cursorPositionChanged, this, [this](int linea, int indice) {
    posicion_->setText(QStringLiteral("Línea %1, columna %2").arg(linea + 1).arg(indice + 1));
  });
  resize(script ? 1000 : 820, 620);
}

bool TextDesignerDialog::Compilar() {
  // With no checker, or outside script mode, there is nothing to check, and the answer is true so
  // callers treat the script as compiled.
  if (!comprobar || !errores_) return true;
  // The previous marker and list go first, so only the latest result shows.
  editor_->markerDeleteAll(kMarcaError);
  errores_->clear();
  std::optional<vd::script::ScriptError> error;
  const bool hecho = vd::app::reportErrors(this, [&] {
    const vd::app::BusyCursor espera;
    error = comprobar(editor_->text());
  });
  // The Errores tab comes forward before the outcome is read, so it is in view even when the check
  // threw.
  abajo_->setCurrentWidget(errores_);
  // reportErrors has already shown the exception; no list item is added.
  if (!hecho) return false;
  if (!error) {
    auto* bien = new QListWidgetItem(QStringLiteral("El script compila sin errores."), errores_);
    bien->setForeground(QColor(0x26, 0x73, 0x4d));
    return true;
  }
  auto* item = new QListWidgetItem(
      QStringLiteral("Línea %1, columna %2: %3").arg(error->line()).arg(error->column()).arg(error->message()),
      errores_);
  item->setData(Qt::UserRole, error->line());
  item->setData(Qt::UserRole + 1, error->column());
  item->setForeground(QColor(0xc0, 0x39, 0x2b));
  if (error->line() > 0) editor_->markerAdd(error->line() - 1, kMarcaError);
  editor_->irALinea(error->line(), error->column());
  return false;
}

void TextDesignerDialog::SetActualId(int id) {
  if (ejecucion_) ejecucion_->setActualId(id);
  // The button's visibility is decided here, so comprobar must be assigned before SetActualId for
  // the button to appear.
  if (compilar_) compilar_->setVisible(bool(comprobar));
  id_ = id;
  editor_->setText(fila_.Leer(id));
  // Clearing the modified flag makes the loaded text count as unchanged.
  editor_->setModified(false);
  actualizarRutinas();
}

void TextDesignerDialog::reject() {
  // A run stopped at a breakpoint ends first; the window closes at the next attempt.
  if (ejecucion_ && ejecucion_->corriendo()) {
    ejecucion_->Detener();
    return;
  }
  QDialog::reject();
}

void TextDesignerDialog::actualizarRutinas() {
  // Only script mode has the tree.
  if (!rutinas_) return;
  rutinas_->clear();
  QStringList llamables;
  for (const auto& r : vd::script::ScriptOutline::leer(editor_->text())) {
    auto* item = new QTreeWidgetItem(rutinas_, {r.nombre});
    // The routine's line goes in UserRole, read by the tree's click and activation handlers;
    // functions are blue, procedures take the palette's text colour.
    item->setData(0, Qt::UserRole, r.linea);
    item->setToolTip(0, QStringLiteral("%1 %2, línea %3")
                            .arg(r.funcion ? QStringLiteral("function") : QStringLiteral("procedure"), r.nombre)
                            .arg(r.linea));
    item->setForeground(0, r.funcion ? QColor(0x1a, 0x5f, 0xb4) : palette().color(QPalette::Text));
    // Names with a dot are listed in the tree but not offered to the run panel; the rest go once
    // each, compared without regard to case.
    if (!r.nombre.contains(QLatin1Char('.')) && !llamables.contains(r.nombre, Qt::CaseInsensitive))
      llamables << r.nombre;
  }
  // ejecucion_ is not null here, since it is created in the same script branch as rutinas_.
  ejecucion_->setRutinas(llamables);
}

bool TextDesignerDialog::Grabar() {
  if (fila_.Grabar(id_, editor_->text())) return true;
  // When fila_.Grabar answers false without throwing, the text from sinFila goes to Informar if it
  // is set, otherwise to a message box.
  const QString aviso = fila_.sinFila(id_);
  if (Informar)
    Informar(aviso);
  else
    QMessageBox::information(this, windowTitle(), aviso);
  return false;
}

}  // namespace vd::designers
