#include "modules/tableros/widgets/RegistroTableros.h"

#include "app/ClientContext.h"
#include "app/SessionLanguage.h"
#include "app/widgets/BusyCursor.h"
#include "app/widgets/TabSheet.h"
#include "app/widgets/ViewerRegistry.h"
#include "data/EClientError.h"
#include "modules/tableros/ServidorPlantillas.h"
#include "modules/tableros/Tablero.h"
#include "viewers/widgets/WebPageViewer.h"

#include <QFile>
#include <QUrl>

namespace vd::modules::tableros {

namespace {

// The dashboard is written into a temporary page before any document exists, so a database
// error leaves no tab; the page is shown in the web page viewer and removed with it.
QString abrirTablero(const vd::app::DocumentRequest& request, const vd::app::DocumentEnvironment& env,
                     vd::app::TabSheet& sheet) {
  auto& context = env.context;
  const auto tablero = Tablero::dePagina(request.id, context.process, ServidorPlantillas::raiz(),
                                         vd::app::SessionLanguage::locale(context.preferencias.language));
  if (!tablero) throw vd::data::EClientError(QStringLiteral("La página web %1 no es un tablero.").arg(request.id));
  QString archivo;
  {
    const vd::app::BusyCursor espera;
    archivo = tablero->Generar().escribirTemporal();
  }
  auto* viewer = new vd::viewers::WebPageViewer(context.process, &sheet);
  QObject::connect(viewer, &QObject::destroyed, [archivo] { QFile::remove(archivo); });
  sheet.setDocument(viewer);
  viewer->SetURL(QUrl::fromLocalFile(archivo).toString());
  return tablero->Nombre();
}

}  // namespace

void registrarTableros(vd::app::ViewerRegistry& registry) {
  registry.add(vd::app::ObjectKind::Dashboard, abrirTablero);
}

}  // namespace vd::modules::tableros
