#include "viewers/widgets/ViewerRegistration.h"

#include "app/ClientContext.h"
#include "app/SessionLanguage.h"
#include "app/widgets/TabSheet.h"
#include "app/widgets/ViewerRegistry.h"
#include "session/widgets/FormTranslator.h"
#include "viewers/GridModel.h"
#include "viewers/widgets/DatasetViewer.h"

namespace vd::viewers {

namespace {

// TFrmMostrarConjuntoDato in a tab: wired to the shell, translated, then loaded (a load
// that fails leaves the viewer in its tab and the error reaches the caller).
QString abrirConjuntoDeDatos(const vd::app::DocumentRequest& request, const vd::app::DocumentEnvironment& env,
                             vd::app::TabSheet& sheet) {
  auto& context = env.context;
  auto* viewer = new DatasetViewer(context.process, context.formularios, &sheet);
  viewer->CallBackPrincipal = env.callBackPrincipal;
  viewer->Progreso = env.progreso;
  viewer->TagPagina = sheet.Tag();
  viewer->PermisoOtorgado = env.permisoOtorgado;
  viewer->Idioma = env.idioma;
  viewer->model()->setInterfaceTexts(&context.textos);
  viewer->model()->setLocale(vd::app::SessionLanguage::locale(context.preferencias.language));
  vd::session::FormTranslator::translate(viewer, viewer->objectName(), context.preferencias.language, env.lookup);
  sheet.setDocument(viewer);
  viewer->SetActualId(request.id);
  return viewer->Nombre();
}

}  // namespace

void registerViewers(vd::app::ViewerRegistry& registry) {
  registry.add(vd::app::ObjectKind::Dataset, abrirConjuntoDeDatos);
}

}  // namespace vd::viewers
