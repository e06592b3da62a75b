#pragma once

namespace vd::data {
class TMemDataSet;
}

namespace vd::script {

class ScriptHost;

// The entries that reach the session and the shared records:
//   vdPivotalIdEmpleado            the session user's CRM employee number (read and written)
//   vdAsignarVariable(N, V)        one entry of the script variables record
//   vdObtenerParametrosDeConexion  the connection parameters record of a data source
//   vdCopiarAConjuntoDeDatos(Q)    the query's fields and rows into the host's in-memory table
class DataFunctions {
 public:
  static void registerIn(ScriptHost& host);

  // Replaces the fields and rows of one dataset with a copy of another's.
  static void copyDataSet(const vd::data::TMemDataSet& from, vd::data::TMemDataSet& to);
};

}  // namespace vd::script
