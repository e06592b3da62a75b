/*
 * Maps a design command and the Id_tabla of a metadata row to what opening that row needs. The
 * answer is nothing, a message that shows the row in a form in design mode, or a designer named
 * for the user together with the table it works on. mensaje and disenador build the two non-empty
 * kinds. Any table or operation not listed answers a default RowDesigner, whose kind is Ninguno.
 */
#include "RowDesigner.h"

namespace vd::viewers {

namespace {
RowDesigner mensaje(const char* tabla) { return {RowDesigner::Kind::Mensaje, QLatin1String(tabla), QString()}; }
RowDesigner disenador(const char* tabla, const char* nombre) {
  return {RowDesigner::Kind::Disenador, QLatin1String(tabla), QString::fromUtf8(nombre)};
}
}  // namespace

RowDesigner rowDesigner(vd::app::DocumentOperation operation, int idTabla) {
  using Op = vd::app::DocumentOperation;
  switch (operation) {
    case Op::Configurar:
      switch (idTabla) {
        case 3: return disenador("origen_dato", "el diseñador de orígenes de datos");
        case 4: return disenador("tabla", "el diseñador de tablas");
        case 5: return disenador("conjunto_dato", "el diseñador de conjuntos de datos");
        // Configuring a form row gives no designer: the row opens in a form in design mode through
        // the message.
        case 6: return mensaje("formulario");
        // Tables 8 and 9 both open the cube designer on the same table.
        case 8:
        case 9: return disenador("cubo", "el diseñador de cubos");
        case 24: return disenador("grafico", "el diseñador de gráficos");
        default: return {};
      }
    case Op::Parametros:
      if (idTabla == 5) return disenador("conjunto_dato", "el diseñador de parámetros");
      if (idTabla == 24) return disenador("grafico", "el diseñador de parámetros");
      return {};
    case Op::FormularioParametros:
      if (idTabla == 5) return mensaje("conjunto_dato");
      if (idTabla == 24) return mensaje("grafico");
      return {};
    case Op::EditarScript:
      if (idTabla == 5) return disenador("conjunto_dato", "el editor de scripts");
      if (idTabla == 6) return disenador("formulario", "el editor de scripts");
      if (idTabla == 24) return disenador("grafico", "el editor de scripts");
      return {};
    default: return {};
  }
}

QString mensajeDiseno(const QString& tabla, int idRegistro) {
  // For tabla "formulario" and id 12 this gives
  // "accion=MostrarFormulario;Tabla=formulario;Id=12;Disenando=1".
  return QStringLiteral("accion=MostrarFormulario;Tabla=%1;Id=%2;Disenando=%3").arg(tabla).arg(idRegistro).arg(1);
}

}  // namespace vd::viewers
