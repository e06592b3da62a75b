#pragma once

namespace vd::script {

class ScriptHost;

// The SQL literals of dates for a database type ("MSSQL", "MYSQL", "ORACLE",
// "SQLITE", "ACCESS"), as the statement builders write them:
//   vdFecha2SQLString(Fecha, TipoBaseDatos), vdFechaHora2SQLString(FechaHora, TipoBaseDatos)
class DateFunctions {
 public:
  static void registerIn(ScriptHost& host);
};

}  // namespace vd::script
