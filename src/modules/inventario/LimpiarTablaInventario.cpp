/*
 * Holds the fixed delete statement and the texts the ribbon shows around it; Ejecutar only runs
 * the statement on the inventory connection, leaving the question and the reports to the caller.
 */
#include "modules/inventario/LimpiarTablaInventario.h"

#include "data/TvdQuery.h"

namespace vd::modules {

const QString LimpiarTablaInventario::kSentencia = QStringLiteral("delete from TomaInventario.dbo.Inventario");
const QString LimpiarTablaInventario::kPregunta =
    QStringLiteral("Esta opcion eliminará todos los registros de la tabla de inventario. ¿Desea continuar?");
const QString LimpiarTablaInventario::kCancelado = QStringLiteral("El proceso ha sido cancelado");
const QString LimpiarTablaInventario::kEliminados =
    QStringLiteral("Todos los registros de la tabla de inventario han sido eliminados");

void LimpiarTablaInventario::Ejecutar() {
  vd::data::TvdQuery query(FProcess);
  query.EstablecerConexion(kOrigenInventario);
  query.SetSQL(kSentencia);
  // The statement has no where clause, so the whole table is emptied; an exception from ExecSQL
  // reaches the caller.
  query.ExecSQL();
}

}  // namespace vd::modules
