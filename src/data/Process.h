#pragma once

#include "ConnectionPool.h"
#include "ProxyValues.h"
#include "RunLog.h"
#include "SessionValues.h"
#include "StatementTimer.h"
#include "TOParser.h"
#include "modules/WorkspaceProfile.h"

#include <QHash>
#include <QString>
#include <atomic>
#include <functional>
#include <memory>

namespace vd::data {

class TMemDataSet;

// The values every part of one running client shares: who is logged in, the shared
// parameter record, the run log, the statement timer, the connection pool and the
// cache of table structure probes. One object is made by the program (or by a test)
// and handed to whoever needs it.
class Process {
 public:
  Process();
  ~Process();

  SessionValues session;
  // "IdRegistro", "Buscar" and a form's values travel from one object to the next here;
  // statements reach them as "@Key".
  TOParser parametros;
  bool modeloLocal = false;  // data source 1 is the local model cache
  ProxyValues proxy;         // set by the login dialog from the stored access settings
  // Tells the person at the screen something the data layer cannot raise (a tunnel request
  // that failed while reading): the client shows a message box, vdtool prints it on
  // standard error. Unset, the message goes to standard error.
  std::function<void(const QString&)> avisar;
  void avisarAlUsuario(const QString& mensaje) const;
  // Bytes of every tunnel request and reply of the run, written to the run log at exit.
  struct Trafico {
    std::atomic<qint64> enviados{0};
    std::atomic<qint64> recibidos{0};       // as they came over the wire
    std::atomic<qint64> descomprimidos{0};  // after decompression
  } trafico;

  // What the session's workspace does differently from the plain platform.
  vd::modules::WorkspaceProfile perfil() const { return vd::modules::WorkspaceProfile::of(session.workspace); }

  RunLog& runLog() { return runLog_; }
  StatementTimer& timer() { return timer_; }
  ConnectionPool& pool() { return pool_; }

  // Structure of a table as the ADO update builder probes it, once per table name.
  std::shared_ptr<TMemDataSet> structureProbe(const QString& table) const;
  void rememberStructureProbe(const QString& table, std::shared_ptr<TMemDataSet> probe);

 private:
  RunLog runLog_;
  StatementTimer timer_;
  ConnectionPool pool_;
  QHash<QString, std::shared_ptr<TMemDataSet>> probes_;
};

}  // namespace vd::data
