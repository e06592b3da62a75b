/*
 * Reads a dataset's statement once, with its data source's table prefix put in. Each call then
 * rebuilds the runnable SQL by substituting the shared parameters and session values.
 */
#include "ConsultaRelacionada.h"

#include "data/Process.h"
#include "data/TvdQuery.h"
#include "data/VariableSubstitution.h"
#include "modules/WorkspaceProfile.h"

#include <QRegularExpression>

namespace vd::viewers {

ConsultaRelacionada::ConsultaRelacionada(vd::data::Process& process, int idConjunto)
    : FProcess(process), FIdConjunto(idConjunto) {
  // Id 0 reads nothing, leaving an empty statement and data source 0.
  if (idConjunto == 0) return;
  vd::data::TvdQuery fila(process);
  fila.EstablecerConexion(1);
  fila.SetTableName(QStringLiteral("conjunto_dato"));
  fila.AddField(QStringLiteral("Sentencias"));
  fila.AddField(QStringLiteral("Id_origen_dato"));
  fila.AddField(QStringLiteral("Id_tabla"));
  fila.AddFilter(QStringLiteral("Id"), qint32(idConjunto));
  fila.Open();
  if (fila.Eof()) return;
  FIdOrigenDato = fila.FieldByName(QStringLiteral("Id_origen_dato")).AsInteger();
  FIdTabla = fila.FieldByName(QStringLiteral("Id_tabla")).AsInteger();
  // A second query on the dataset's own source gives its database type and table prefix. The
  // prefix goes in here; the variables go in at each call.
  vd::data::TvdQuery origen(process);
  origen.EstablecerConexion(FIdOrigenDato);
  FTipoBaseDatos = origen.TipoBaseDatos();
  FSentenciaOriginal =
      vd::data::ponerPrefijoTablas(fila.FieldByName(QStringLiteral("Sentencias")).AsString(), origen.PrefijoTablas());
}

QString ConsultaRelacionada::sentencia(int idFormulario, int idRegistro) const {
  QString sql = vd::data::sustituirVariables(FSentenciaOriginal, FProcess.parametros, FProcess.session, FTipoBaseDatos);
  if (idFormulario == vd::modules::objetos::kFormularioIncidente &&
      FProcess.perfil().tiene(vd::modules::WorkspaceProfile::Rasgo::IncidenteEnConsultasRelacionadas)) {
    static const QRegularExpression incidente(QStringLiteral("WHERE t1\\.Support_Incident_Id=0"),
                                              QRegularExpression::CaseInsensitiveOption);
    // Only the literal placeholder with value 0 is replaced, in any letter case. For record 42 it
    // becomes "WHERE t1.Support_Incident_Id=42".
    sql.replace(incidente, QStringLiteral("WHERE t1.Support_Incident_Id=%1").arg(idRegistro));
  }
  return sql;
}

QString claveTraduccionFormulario(const QString& tabla, int idFormulario, const QString& componente) {
  // Table "Clientes", form 7 and component "Grid" give "FormularioMNClientes7.Grid".
  return QStringLiteral("FormularioMN%1%2.%3").arg(tabla).arg(idFormulario).arg(componente);
}

}  // namespace vd::viewers
