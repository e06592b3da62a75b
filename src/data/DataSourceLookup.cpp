/*
 * Looks up a data source's Parametros record in origen_dato over the session's connection, and
 * derives an ADO connection string from that record.
 */
#include "DataSourceLookup.h"

#include "Process.h"
#include "TvdQuery.h"

namespace vd::data {

QString registroDeOrigenDato(Process& process, int idOrigenDato) {
  if (idOrigenDato == 1 && process.modeloLocal) return process.session.record;
  TvdQuery query(process);
  query.SetParametrosConexion(process.session.record);
  query.SetTableName(QStringLiteral("origen_dato"));
  query.AddField(QStringLiteral("Parametros"));
  query.AddFilter(QStringLiteral("Id"), qint32(idOrigenDato));
  query.Open();
  if (query.Eof()) return QString();
  return query.FieldByName(QStringLiteral("Parametros")).AsString();
}

QString cadenaConexionDeOrigenDato(Process& process, int idOrigenDato) {
  TvdQuery query(process);
  // A second query is set up from the found record only to read its connection type and connection
  // string. An empty record takes the same path, and its answer depends on what TvdQuery makes of
  // empty parameters.
  query.SetParametrosConexion(registroDeOrigenDato(process, idOrigenDato));
  return query.TipoConexion() == QLatin1String("ADO") ? query.ConnectionString() : QString();
}

}  // namespace vd::data
