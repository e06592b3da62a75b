#pragma once

#include "scripting/engine/ScriptDebugger.h"

#include <QEventLoop>
#include <QSet>
#include <QWidget>
#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSpinBox;
class QTreeWidget;

namespace vd::data {
class Process;
}

namespace vd::designers {

class CodeEditor;

// The script designer's run panel: calls a routine of the script being edited, with
// arguments, against the session's databases and in its viewer's runtime (a form may first
// open a record, firing its load events); stops at the breakpoints set in the editor's
// margin (a click, or Ctrl+B on the line), where it shows the routine's variables and the
// globals; F5 goes on, F10 steps over a call, F11 into it, Shift+F5 ends the run. The trace
// lists the events the form fired with the routine each ran, the calls and the stops.
class ScriptRunPanel : public QWidget {
  Q_OBJECT
 public:
  ScriptRunPanel(vd::data::Process& process, const QString& tabla, CodeEditor* editor, QWidget* parent = nullptr);

  void setActualId(int id) { id_ = id; }
  void setRutinas(const QStringList& rutinas);
  // Runs the chosen routine now; answers once the run ended (the stops happen inside).
  void Ejecutar();
  void Continuar() { seguir(vd::script::ScriptDebugger::Accion::Continuar); }
  void Saltar() { seguir(vd::script::ScriptDebugger::Accion::Saltar); }
  void Entrar() { seguir(vd::script::ScriptDebugger::Accion::Entrar); }
  void Detener() { seguir(vd::script::ScriptDebugger::Accion::Detener); }
  bool alternarPunto(int linea);
  bool corriendo() const { return corriendo_; }
  bool detenido() const { return espera_.isRunning(); }
  // Called when a run starts, for the window to bring the panel forward.
  std::function<void()> alEmpezar;
  // Called at each stop once the panel shows it (tests act there).
  std::function<void()> alDetenerse;

  QComboBox* rutina() const { return rutina_; }
  QLineEdit* argumentos() const { return argumentos_; }
  QSpinBox* registro() const { return registro_; }
  QCheckBox* abrirAntes() const { return abrirAntes_; }
  QTreeWidget* variables() const { return variables_; }
  QListWidget* traza() const { return traza_; }
  QLabel* estado() const { return estado_; }

 private:
  vd::script::ScriptDebugger::Accion detenerse(const vd::script::ScriptDebugger::Parada& parada);
  void seguir(vd::script::ScriptDebugger::Accion accion);
  void actualizarBotones();
  void mostrarVariables(const vd::script::ScriptDebugger::Parada& parada);

  vd::data::Process& process_;
  QString tabla_;
  int id_ = 0;
  CodeEditor* editor_;
  QSet<int> puntos_;
  bool corriendo_ = false;
  QEventLoop espera_;
  vd::script::ScriptDebugger::Accion accion_ = vd::script::ScriptDebugger::Accion::Continuar;
  QComboBox* rutina_;
  QLineEdit* argumentos_;
  QSpinBox* registro_ = nullptr;
  QCheckBox* abrirAntes_ = nullptr;
  QPushButton* ejecutar_;
  QPushButton* continuar_;
  QPushButton* saltar_;
  QPushButton* entrar_;
  QPushButton* detener_;
  QTreeWidget* variables_;
  QListWidget* traza_;
  QLabel* estado_;
};

}  // namespace vd::designers
