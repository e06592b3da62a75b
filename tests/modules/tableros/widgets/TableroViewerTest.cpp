// The dashboards as a person opens them in the customer demo DEMO_CLIENTE: web pages 15 and
// 16 from the quick-access panel, written into a temporary page and shown by the real browser
// offscreen with the local template folder, the charts drawn by our adapter, a click on a
// slice or a bar running its link; a database error opens no tab; in a workspace outside the
// customer list the same Ids are ordinary web pages.
#include "../../../session/widgets/WidgetTestSupport.h"
#include "app/ClientContext.h"
#include "app/LocalModelCache.h"
#include "app/widgets/MainWindow.h"
#include "app/widgets/NavigationBar.h"
#include "app/widgets/Ribbon.h"
#include "app/widgets/TabSheet.h"
#include "app/widgets/ViewerRegistry.h"
#include "data/sqlite/SqliteConnection.h"
#include "modules/tableros/ServidorPlantillas.h"
#include "session/widgets/LoginDialog.h"
#include "ui/StandardViewers.h"
#include "viewers/widgets/SpreadsheetViewer.h"
#include "viewers/widgets/WebPageViewer.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>
#include <QUrl>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <gtest/gtest.h>

using namespace vd::app;
using vd::modules::tableros::ServidorPlantillas;
using vd::viewers::WebPageViewer;

namespace {

// What a script answers in the page, waiting for it.
QVariant enPagina(QWebEngineView* vista, const QString& script) {
  // runJavaScript answers asynchronously, so the callback writes into these locals by reference
  // and the wait below polls the flag.
  QVariant resultado;
  bool listo = false;
  vista->page()->runJavaScript(script, [&](const QVariant& v) {
    resultado = v;
    listo = true;
  });
  // Waits at most ten seconds; on timeout the expectation fails and an invalid QVariant comes
  // back, which reads as false or zero.
  EXPECT_TRUE(QTest::qWaitFor([&] { return listo; }, 10000)) << "the page did not answer: " << script.toStdString();
  return resultado;
}

// Waits until the script answers true (the page has loaded, a chart has been drawn ...).
bool esperar(QWebEngineView* vista, const QString& condicion, int ms = 30000) {
  // The condition is wrapped in try/catch so an object that is not defined yet gives false instead
  // of an error, and !! turns any result into a boolean. The wrapped script is rerun on each poll
  // until it answers true or ms runs out.
  return QTest::qWaitFor(
      [&] {
        return enPagina(vista, QStringLiteral("!!(function () { try { return %1; } catch (e) { return false; } })()")
                                   .arg(condicion))
            .toBool();
      },
      ms);
}

// A click in the middle of element `indice` of dataset `serie` of a Chart.js chart (a slice, or
// a bar halfway up).
QString clicEn(const QString& contenedor, int serie, const QString& indice) {
  // The adapter keeps its Chart.js chart under grafico in FusionCharts.items, keyed by the
  // container id. Slices use tooltipPosition. Elements with a base, as bars have, are hit halfway
  // between top and base: y 100 and base 300 give y 200. Canvas coordinates become client
  // coordinates by adding the canvas rectangle.
  return QStringLiteral(
             "(function () { var g = FusionCharts.items['%1'].grafico;"
             " var e = g.getDatasetMeta(%2).data[%3]; var p = e.tooltipPosition();"
             " if (e.base !== undefined) p = {x: e.x, y: (e.y + e.base) / 2};"
             " var r = g.canvas.getBoundingClientRect();"
             " g.canvas.dispatchEvent(new MouseEvent('click', {clientX: r.left + p.x, clientY: r.top + p.y, bubbles: "
             "true}));"
             " return true; })()")
      .arg(contenedor)
      .arg(serie)
      .arg(indice);
}

// Counts the charts marked with data-dibujado, which the tests treat as drawn.
const QString kDibujados = QStringLiteral("document.querySelectorAll('[data-dibujado]').length");

class TableroViewerTest : public ::testing::Test {
 protected:
  // One demo data folder serves the whole suite, so a change a test makes to its databases is seen
  // by the tests that run after it.
  static void SetUpTestSuite() { datos_ = new QTemporaryDir; }
  static void TearDownTestSuite() {
    delete datos_;
    datos_ = nullptr;
  }

  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    // Points the XDG folders into this test's temporary folder before the application is set up,
    // so settings and data start empty for each test.
    qputenv("XDG_CONFIG_HOME", dir_.filePath(QStringLiteral("config")).toUtf8());
    qputenv("XDG_DATA_HOME", dir_.filePath(QStringLiteral("data")).toUtf8());
    vd::test::widgetApp();
    // Without the server setting, the template root falls back to the local folder, as the
    // template test checks.
    QSettings().remove(QLatin1String(ServidorPlantillas::kAjuste));
    QFile table(dir_.filePath(QStringLiteral("workspaces.xml")));
    ASSERT_TRUE(table.open(QIODevice::WriteOnly));
    // One workspace entry: %1 is its name, %2 its Demo value, and %3 a subfolder added to the demo
    // data path. DEMO reads metadatos.db at the folder's root and DEMO_CLIENTE reads it under
    // cliente.
    const QByteArray espacio =
        "<Espacio><Nombres>%1</Nombres><Demo>%2</Demo><Parametros_conexion>"
        "<Tipo_conexion>UNIDAC</Tipo_conexion><Tipo_base_datos>SQLITE</Tipo_base_datos>"
        "<Cadena_conexion>Provider Name=sqlite;Database=${DEMO_DIR}%3/metadatos.db</Cadena_conexion>"
        "<Prefijo_tablas>mn_</Prefijo_tablas></Parametros_conexion></Espacio>";
    table.write("<Espacios_de_trabajo>" +
                QString::fromLatin1(espacio).arg(QLatin1String("DEMO"), QLatin1String("sqlite"), QString()).toUtf8() +
                QString::fromLatin1(espacio)
                    .arg(QLatin1String("DEMO_CLIENTE"), QLatin1String("sqlite-cliente"), QLatin1String("/cliente"))
                    .toUtf8() +
                "</Espacios_de_trabajo>");
    table.close();
    context_.version = QStringLiteral("0.1.0.0");
    context_.workspacesFile = table.fileName();
    context_.demoSeedDir = QStringLiteral(VD_SOURCE_DIR "/demo");
    context_.demoDataDir = datos_->path();  // the demo databases are built once for the suite
    context_.cacheFolder = dir_.filePath(QStringLiteral("cache"));
    context_.languageFile = QStringLiteral(VD_SOURCE_DIR "/resources/idiomas.csv");
    context_.cacheKey = QString::fromLatin1(LocalModelCache::kClaveHistorica);
    // The registry is filled before the window is built from it.
    vd::ui::registerStandardViewers(viewers_);
    window_ = std::make_unique<MainWindow>(context_, viewers_);
    window_->resize(1400, 900);
    window_->show();
    QApplication::processEvents();
  }

  // The window goes first, while the temporary folders still exist, and the pending events then
  // run.
  void TearDown() override {
    window_.reset();
    QApplication::processEvents();
  }

  // The workspace name is passed in lower case, while workspaces.xml spells it in capitals.
  void login(const QString& espacio) {
    auto* dialog = window_->findChild<vd::session::LoginDialog*>();
    ASSERT_NE(dialog, nullptr);
    dialog->SetIdioma(QStringLiteral("Español"));
    dialog->SetEspacioDeTrabajo(espacio);
    dialog->SetUsuario(QStringLiteral("admin"));
    dialog->SetClave(QStringLiteral("admin"));
    vd::test::MessageBoxAnswerer errores;  // a failed login says why instead of waiting
    dialog->Aceptar();
    QApplication::processEvents();
    // Any message box shown during the login is collected and reported here, instead of failing
    // only on the user id.
    ASSERT_TRUE(errores.texts.isEmpty()) << errores.texts.join(QLatin1Char('\n')).toStdString();
    ASSERT_EQ(context_.process.session.userId, 1);
  }

  // Searches only groups and their direct children, comparing the column 0 text exactly. The first
  // match wins, and nullptr means the entry is not there.
  QTreeWidgetItem* entrada(const QString& nombre) const {
    QTreeWidget* list = window_->navigationBar()->list();
    for (int g = 0; g < list->topLevelItemCount(); ++g)
      for (int i = 0; i < list->topLevelItem(g)->childCount(); ++i)
        if (list->topLevelItem(g)->child(i)->text(0) == nombre) return list->topLevelItem(g)->child(i);
    return nullptr;
  }

  // Gives nullptr when there is no tab, when the tab is not a TabSheet, or when its document is
  // not a web page viewer.
  WebPageViewer* visorActivo() const {
    auto* sheet = qobject_cast<TabSheet*>(window_->tabs()->currentWidget());
    return sheet ? qobject_cast<WebPageViewer*>(sheet->document()) : nullptr;
  }

  static QTemporaryDir* datos_;
  QTemporaryDir dir_;
  ClientContext context_;
  ViewerRegistry viewers_;
  std::unique_ptr<MainWindow> window_;
};

QTemporaryDir* TableroViewerTest::datos_ = nullptr;

}  // namespace

TEST_F(TableroViewerTest, TheBillingDashboardOpensFromThePanelAndItsLinksWork) {
  login(QStringLiteral("demo_cliente"));
  QTreeWidgetItem* facturacion = entrada(QStringLiteral("Analisis de Facturacion"));
  ASSERT_NE(facturacion, nullptr) << "web page 16 is in the quick-access panel";
  ASSERT_NE(entrada(QStringLiteral("Analisis de Oportunidades")), nullptr);
  // The click is sent as the signal itself, not as a mouse event.
  Q_EMIT window_->navigationBar()->list()->itemClicked(facturacion, 0);
  ASSERT_EQ(window_->tabs()->count(), 1);
  EXPECT_EQ(window_->tabs()->tabText(0), QStringLiteral("Analisis de Facturacion"));
  WebPageViewer* visor = visorActivo();
  ASSERT_NE(visor, nullptr);
  // The dashboard is served as a generated local .html file that exists while its tab is open.
  const QUrl direccion(visor->pagina().URL());
  EXPECT_EQ(direccion.scheme(), QStringLiteral("file"));
  const QString archivo = direccion.toLocalFile();
  EXPECT_TRUE(archivo.endsWith(QLatin1String(".html")));
  EXPECT_TRUE(QFile::exists(archivo));

  // The visible chart is drawn; the others wait in the hidden tab and modals.
  QWebEngineView* vista = visor->vista();
  // Only chart 1 is awaited, because charts in the hidden tab and in the modals are drawn only
  // when they show.
  ASSERT_TRUE(esperar(vista, QStringLiteral("document.querySelector('#ZonaGrafico01 [data-dibujado]') !== null")))
      << "chart 1 was not drawn";
  // Bootstrap's modal plugin must be present on jQuery for the slice links to open modals.
  EXPECT_EQ(enPagina(vista, QStringLiteral("typeof jQuery.fn.modal")).toString(), QStringLiteral("function"));
  EXPECT_GE(enPagina(vista, QStringLiteral("document.querySelectorAll('#ZonaGrafico01 canvas').length")).toInt(), 1);
  QTest::qWait(100);
  vd::test::saveScreenshot(*window_, QStringLiteral("dashboard-billing.png"));

  // A click on the second state's slice opens its modal, which draws its chart once shown; a
  // click on a slice there shows that web state's grid and no other.
  ASSERT_TRUE(enPagina(vista, clicEn(QStringLiteral("ZonaGrafico01"), 0, QStringLiteral("1"))).toBool());
  // Slice index 1 (the second state) maps to modal A2, and Bootstrap marks a shown modal with the
  // class in.
  ASSERT_TRUE(esperar(vista, QStringLiteral("$('#FormModalA2').hasClass('in')"))) << "the modal did not open";
  ASSERT_TRUE(esperar(vista, QStringLiteral("document.querySelector('#ZonaGraficoModalA2 [data-dibujado]') !== null")));
  // The second slice inside modal A2 maps to grid A2B2. The next check makes sure no other A2 grid
  // is visible beside it.
  ASSERT_TRUE(enPagina(vista, clicEn(QStringLiteral("ZonaGraficoModalA2"), 0, QStringLiteral("1"))).toBool());
  ASSERT_TRUE(esperar(vista, QStringLiteral("$('#GrillaA2B2').is(':visible')")));
  EXPECT_EQ(enPagina(vista, QStringLiteral("$('#FormModalA2 [id^=GrillaA2B]:visible').length")).toInt(), 1);
  QTest::qWait(400);
  vd::test::saveScreenshot(*window_, QStringLiteral("dashboard-billing-detail.png"));

  // The second tab's stacked columns are drawn when the tab shows.
  enPagina(vista, QStringLiteral("$('#FormModalA2').modal('hide'); $('a[href=\"#p2\"]').tab('show'); true"));
  // Chart 2 sits in tab p2 and is drawn only after that tab is shown.
  ASSERT_TRUE(esperar(vista, QStringLiteral("document.querySelector('#ZonaGrafico02 [data-dibujado]') !== null")));

  // The page goes with its tab.
  window_->CerrarPestanaActiva();
  // Closing is polled, and so is the removal of the generated file, which must be gone within five
  // seconds.
  QTRY_COMPARE_WITH_TIMEOUT(window_->tabs()->count(), 0, 5000);
  QTRY_VERIFY_WITH_TIMEOUT(!QFile::exists(archivo), 5000);
}

TEST_F(TableroViewerTest, TheOpportunitiesDashboardDrawsItsFourChartsAndTheMonthDetail) {
  login(QStringLiteral("demo_cliente"));
  // Opens web page 15 by kind and Id, without going through the panel.
  window_->MostrarObjeto(ObjectKind::WebPage, 15);
  ASSERT_EQ(window_->tabs()->count(), 1);
  EXPECT_EQ(window_->tabs()->tabText(0), QStringLiteral("Analisis de Oportunidades"));
  WebPageViewer* visor = visorActivo();
  ASSERT_NE(visor, nullptr);
  QWebEngineView* vista = visor->vista();
  // Four drawn charts are required before anything else on the page is read.
  ASSERT_TRUE(esperar(vista, kDibujados + QStringLiteral(" >= 4"))) << "the four charts were not drawn";
  EXPECT_EQ(enPagina(vista, QStringLiteral("document.title")).toString(), QStringLiteral("Analisis de Oportunidades"));
  EXPECT_EQ(enPagina(vista, QStringLiteral("document.querySelectorAll('#graf3 canvas, #graf4 canvas').length")).toInt(),
            2);
  QTest::qWait(100);
  vd::test::saveScreenshot(*window_, QStringLiteral("dashboard-opportunities.png"));

  // The first month with open opportunities: its bar opens the month's modal, whose pie is made
  // once shown; a click on its first slice shows that executive's companies.
  const int mes =
      enPagina(vista,
               QStringLiteral(
                   "FusionCharts.items.graf1.fuente.dataset[3].data.findIndex(function (d) { return !!d.link; })"))
          .toInt();
  // mes is the zero-based index of the first point with a link in dataset 3 of graf1's source
  // data; findIndex gives -1 when there is none. Modal ids count from 1, so mes 2 opens myModalM3,
  // modalChartM3 and detalleM3E1.
  ASSERT_GE(mes, 0) << "the demo has open opportunities this year";
  const QString modal = QStringLiteral("myModalM%1").arg(mes + 1);
  ASSERT_TRUE(enPagina(vista, clicEn(QStringLiteral("graf1"), 3, QString::number(mes))).toBool());
  ASSERT_TRUE(esperar(vista, QStringLiteral("$('#%1').hasClass('in')").arg(modal))) << modal.toStdString();
  ASSERT_TRUE(
      esperar(vista, QStringLiteral("document.querySelector('#modalChartM%1 [data-dibujado]') !== null").arg(mes + 1)));
  // The first slice, index 0, maps to the detail with the 1-based suffix E1.
  ASSERT_TRUE(enPagina(vista, clicEn(QStringLiteral("modalChartM%1").arg(mes + 1), 0, QStringLiteral("0"))).toBool());
  ASSERT_TRUE(esperar(vista, QStringLiteral("$('#detalleM%1E1').is(':visible')").arg(mes + 1)));
  QTest::qWait(400);
  vd::test::saveScreenshot(*window_, QStringLiteral("dashboard-opportunities-month.png"));
}

TEST_F(TableroViewerTest, ADatabaseErrorIsShownAndOpensNoTab) {
  login(QStringLiteral("demo_cliente"));
  const QString crm =
      QStringLiteral("Provider Name=sqlite;Database=") + datos_->filePath(QStringLiteral("cliente/crm.db"));
  // The rename, done after login in the customer demo's shared crm.db, makes the dashboard's query
  // fail.
  vd::data::SqliteConnection(crm).execute(QStringLiteral("alter table Opportunity rename to Opportunity_oculta"));
  QStringList mensajes;
  {
    vd::test::MessageBoxAnswerer respuestas;
    Q_EMIT window_->navigationBar()->list()->itemClicked(entrada(QStringLiteral("Analisis de Oportunidades")), 0);
    mensajes = respuestas.texts;
  }
  // The table is restored before any assertion, so a failing check cannot leave it hidden from
  // later tests in the suite.
  vd::data::SqliteConnection(crm).execute(QStringLiteral("alter table Opportunity_oculta rename to Opportunity"));
  QApplication::processEvents();
  EXPECT_EQ(window_->tabs()->count(), 0);
  ASSERT_EQ(mensajes.size(), 1);
  EXPECT_TRUE(mensajes.first().contains(QLatin1String("Opportunity"))) << mensajes.first().toStdString();
}

TEST_F(TableroViewerTest, OutsideTheCustomerWorkspacesPages15And16AreStoredPages) {
  login(QStringLiteral("demo"));
  // The ordinary DEMO workspace reads metadatos.db at the shared folder's root, so pages 15 and 16
  // are added there as plain stored pages with data URLs.
  vd::data::SqliteConnection(QStringLiteral("Provider Name=sqlite;Database=%1/metadatos.db").arg(datos_->path()))
      .execute(QStringLiteral("insert into mn_pagina_web (Id, vd_Estado, Nombre, URL) values "
                              "(15, 1, 'Pagina quince', 'data:text/html,<title>quince</title>'), "
                              "(16, 1, 'Pagina dieciseis', 'data:text/html,<title>dieciseis</title>')"));
  // Tabs pile up across the loop, so the title is read from the current index rather than from tab
  // 0.
  for (const auto& [id, nombre] : {std::pair{15, "Pagina quince"}, std::pair{16, "Pagina dieciseis"}}) {
    window_->MostrarObjeto(ObjectKind::WebPage, id);
    WebPageViewer* visor = visorActivo();
    ASSERT_NE(visor, nullptr);
    EXPECT_EQ(visor->pagina().ActualId(), id);
    EXPECT_EQ(window_->tabs()->tabText(window_->tabs()->currentIndex()), QLatin1String(nombre));
    EXPECT_TRUE(visor->pagina().URL().startsWith(QLatin1String("data:text/html")));
  }
}

TEST_F(TableroViewerTest, TheTemplatesComeFromTheConfiguredServerOrTheLocalFolder) {
  // No login is needed here; the local folder must be found next to the test program and hold
  // every template file listed below.
  const QString carpeta = ServidorPlantillas::carpetaLocal();
  ASSERT_FALSE(carpeta.isEmpty()) << "share/tableros beside the test program";
  for (const char* archivo :
       {"plantilla/css/bootstrap.css", "plantilla/css/custom.css", "css/estructura.css", "plantilla/js/jquery.min.js",
        "plantilla/js/bootstrap.min.js", "plantilla/js/chart.min.js", "plantilla/js/fusioncharts.js",
        "plantilla/js/themes/fusioncharts.theme.fint.js", "plantilla/images/logo_aldebra.png"})
    EXPECT_TRUE(QFile::exists(carpeta + QLatin1Char('/') + QLatin1String(archivo))) << archivo;
  EXPECT_EQ(ServidorPlantillas::raiz(), QUrl::fromLocalFile(carpeta).toString());
  // The folder address percent-encodes the space and drops the trailing slash.
  EXPECT_EQ(ServidorPlantillas::direccionDeCarpeta(QStringLiteral("/opt/con espacio/tableros/")),
            QStringLiteral("file:///opt/con%20espacio/tableros"));
  // A configured server wins over the local folder, and the surrounding spaces are trimmed. The
  // setting is removed again so the other tests fall back to the local folder.
  QSettings().setValue(QLatin1String(ServidorPlantillas::kAjuste), QStringLiteral(" http://plantillas.local:8080/ "));
  EXPECT_EQ(ServidorPlantillas::raiz(), QStringLiteral("http://plantillas.local:8080"));
  QSettings().remove(QLatin1String(ServidorPlantillas::kAjuste));
}

// The customer demo's dataset 14247 opens the stored workbook: the ribbon saves, imports and
// exports it by the rights on that dataset, also after another tab was active in between.
TEST_F(TableroViewerTest, TheStoredWorkbookOpensFromThePanelAndTheRibbonKeepsItsSaveAfterATabSwitch) {
  login(QStringLiteral("demo_cliente"));
  QTreeWidgetItem* planilla = entrada(QStringLiteral("Distribucion Payroll"));
  ASSERT_NE(planilla, nullptr) << "dataset 14247 is in the quick-access panel";
  Q_EMIT window_->navigationBar()->list()->itemClicked(planilla, 0);
  ASSERT_EQ(window_->tabs()->count(), 1);
  EXPECT_EQ(window_->tabs()->tabText(0), QStringLiteral("Distribucion Payroll"));
  auto* sheet = qobject_cast<TabSheet*>(window_->tabs()->currentWidget());
  auto* visor = sheet ? dynamic_cast<vd::viewers::SpreadsheetViewer*>(sheet->document()) : nullptr;
  ASSERT_NE(visor, nullptr);
  ASSERT_EQ(visor->hojas()->count(), 2);
  EXPECT_EQ(visor->hojas()->tabText(0), QStringLiteral("Distribucion"));
  // The formula is checked as stored, along with its computed value, written as a sum of two
  // amounts that gives 106000000.
  const auto* total = visor->planilla().libro().hojas[0].celda(8, 4);
  ASSERT_NE(total, nullptr);
  EXPECT_EQ(total->formula, QStringLiteral("SUM(E3:E8)"));
  EXPECT_DOUBLE_EQ(total->valor.numero, 92900000 + 13100000);
  // Ribbon buttons are found by object name, so renaming one breaks this lookup.
  const auto boton = [this](const char* id) { return window_->ribbon()->findChild<QWidget*>(QLatin1String(id)); };
  for (const char* id : {"btnGrabar", "btnImportar", "btnExportar"}) {
    ASSERT_NE(boton(id), nullptr) << id;
    EXPECT_TRUE(boton(id)->isEnabled()) << id;
  }
  QApplication::processEvents();
  vd::test::saveScreenshot(*window_, QStringLiteral("spreadsheet-demo.png"));

  // Another tab, then back: the workbook can still be saved.
  Q_EMIT window_->navigationBar()->list()->itemClicked(entrada(QStringLiteral("Clientes")), 0);
  // A second tab is now open, and switching back to the workbook must enable its save button
  // again.
  ASSERT_EQ(window_->tabs()->count(), 2);
  window_->tabs()->setCurrentIndex(0);
  QApplication::processEvents();
  EXPECT_TRUE(boton("btnGrabar")->isEnabled());
}
