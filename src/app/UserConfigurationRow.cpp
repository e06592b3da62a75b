/*
 * Reads and writes the Datos column of the configuracion_usuario row named by the four key
 * columns, through TvdQuery on the row's data source. Each method builds a fresh query, sets its
 * connection and table, adds fields and the key filters, and then opens it or runs an insert or
 * update.
 */
#include "app/UserConfigurationRow.h"

#include "data/Process.h"
#include "data/TvdQuery.h"

namespace vd::app {

namespace {
const QString kTabla = QStringLiteral("configuracion_usuario");

// Adds one filter per key column, with the integers passed as qint32. leer, the count in grabar
// and the update in grabar all use this same filter.
void filtrarClave(vd::data::TvdQuery& query, const UserConfigurationRow::Clave& clave) {
  query.AddFilter(QStringLiteral("Id_empleado"), qint32(clave.idEmpleado));
  query.AddFilter(QStringLiteral("Tipo_objeto"), qint32(clave.tipoObjeto));
  query.AddFilter(QStringLiteral("Id_objeto"), qint32(clave.idObjeto));
  query.AddFilter(QStringLiteral("Componente"), clave.componente);
}
}  // namespace

std::optional<QString> UserConfigurationRow::leer() const {
  vd::data::TvdQuery query(FProcess);
  query.EstablecerConexion(FOrigenDato);
  query.SetTableName(kTabla);
  query.AddField(QStringLiteral("Datos"));
  filtrarClave(query, FClave);
  query.Open();
  // When no row has the key the result is nullopt, which LeerConfiguracionUsuario takes as "no
  // record" and leaves the values unchanged.
  if (query.Eof()) return std::nullopt;
  const vd::data::TField& datos = query.FieldByName(QStringLiteral("Datos"));
  // The local cache declares Datos a blob; its bytes are the UTF-8 text that was bound.
  return datos.DataType() == vd::data::TFieldType::ftBlob ? QString::fromUtf8(datos.AsBytes()) : datos.AsString();
}

void UserConfigurationRow::grabar(const QString& datos) const {
  vd::data::TvdQuery query(FProcess);
  query.EstablecerConexion(FOrigenDato);
  query.SetTableName(kTabla);
  query.AddField(QStringLiteral("count(*) as Total"));
  filtrarClave(query, FClave);
  query.Open();
  // A Total of 0 means no row has the key. Only the key columns are inserted, without Datos, so
  // the update that follows sets Datos on a new row and an existing one alike.
  if (query.FieldByName(QStringLiteral("Total")).AsInteger() == 0) {
    // Each new statement starts with Close and a fresh SetTableName, both for the insert here and
    // for the update below.
    query.Close();
    query.SetTableName(kTabla);
    query.AddField(QStringLiteral("Id_empleado"), qint32(FClave.idEmpleado));
    query.AddField(QStringLiteral("Tipo_objeto"), qint32(FClave.tipoObjeto));
    query.AddField(QStringLiteral("Id_objeto"), qint32(FClave.idObjeto));
    query.AddField(QStringLiteral("Componente"), FClave.componente);
    query.Insert();
  }
  query.Close();
  query.SetTableName(kTabla);
  query.AddField(QStringLiteral("Datos"), datos);
  filtrarClave(query, FClave);
  query.Update();
}

}  // namespace vd::app
