/*
 * Maps a push button's caption to a built-in action, but only in workspaces whose profile carries
 * the entry's trait. A caption with no matching entry gets Ninguna and code 0.
 */
#include "FormButtonActions.h"

namespace vd::viewers {

using Rasgo = vd::modules::WorkspaceProfile::Rasgo;

BotonIncorporado botonIncorporado(const vd::modules::WorkspaceProfile& perfil, const QString& caption) {
  struct Entrada {
    Rasgo rasgo;
    const char* caption;
    AccionDeBoton accion;
    int codigo;
  };
  // The same caption can map differently per trait: "Facturas Pendientes" opens navigation code
  // 123 under BotonesArgentina and 75 under BotonesChile. The first matching entry wins.
  static const Entrada entradas[] = {
      {Rasgo::BotonesArgentina, "Obtener Codigo S85", AccionDeBoton::CodigoS85, 0},
      {Rasgo::BotonesArgentina, "Ver Contratos", AccionDeBoton::ObjetoRelacionado, 74},
      {Rasgo::BotonesArgentina, "Facturas Pendientes", AccionDeBoton::ObjetoRelacionado, 123},
      {Rasgo::BotonesChile, "Obtener Codigo S85", AccionDeBoton::CodigoS85, 0},
      {Rasgo::BotonesChile, "Ver Contrato", AccionDeBoton::ObjetoRelacionado, 74},
      {Rasgo::BotonesChile, "Verificar RUT disponible", AccionDeBoton::RutDisponible, 0},
      {Rasgo::BotonesChile, "Facturas Pendientes", AccionDeBoton::ObjetoRelacionado, 75},
      {Rasgo::BotonesChile, "Notificar Compañia Nueva", AccionDeBoton::NotificarCompania, 0},
      {Rasgo::BotonesChile, "Cargar Archivo", AccionDeBoton::CargarArchivo, 0},
      {Rasgo::BotonesChile, "Ver Archivo", AccionDeBoton::VerArchivo, 0},
  };
  for (const Entrada& e : entradas)
    if (perfil.tiene(e.rasgo) && caption == QString::fromUtf8(e.caption)) return {e.accion, e.codigo};
  return {};
}

}  // namespace vd::viewers
