/*
 * Picks the concrete dashboard for a web page Id, giving each one the same process, template root
 * and locale; any Id other than the two objetos constants yields null.
 */
#include "modules/tableros/Tablero.h"

#include "modules/WorkspaceProfile.h"
#include "modules/tableros/TableroFacturacion.h"
#include "modules/tableros/TableroOportunidades.h"

namespace vd::modules::tableros {

std::unique_ptr<Tablero> Tablero::dePagina(int idPagina, vd::data::Process& process, const QString& raiz,
                                           const QLocale& locale) {
  if (idPagina == objetos::kPaginaPrimerPanel) return std::make_unique<TableroFacturacion>(process, raiz, locale);
  if (idPagina == objetos::kPaginaSegundoPanel) return std::make_unique<TableroOportunidades>(process, raiz, locale);
  return nullptr;
}

}  // namespace vd::modules::tableros
