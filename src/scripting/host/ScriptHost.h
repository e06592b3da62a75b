#pragma once

#include "scripting/engine/Engine.h"
#include "scripting/host/HostSettings.h"

#include <QHash>
#include <QString>
#include <QVariant>
#include <functional>
#include <vector>

namespace vd::data {
class Process;
class TMemDataSet;
class TvdQuery;
}  // namespace vd::data

namespace vd::script {

class DataSetObject;
class HostDialogs;
class ScriptPage;
class ScriptUi;

// The script host of one viewer (a dataset viewer or a form runtime): it owns
// the engine that runs the viewer's script, registers the client's extension
// functions, classes and variables on creation, and the viewer's components
// under their names. Every run uses the same engine, so global script
// variables keep their values between runs; there is no shared engine.
//
// Errors of the engine (compile errors, unhandled script exceptions, data
// errors raised inside extension functions) are not caught here: they reach
// the viewer as ScriptError.
class ScriptHost {
 public:
  // Where command messages go ("accion=MostrarConjuntoDeDatos;Id=7").
  using CommandCallback = std::function<void(const QString& message)>;

  explicit ScriptHost(vd::data::Process& process, HostSettings settings = HostSettings());
  ~ScriptHost();
  ScriptHost(const ScriptHost&) = delete;
  ScriptHost& operator=(const ScriptHost&) = delete;

  // The engine, for what viewers add of their own (functions, variables,
  // classes: see Engine and HostRegistry).
  Engine& Scripter() { return engine_; }
  vd::data::Process& process() { return process_; }
  HostSettings& settings() { return settings_; }

  // The script text of the viewer's object.
  void setSource(const QString& source, const QString& fileName = QString());
  const QString& source() const { return engine_.source(); }
  // Whether the source holds the routine that handles an event of a
  // component with the semicolon right after its name: a plain,
  // case-sensitive search for NombreMetodo + NombreComponente + ";".
  bool ExisteMetodo(const QString& nombreComponente, const QString& nombreMetodo) const;

  // Runs the main block or a routine by name (compiling first when needed)
  // with "." as decimal separator; the client's separator is back
  // afterwards, also when the run fails.
  void runMain();
  QVariant runRoutine(const QString& name, const QVariantList& args = {});
  Value runRoutineValue(const QString& name, const std::vector<Value>& args);

  // The command-message sink; without one, messages are dropped.
  const CommandCallback& CallBack() const { return callBack_; }
  void SetCallBack(CommandCallback callBack) { callBack_ = std::move(callBack); }
  void sendCommand(const QString& message) const;

  // Components: script objects that scripts reach by name (datasets, the
  // tab page, editors, grids). A viewer registers the class of its widget
  // (Scripter().registerClass(..., "TComponent")), wraps the widget in a
  // ComponentObject of that class and registers it under the widget's name.
  // Registering a name again swaps the object, without recompiling the
  // script when the class is the same; the object registered before is cut
  // off (freed), so scripts that kept it get an error instead of reaching
  // what may be gone.
  void registerComponent(const QString& name, const Value& object);
  // The name then answers nil; the object is cut off.
  void unregisterComponent(const QString& name);
  Value component(const QString& name) const;

  // The host's dataset, registered under its component name: a viewer's
  // query (as TvdQuery) or in-memory record (as TvdTable). The object of a
  // dataset set before is cut off from it.
  void SetConjuntoDeDatos(vd::data::TvdQuery& query, const QString& name = QStringLiteral("ConjuntoDeDatos"));
  void SetConjuntoDeDatos(vd::data::TMemDataSet& table, const QString& name = QStringLiteral("ConjuntoDeDatos"));
  void ClearConjuntoDeDatos();
  DataSetObject* ConjuntoDeDatos() const { return conjuntoDeDatos_; }

  // The tab page of the viewer, registered as "Pagina" (TTabSheet); null clears it.
  void SetPagina(ScriptPage* page);
  ScriptPage* Pagina() const { return pagina_; }

  // Output and the engine's dialogs (ShowMessage, MessageDlg, InputBox).
  void setUi(ScriptUi* ui) { engine_.setUi(ui); }
  // The record picker and the document opener; without them the picker
  // only shows the statement and documents cannot be opened.
  void setDialogs(HostDialogs* dialogs) { dialogs_ = dialogs; }
  HostDialogs* dialogs() const { return dialogs_; }

  // What runs every few thousand statements of a script so that the window
  // stays responsive; by default the pending events of the application
  // object, when there is one.
  void setEventPump(std::function<void()> pump);

 private:
  void setDataSetComponent(DataSetObject* object, const QString& name);
  void detachDataSet();
  // The host's dataset is no longer the component of that name once another object is.
  void forgetDataSet(const QString& key, const Object* next);

  vd::data::Process& process_;
  HostSettings settings_;
  Engine engine_;
  CommandCallback callBack_;
  HostDialogs* dialogs_ = nullptr;
  // component name in lower case -> object and the class it was registered with
  struct Component {
    QString className;
    Value object;
  };
  QHash<QString, Component> components_;
  DataSetObject* conjuntoDeDatos_ = nullptr;  // kept alive by components_
  QString conjuntoDeDatosName_;
  ScriptPage* pagina_ = nullptr;
};

}  // namespace vd::script
