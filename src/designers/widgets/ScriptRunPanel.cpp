/*
 * Runs a routine of the script in the attached editor under a ScriptDebugger and shows its stops,
 * variables and trace. Breakpoints are kept as 1-based line numbers in puntos_ and shown as
 * markers in editor margin 1, which uses 0-based lines. Ejecutar blocks until the run ends. At
 * each stop the debugger calls detenerse, which spins the nested loop espera_ until Continuar,
 * Saltar, Entrar or Detener passes an action through seguir and quits it. Button enabling follows
 * corriendo_ and whether espera_ is running.
 */
#include "ScriptRunPanel.h"

#include "CodeEditor.h"

#include "app/widgets/BusyCursor.h"
#include "scripting/host/ScriptHost.h"
#include "viewers/EjecucionScript.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QShortcut>
#include <QSpinBox>
#include <QSplitter>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <limits>

namespace vd::designers {

namespace {
constexpr int kMargenPuntos = 1;
// Marker numbers double as bit positions in the margin mask.
constexpr int kMarcaPunto = 2;   // a breakpoint
constexpr int kMarcaActual = 3;  // where the run stands

QPushButton* boton(const QString& texto, const QKeySequence& atajo, QWidget* parent) {
  auto* b = new QPushButton(texto, parent);
  // Keeps the button from becoming a default button when the panel sits in a dialog.
  b->setAutoDefault(false);
  if (!atajo.isEmpty()) {
    b->setShortcut(atajo);
    // For example, the tooltip reads "Continuar (F5)".
    b->setToolTip(QStringLiteral("%1 (%2)").arg(texto, atajo.toString(QKeySequence::NativeText)));
  }
  return b;
}
}  // namespace

ScriptRunPanel::ScriptRunPanel(vd::data::Process& process, const QString& tabla, CodeEditor* editor, QWidget* parent)
    : QWidget(parent), process_(process), tabla_(tabla), editor_(editor) {
  setObjectName(QStringLiteral("pnlEjecucion"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* fila = new QHBoxLayout;
  rutina_ = new QComboBox(this);
  rutina_->setObjectName(QStringLiteral("cmbRutina"));
  rutina_->setEditable(true);
  rutina_->setMinimumContentsLength(18);
  argumentos_ = new QLineEdit(this);
  argumentos_->setObjectName(QStringLiteral("txtArgumentos"));
  argumentos_->setPlaceholderText(QStringLiteral("argumentos: 1, 'texto', True"));
  fila->addWidget(new QLabel(QStringLiteral("Rutina"), this));
  fila->addWidget(rutina_);
  fila->addWidget(argumentos_, 1);
  // The record controls exist only for forms; elsewhere they stay null, and Ejecutar checks
  // abrirAntes_ before using them.
  if (tabla == QLatin1String("formulario")) {
    abrirAntes_ = new QCheckBox(QStringLiteral("Abrir el registro"), this);
    abrirAntes_->setToolTip(QStringLiteral("Carga el registro en el formulario y dispara sus eventos de carga antes"));
    registro_ = new QSpinBox(this);
    registro_->setRange(0, std::numeric_limits<int>::max());
    // The minimum value 0 is shown as "nuevo".
    registro_->setSpecialValueText(QStringLiteral("nuevo"));
    fila->addWidget(abrirAntes_);
    fila->addWidget(registro_);
  }
  ejecutar_ = boton(QStringLiteral("Ejecutar"), QKeySequence(Qt::CTRL | Qt::Key_F9), this);
  continuar_ = boton(QStringLiteral("Continuar"), QKeySequence(Qt::Key_F5), this);
  saltar_ = boton(QStringLiteral("Saltar"), QKeySequence(Qt::Key_F10), this);
  entrar_ = boton(QStringLiteral("Entrar"), QKeySequence(Qt::Key_F11), this);
  detener_ = boton(QStringLiteral("Detener"), QKeySequence(Qt::SHIFT | Qt::Key_F5), this);
  for (QPushButton* b : {ejecutar_, continuar_, saltar_, entrar_, detener_}) fila->addWidget(b);
  layout->addLayout(fila);

  auto* partes = new QSplitter(this);
  variables_ = new QTreeWidget(partes);
  variables_->setObjectName(QStringLiteral("trvVariables"));
  variables_->setHeaderLabels({QStringLiteral("Variable"), QStringLiteral("Valor")});
  traza_ = new QListWidget(partes);
  traza_->setObjectName(QStringLiteral("lstTraza"));
  partes->addWidget(variables_);
  partes->addWidget(traza_);
  layout->addWidget(partes, 1);
  estado_ = new QLabel(QStringLiteral("Marque puntos de detención con un clic en el margen o Ctrl+B"), this);
  estado_->setObjectName(QStringLiteral("lblEstadoEjecucion"));
  layout->addWidget(estado_);

  editor_->setMarginType(kMargenPuntos, QsciScintilla::SymbolMargin);
  editor_->setMarginWidth(kMargenPuntos, 14);
  editor_->setMarginSensitivity(kMargenPuntos, true);
  // The mask (1 << 2) | (1 << 3) = 12 lets this margin show both breakpoints and the current-line
  // arrow.
  editor_->setMarginMarkerMask(kMargenPuntos, (1 << kMarcaPunto) | (1 << kMarcaActual));
  editor_->markerDefine(QsciScintilla::Circle, kMarcaPunto);
  editor_->setMarkerBackgroundColor(QColor(0xc0, 0x39, 0x2b), kMarcaPunto);
  editor_->markerDefine(QsciScintilla::RightArrow, kMarcaActual);
  editor_->setMarkerBackgroundColor(QColor(0xf1, 0xc4, 0x0f), kMarcaActual);
  connect(editor_, &QsciScintilla::marginClicked, this,
          [this](int margen, int linea, Qt::KeyboardModifiers) { alternarPunto(linea + 1); });
  auto* punto = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_B), editor_);
  connect(punto, &QShortcut::activated, this, [this] { alternarPunto(editor_->lineaActual()); });

  connect(ejecutar_, &QPushButton::clicked, this, &ScriptRunPanel::Ejecutar);
  connect(continuar_, &QPushButton::clicked, this, &ScriptRunPanel::Continuar);
  connect(saltar_, &QPushButton::clicked, this, &ScriptRunPanel::Saltar);
  connect(entrar_, &QPushButton::clicked, this, &ScriptRunPanel::Entrar);
  connect(detener_, &QPushButton::clicked, this, &ScriptRunPanel::Detener);
  // At start nothing is running and espera_ is idle, so only "Ejecutar" is enabled.
  actualizarBotones();
}

void ScriptRunPanel::setRutinas(const QStringList& rutinas) {
  // The routine typed or chosen before the refresh is put back when it was not empty.
  const QString actual = rutina_->currentText();
  rutina_->clear();
  rutina_->addItems(rutinas);
  if (!actual.isEmpty()) rutina_->setCurrentText(actual);
}

bool ScriptRunPanel::alternarPunto(int linea) {
  // remove returns true when the line was a breakpoint, so the call toggles it; the return value
  // tells whether the line now has a breakpoint.
  if (puntos_.remove(linea)) {
    editor_->markerDelete(linea - 1, kMarcaPunto);
    return false;
  }
  puntos_.insert(linea);
  editor_->markerAdd(linea - 1, kMarcaPunto);
  return true;
}

void ScriptRunPanel::actualizarBotones() {
  ejecutar_->setEnabled(!corriendo_);
  // The step buttons work only while a stop is waiting in espera_.
  for (QPushButton* b : {continuar_, saltar_, entrar_, detener_}) b->setEnabled(detenido());
}

void ScriptRunPanel::Ejecutar() {
  if (corriendo_) return;
  const QString rutina = rutina_->currentText().trimmed();
  if (rutina.isEmpty()) {
    estado_->setText(QStringLiteral("Elija la rutina que quiere ejecutar"));
    return;
  }
  // Set before alEmpezar runs, so the callback already sees corriendo() as true.
  corriendo_ = true;
  if (alEmpezar) alEmpezar();
  actualizarBotones();
  traza_->clear();
  variables_->clear();
  estado_->setText(QStringLiteral("Ejecutando %1…").arg(rutina));
  QString resultado;
  try {
    vd::viewers::EjecucionScript ejecucion(process_, tabla_, id_);
    // The editor's current text is run, including edits that have not been saved.
    ejecucion.setFuente(editor_->text());
    vd::script::ScriptDebugger depurador(ejecucion.host().Scripter());
    depurador.setPuntos(puntos_);
    // The debugger calls this at each stop and goes on with the action it returns.
    depurador.alDetenerse = [this](const vd::script::ScriptDebugger::Parada& p) { return detenerse(p); };
    depurador.empezar();
    // On a form panel with the box checked, the record in registro_ (0 shown as "nuevo") is opened
    // before the routine is called.
    if (abrirAntes_ && abrirAntes_->isChecked()) ejecucion.abrirRegistro(registro_->value());
    resultado = ejecucion.llamar(rutina, argumentos_->text());
    // The run's trace is added after the stop lines detenerse already wrote; it is not added when
    // the call throws.
    for (const QString& linea : ejecucion.traza()) traza_->addItem(linea);
    estado_->setText(resultado.isEmpty() ? QStringLiteral("%1 terminó").arg(rutina)
                                         : QStringLiteral("%1 terminó: %2").arg(rutina, resultado));
  } catch (const vd::script::ScriptError& e) {
    // An error of class EAbort is shown as a stop rather than as an error.
    estado_->setText(e.exceptionClass() == QLatin1String("EAbort")
                         ? QStringLiteral("Ejecución detenida en la línea %1").arg(e.line())
                         : QStringLiteral("Error en la línea %1: %2").arg(e.line()).arg(e.description()));
    // The cursor jumps to the error only when its line is known.
    if (e.line() > 0) editor_->irALinea(e.line(), e.column());
  } catch (const std::exception& e) {
    estado_->setText(QString::fromUtf8(e.what()));
  }
  // Both catch branches fall through to here, so the arrow, corriendo_ and the buttons are reset
  // however the run ended.
  editor_->markerDeleteAll(kMarcaActual);
  corriendo_ = false;
  actualizarBotones();
}

vd::script::ScriptDebugger::Accion ScriptRunPanel::detenerse(const vd::script::ScriptDebugger::Parada& parada) {
  // Only one current-line arrow is shown; the stop's 1-based line becomes a 0-based marker line.
  editor_->markerDeleteAll(kMarcaActual);
  editor_->markerAdd(parada.linea - 1, kMarcaActual);
  editor_->irALinea(parada.linea, parada.columna);
  traza_->addItem(QStringLiteral("Detenido en la línea %1 (%2)")
                      .arg(parada.linea)
                      .arg(parada.rutina.isEmpty() ? QStringLiteral("bloque principal") : parada.rutina));
  estado_->setText(QStringLiteral("Detenido en la línea %1 de %2: F5 continúa, F10 salta, F11 entra, Mayús+F5 detiene")
                       .arg(parada.linea)
                       .arg(parada.rutina));
  mostrarVariables(parada);
  // This is the action returned when the loop is quit without seguir choosing one.
  accion_ = vd::script::ScriptDebugger::Accion::Continuar;
  if (alDetenerse)
    QMetaObject::invokeMethod(
        this, [this] { alDetenerse(); }, Qt::QueuedConnection);
  // The window goes on answering while the script waits here.
  QMetaObject::invokeMethod(this, &ScriptRunPanel::actualizarBotones, Qt::QueuedConnection);
  // The script's call stack waits in this nested loop until seguir quits it.
  espera_.exec();
  // The loop has ended, so the step buttons are disabled again until the next stop.
  actualizarBotones();
  return accion_;
}

void ScriptRunPanel::seguir(vd::script::ScriptDebugger::Accion accion) {
  // Outside a stop the step actions are ignored, including their keyboard shortcuts.
  if (!detenido()) return;
  accion_ = accion;
  espera_.quit();
}

void ScriptRunPanel::mostrarVariables(const vd::script::ScriptDebugger::Parada& parada) {
  variables_->clear();
  auto grupo = [this](const QString& titulo, const QList<QPair<QString, QVariant>>& valores) {
    auto* raiz = new QTreeWidgetItem(variables_, {titulo});
    for (const auto& [nombre, valor] : valores)
      new QTreeWidgetItem(raiz, {nombre, valor.isValid() ? valor.toString() : QStringLiteral("(nulo)")});
    raiz->setExpanded(true);
  };
  grupo(QStringLiteral("Locales"), parada.locales);
  grupo(QStringLiteral("Globales"), parada.globales);
  variables_->resizeColumnToContents(0);
}

}  // namespace vd::designers
