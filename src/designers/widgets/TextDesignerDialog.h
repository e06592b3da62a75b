#pragma once

#include "designers/TextoDeFila.h"

#include "scripting/engine/ScriptError.h"

#include <QDialog>
#include <functional>
#include <optional>

class QLabel;
class QListWidget;
class QPushButton;
class QTabWidget;
class QTreeWidget;

namespace vd::designers {

class CodeEditor;
class ScriptRunPanel;

// The designers of one text column of a metadata row, in the client's own editor:
// "Configuracion" (TFrmManConjuntoDato02) for a dataset's statements or a chart's
// definition, with SQL colouring; "Codigo Script" (TFrmManScript) for the script of a
// dataset, form or chart, with Pascal colouring and the script's routines beside it (a
// click goes to one). "Aceptar" stores the text and closes; "Cancelar" stores nothing.
class TextDesignerDialog : public QDialog {
  Q_OBJECT
 public:
  TextDesignerDialog(vd::data::Process& process, TextoDeFila::Clase clase, const QString& tabla,
                     QWidget* parent = nullptr);

  // Loads the row's text (0: an empty editor). Database errors reach the caller.
  void SetActualId(int id);
  int ActualId() const { return id_; }
  // Stores the editor's text; false when the row is gone (the person is told).
  bool Grabar();

  CodeEditor* editor() const { return editor_; }
  // The routines of the script (null for "Configuracion").
  QTreeWidget* rutinas() const { return rutinas_; }
  void actualizarRutinas();
  // Tests answer the message instead of a person.
  std::function<void(const QString&)> Informar;

  // "Compilar" (F9) on a script: checks it as its viewer would run it, without running it;
  // the error, when there is one, is listed with its line and column (a click goes there)
  // and its line marked. Answers whether the script compiled. Set by whoever knows the
  // viewers; without it the button does not show.
  std::function<std::optional<vd::script::ScriptError>(const QString& fuente)> comprobar;
  bool Compilar();
  QListWidget* errores() const { return errores_; }
  // The run panel of a script (null for "Configuracion").
  ScriptRunPanel* ejecucion() const { return ejecucion_; }

 protected:
  void reject() override;

 private:
  TextoDeFila fila_;
  int id_ = 0;
  CodeEditor* editor_;
  QTreeWidget* rutinas_ = nullptr;
  QLabel* posicion_;
  QListWidget* errores_ = nullptr;
  QPushButton* compilar_ = nullptr;
  QTabWidget* abajo_ = nullptr;
  ScriptRunPanel* ejecucion_ = nullptr;
};

}  // namespace vd::designers
