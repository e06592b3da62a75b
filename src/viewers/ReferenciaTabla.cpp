/*
 * Resolves a table name to its definition row and uses it to describe referenced records. The
 * constructor reads the row's ids, key field and descriptive expression. Descripcion fetches one
 * record by key from the table's own data source, and conjuntoParaSeleccionar finds the dataset
 * that lists the table.
 */
#include "ReferenciaTabla.h"

#include "FormComponents.h"
#include "data/DefinicionTabla.h"
#include "data/EDatabaseError.h"
#include "data/Process.h"
#include "data/TvdQuery.h"
#include "modules/WorkspaceProfile.h"

namespace vd::viewers {

ReferenciaTabla::ReferenciaTabla(vd::data::Process& process, const QString& tablaReferida)
    : FProcess(process), FTabla(tablaReferida) {
  // An empty name leaves FIdTabla at 0, so the table counts as not found.
  if (tablaReferida.isEmpty()) return;
  vd::data::TvdQuery fila(process);
  fila.EstablecerConexion(1);
  fila.SetTableName(QStringLiteral("tabla"));
  fila.AddField(QStringLiteral("Id"));
  fila.AddField(QStringLiteral("Id_origen_dato"));
  fila.AddField(QStringLiteral("Datos"));
  fila.AddFilter(QStringLiteral("Nombre"), tablaReferida);
  fila.Open();
  if (fila.Eof()) return;
  FIdTabla = fila.FieldByName(QStringLiteral("Id")).AsInteger();
  FIdOrigenDato = fila.FieldByName(QStringLiteral("Id_origen_dato")).AsInteger();
  // A definition that cannot be read is only logged; the ids stay set, so the table is found but
  // has no key, and Descripcion returns empty.
  try {
    const vd::data::DefinicionTabla definicion =
        vd::data::DefinicionTabla::leer(fila.FieldByName(QStringLiteral("Datos")).AsString());
    const int llave = definicion.indiceLlave();
    // A definition without a key index leaves FCampoClave empty.
    if (llave >= 0) FCampoClave = definicion.campos[llave].nombre;
    FExpresion = definicion.expresionDescriptivaLarga;
  } catch (const vd::data::EDatabaseError& e) {
    process.runLog().write(e.message(), true);
  }
}

QString ReferenciaTabla::Descripcion(int valor, bool castKey) const {
  if (!encontrada() || FCampoClave.isEmpty()) return QString();
  vd::data::TvdQuery query(FProcess);
  query.EstablecerConexion(FIdOrigenDato);
  const QString prefijo = query.PrefijoTablas();
  // With castKey and key Id, valor 5 reads "select cast(Id as int) as Id,* from <prefix><table>
  // where Id=5", with the cast column placed before the rest.
  query.SetSQL(castKey ? QStringLiteral("select cast(%1 as int) as %1,%2 from %3%4 where %1=%5")
                             .arg(FCampoClave, QStringLiteral("*"), prefijo, FTabla)
                             .arg(valor)
                       : QStringLiteral("select * from %1%2 where %3=%4").arg(prefijo, FTabla, FCampoClave).arg(valor));
  query.Open();
  if (query.Eof()) return QString();
  // The text is built from the fetched row by the long descriptive expression.
  return form_components::descripcion(query.DataSet(), FExpresion);
}

int ReferenciaTabla::conjuntoParaSeleccionar() const {
  if (!encontrada()) return 0;
  vd::data::TvdQuery query(FProcess);
  query.EstablecerConexion(1);
  query.SetTableName(QStringLiteral("conjunto_dato"));
  query.AddField(QStringLiteral("Id"));
  query.AddFilter(QStringLiteral("Id_tabla"), qint32(FIdTabla));
  // Ordering by Id makes the first dataset read the one with the lowest Id.
  query.AddOrderBy(QStringLiteral("Id"));
  query.Open();
  if (query.Eof()) return 0;
  const int id = query.FieldByName(QStringLiteral("Id")).AsInteger();
  using Rasgo = vd::modules::WorkspaceProfile::Rasgo;
  namespace objetos = vd::modules::objetos;
  const auto perfil = FProcess.perfil();
  // Two known datasets are replaced by their workspace-specific counterparts when the profile has
  // the matching trait; any other Id is returned as found.
  if (id == objetos::kConjuntoSeleccionArgentina && perfil.tiene(Rasgo::SeleccionArgentina))
    return objetos::kConjuntoSeleccionArgentinaPropio;
  if (id == objetos::kConjuntoSeleccionChilena && perfil.tiene(Rasgo::SeleccionChilena))
    return objetos::kConjuntoSeleccionChilenaPropio;
  return id;
}

}  // namespace vd::viewers
