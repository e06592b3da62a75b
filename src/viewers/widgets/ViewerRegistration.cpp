#include "viewers/widgets/ViewerRegistration.h"

#include "app/ClientContext.h"
#include "app/SessionLanguage.h"
#include "app/widgets/TabSheet.h"
#include "app/widgets/ViewerRegistry.h"
#include "data/TOParser.h"
#include "session/widgets/FormTranslator.h"
#include "session/widgets/KeychainSecretStore.h"
#include "viewers/GridModel.h"
#include "viewers/widgets/ChartViewer.h"
#include "viewers/widgets/CubeViewer.h"
#include "viewers/widgets/DatasetViewer.h"
#include "viewers/widgets/FormViewer.h"
#include "viewers/widgets/SpreadsheetViewer.h"
#include "viewers/widgets/WebPageViewer.h"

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
  viewer->Disenadores = env.disenadores;
  viewer->model()->setInterfaceTexts(&context.textos);
  viewer->model()->setLocale(vd::app::SessionLanguage::locale(context.preferencias.language));
  vd::session::FormTranslator::translate(viewer, viewer->objectName(), context.preferencias.language, env.lookup);
  sheet.setDocument(viewer);
  viewer->SetActualId(request.id);
  return viewer->Nombre();
}

// TFrmMostrarFormulario in a tab: the record to open comes in the shared parameter record
// as IdRegistro; the tab's caption is the form's name, which the script may change.
QString abrirFormulario(const vd::app::DocumentRequest& request, const vd::app::DocumentEnvironment& env,
                        vd::app::TabSheet& sheet) {
  auto& context = env.context;
  auto* form = new FormViewer(context.process, context.formularios, env.permisoOtorgado, &sheet);
  form->CallBackPrincipal = env.callBackPrincipal;
  form->CambiarTitulo = [&sheet](const QString& titulo) { sheet.setCaption(titulo); };
  form->Idioma = env.idioma;
  form->runtime().leerSecreto = [](const QString& clave) { return vd::session::KeychainSecretStore().read(clave); };
  form->SetTabla(request.tabla.isEmpty() ? QStringLiteral("formulario") : request.tabla);
  form->SetDisenando(request.disenando);
  sheet.setDocument(form);
  form->SetActualId(request.id);
  vd::session::FormTranslator::translate(form, form->objectName(), context.preferencias.language, env.lookup);
  const QString nombre = form->Nombre();
  // A form opened for design comes with its customization window.
  if (request.disenando) form->Configurar();
  return request.disenando ? nombre + QStringLiteral(" (diseño)") : nombre;
}

// TFrmMostrarCubo in a tab: the main window turns its chart on before it loads.
QString abrirCubo(const vd::app::DocumentRequest& request, const vd::app::DocumentEnvironment& env,
                  vd::app::TabSheet& sheet) {
  auto& context = env.context;
  auto* viewer = new CubeViewer(context.process, &sheet);
  viewer->EjecutaCallBack = env.callBackPrincipal;
  viewer->PermisoOtorgado = env.permisoOtorgado;
  viewer->Progreso = env.progreso;
  viewer->Textos = &context.textos;
  viewer->AbrirPestana = env.abrirPestana;
  viewer->runtime().Pivot().setLocale(vd::app::SessionLanguage::locale(context.preferencias.language));
  vd::session::FormTranslator::translate(viewer, viewer->objectName(), context.preferencias.language, env.lookup);
  sheet.setDocument(viewer);
  viewer->SetGraficoVisible(true);
  viewer->SetActualId(request.id);
  return viewer->Nombre();
}

// TFrmMostrarPlanilla in a tab: the stored workbook, whatever Id opened it; its rights are
// those of that Id.
QString abrirPlanilla(const vd::app::DocumentRequest& request, const vd::app::DocumentEnvironment& env,
                      vd::app::TabSheet& sheet) {
  auto* viewer = new SpreadsheetViewer(env.context.process, &sheet);
  sheet.setDocument(viewer);
  viewer->SetActualId(request.id);
  return request.titulo.isEmpty() ? QStringLiteral("Planilla") : request.titulo;
}

// A chart in a tab: its dataset runs at once. A chart that cannot be read or run says why
// in its tab, which keeps the chart's caption.
QString abrirGrafico(const vd::app::DocumentRequest& request, const vd::app::DocumentEnvironment& env,
                     vd::app::TabSheet& sheet) {
  auto& context = env.context;
  auto* viewer = new ChartViewer(context.process, context.formularios, &sheet);
  viewer->PermisoOtorgado = env.permisoOtorgado;
  viewer->setLocaleNumeros(vd::app::SessionLanguage::locale(context.preferencias.language));
  vd::session::FormTranslator::translate(viewer, viewer->objectName(), context.preferencias.language, env.lookup);
  sheet.setDocument(viewer);
  try {
    viewer->SetActualId(request.id);
  } catch (...) {
    sheet.setCaption(viewer->Nombre());
    throw;
  }
  return viewer->Nombre();
}

}  // namespace

// TFrmMostrarPaginaWeb in a tab: a page object by its Id, or an address with its caption; a
// link that asks for a new window comes back to the main window as a page of its own.
QString abrirPaginaWeb(const vd::app::DocumentRequest& request, const vd::app::DocumentEnvironment& env,
                       vd::app::TabSheet& sheet) {
  auto* viewer = new WebPageViewer(env.context.process, &sheet);
  viewer->AbrirEnPestana = [callBack = env.callBackPrincipal](const QUrl& url) {
    if (callBack)
      callBack(QStringLiteral("Accion=MostrarPaginaWeb;Pagina=%1;Titulo=%2;")
                   .arg(vd::data::TOParser::EscapeValue(url.toString()),
                        vd::data::TOParser::EscapeValue(url.host().isEmpty() ? url.toString() : url.host())));
  };
  sheet.setDocument(viewer);
  if (!request.url.isEmpty()) {
    viewer->SetURL(request.url);
    return request.titulo.isEmpty() ? request.url : request.titulo;
  }
  viewer->SetActualId(request.id);
  return viewer->Nombre();
}

void registerViewers(vd::app::ViewerRegistry& registry) {
  registry.add(vd::app::ObjectKind::WebPage, abrirPaginaWeb);
  registry.add(vd::app::ObjectKind::Dataset, abrirConjuntoDeDatos);
  registry.add(vd::app::ObjectKind::Form, abrirFormulario);
  registry.add(vd::app::ObjectKind::Cube, abrirCubo);
  registry.add(vd::app::ObjectKind::Spreadsheet, abrirPlanilla);
  registry.add(vd::app::ObjectKind::Chart, abrirGrafico);
}

}  // namespace vd::viewers
