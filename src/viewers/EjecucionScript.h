#pragma once

#include "viewers/SharedFormRecords.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>

namespace vd::data {
class Process;
class TvdQuery;
}  // namespace vd::data
namespace vd::script {
class ScriptHost;
}

namespace vd::viewers {

class FormRuntime;

// A script run from its designer against the session's databases, with the names its viewer
// gives it: a form's script in the form's runtime (its record and components), a dataset's
// or chart's with its rows. The form can be opened on a record so that its load events fire;
// every event is written to the trace with the routine it ran.
class EjecucionScript {
 public:
  EjecucionScript(vd::data::Process& process, const QString& tabla, int id);
  ~EjecucionScript();

  vd::script::ScriptHost& host();
  // The form's runtime (null for a dataset or chart): its record, for what a run needs set.
  FormRuntime* formulario() { return formulario_.get(); }
  // The text to run instead of the stored one.
  void setFuente(const QString& fuente);
  // Forms: loads a record (0: a new one) and fires the load events; nothing for the others.
  void abrirRegistro(int idRegistro);
  // Calls a routine with arguments written as in the script ("1, 'texto', True"); answers
  // its result as text (empty for a procedure). Script and database errors reach the caller.
  QString llamar(const QString& rutina, const QString& argumentos);
  // Each event fired, in order: the routine it ran ("CrearRegistro"), or the event's
  // routine name followed by " (sin rutina)" when the script has none; calls made from the
  // designer as "<rutina> (llamada)".
  const QStringList& traza() const { return traza_; }

  // The arguments of a call as values: numbers, quoted texts ('' for a quote), True/False.
  static QVariantList leerArgumentos(const QString& texto);

 private:
  QString tabla_;
  int id_;
  SharedFormRecords compartidos_;
  std::unique_ptr<FormRuntime> formulario_;
  std::unique_ptr<vd::data::TvdQuery> filas_;
  std::unique_ptr<vd::script::ScriptHost> host_;
  QStringList traza_;
};

}  // namespace vd::viewers
