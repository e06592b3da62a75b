#pragma once

#include <QString>

namespace vd::modules::tableros {

// Where a dashboard page fetches its style sheets, scripts and images: the template web
// server named by the setting Tableros/ServidorPlantillas, or, while that setting is empty,
// the template folder shipped with the client, as a file:// address. Below that root the
// page asks for "/plantilla/css/...", "/plantilla/js/..." and "/plantilla/images/...".
class ServidorPlantillas {
 public:
  static constexpr const char* kAjuste = "Tableros/ServidorPlantillas";

  // The configured server without its trailing "/", else the local folder's address.
  static QString raiz();
  // The local template folder: the environment's VD_TABLEROS_DIR when set, else
  // share/tableros beside the program's folder (bin/../share/tableros), else tableros
  // inside it; empty when none holds the templates.
  static QString carpetaLocal();
  // The address of a folder as the page writes it ("file:///opt/x/share/tableros").
  static QString direccionDeCarpeta(const QString& carpeta);
};

}  // namespace vd::modules::tableros
