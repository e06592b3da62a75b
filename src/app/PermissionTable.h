#pragma once

#include "app/ObjectKind.h"
#include "data/TMemDataSet.h"

#include <QString>

namespace vd::data {
class Process;
struct SessionValues;
}  // namespace vd::data

namespace vd::app {

// The rights of the logged-in user: one record (Tipo_Objeto, Id_objeto,
// Codigo_funcionalidad, Habilitado) per granted permission row of the user's groups,
// loaded once per login. The table is closed until the first load, so callers that may
// run before a login ask isOpen() first.
class PermissionTable {
 public:
  PermissionTable() = default;

  bool isOpen() const { return FTabla.Active(); }

  // Loads the rows of data source 2 that reach the session's user. A failing query
  // raises EDatabaseError and leaves the table with the rows appended so far.
  void LeerPermisos(vd::data::Process& process);

  // Whether a record grants the functionality on the object; the table's current record
  // moves to the first match.
  bool PermisoOtorgado(ObjectKind tipo, qint64 idObjeto, qint64 codigoFuncionalidad);

  // Whether the session's user has an active membership in the group, read from the
  // database at each call.
  static bool PerteneceAGrupo(vd::data::Process& process, int idGrupo);

  // The statement of the load, for a table prefix and a user.
  static QString sentenciaPermisos(const QString& prefijoTablas, int idUsuario);
  // "Espacio de Trabajo: %s - Usuario: %s", shown in the status bar after the load.
  static QString textoEstado(const vd::data::SessionValues& session);

  vd::data::TMemDataSet& tabla() { return FTabla; }

 private:
  void reiniciar();
  vd::data::TMemDataSet FTabla;
};

}  // namespace vd::app
