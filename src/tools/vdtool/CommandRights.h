#pragma once

#include "app/PermissionTable.h"

#include <QString>
#include <QStringList>

namespace vd::data {
class Process;
}

namespace vd::tool {

// Exit code of a command the user's rights refuse (EX_NOPERM of sysexits.h), apart from
// the 1 of a failure and the 2 of a wrong command line.
constexpr int kExitSinPermiso = 77;

// The administrator: the user with Id 1, who works on the databases directly.
constexpr int kIdAdministrador = 1;

// Functionalities of a dataset, numbered as ConjuntoDeDatos::Funcionalidades lists them.
constexpr int kFuncionalidadVisualizar = 1;
constexpr int kFuncionalidadExportar = 6;

// The right to run statements of one's own on the workspace's databases (vdtool query and
// scripts run logged in): a permission row on the main window (Tipo_objeto 0, Id_objeto 0)
// with this functionality code. The administrator needs no row.
constexpr int kIdObjetoVentanaPrincipal = 0;
constexpr int kFuncionalidadConsultaDirecta = 100;

// The rights of a logged-in user, read once as the client's session start reads them.
// Each check answers the Spanish message of the refusal, or an empty text when allowed.
class CommandRights {
 public:
  // Raises EDatabaseError when the permission rows cannot be read.
  explicit CommandRights(vd::data::Process& process);

  QString negativaConjunto(int idConjunto, bool exportar);
  // A form needs right 1 (Visualizar) of object type 11 to open and right 2 (Grabar) to save.
  QString negativaFormulario(int idFormulario, bool grabar);
  // The session's rights as the viewers ask them.
  vd::app::PermisoOtorgado permisos();
  QString negativaConsultaDirecta(const QString& accion);
  // For a statement as it will run (variables and table prefix in place): only the
  // administrator may read or write the users' password digests.
  QString negativaSentencia(const QString& sentencia, const QStringList& prefijosTablas) const;

  // Whether a statement may reach the password digests of the user table: it names the
  // password column (Clave, any letter case), or names the user table (with one of the
  // prefixes) and takes every column with "*", or runs text built at run time (EXECUTE,
  // PREPARE) or reads a server file (LOAD_FILE), which no reading of the text can follow.
  // Conservative: it may refuse a harmless statement, never the other way round.
  static bool alcanzaClaves(const QString& sentencia, const QStringList& prefijosTablas);

 private:
  vd::data::Process& process_;
  vd::app::PermissionTable permisos_;
};

}  // namespace vd::tool
