#include "PaginaWeb.h"

namespace vd::viewers {

QString PaginaWeb::Funcionalidades() {
  return QStringLiteral("Codigo1=1;Nombre1=Visualizar;Codigo2=2;Nombre2=Actualizar;Items=2;");
}

}  // namespace vd::viewers
