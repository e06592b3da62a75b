#pragma once

#include "WorkspaceTable.h"

#include <QString>
#include <functional>

namespace vd::data {
class Process;
}

namespace vd::session {

// What the login dialog hands over.
struct LoginRequest {
  int securityType = 1;  // 1 password, 2 the domain account
  QString workspace;
  QString domain;
  QString domainUser;
  QString password;
  QString user;
  QString language;
};

// Finds the workspace's connection record, checks the user against the user table of
// data source 2 and fills the session values.
class LoginExchange {
 public:
  enum class Outcome { Accepted, UserError, Exception };
  struct Result {
    Outcome outcome = Outcome::UserError;
    QString message;  // "Error de usuario" or "Excepcion: ..."
  };

  LoginExchange(vd::data::Process& process, WorkspaceTable table, QString demoSeedDir, QString demoDataDir);

  // Called with "accion=CargarPermisos;" when the user is accepted.
  std::function<void(const QString&)> CallBackPrincipal;

  Result run(const LoginRequest& request);

 private:
  vd::data::Process& process_;
  WorkspaceTable table_;
  QString demoSeedDir_;
  QString demoDataDir_;
};

}  // namespace vd::session
