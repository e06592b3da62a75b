// The main window as a person uses it: the login in its centre, the session sequence for
// the administrator and for an ordinary user, datasets opened from the quick-access panel
// and by command messages, tabs closed by their documents.
#include <QTreeView>
#include "../../session/widgets/WidgetTestSupport.h"
#include "app/ClientContext.h"
#include "app/ENoViewerError.h"
#include "app/LocalModelCache.h"
#include "app/UserConfiguration.h"
#include "app/widgets/MainWindow.h"
#include "app/widgets/NavigationBar.h"
#include "app/widgets/Ribbon.h"
#include "app/widgets/StatusPanels.h"
#include "app/widgets/TabSheet.h"
#include "app/widgets/ViewerRegistry.h"
#include "data/EClientError.h"
#include "data/TvdQuery.h"
#include "designers/PermisoEditor.h"
#include "designers/TablaDisenador.h"
#include "designers/widgets/CodeEditor.h"
#include "designers/widgets/PermissionEditor.h"
#include "designers/widgets/ScriptRunPanel.h"
#include "designers/widgets/TextDesignerDialog.h"
#include "scripting/host/ScriptHost.h"
#include "session/widgets/LoginDialog.h"
#include "support/LoopbackPort.h"
#include "support/QueryValue.h"
#include "ui/StandardViewers.h"
#include "viewers/GridModel.h"
#include "viewers/widgets/ChartViewer.h"
#include "viewers/widgets/CubeViewer.h"
#include "viewers/widgets/DatasetViewer.h"
#include "viewers/widgets/FormViewer.h"
#include "viewers/widgets/GridView.h"
#include "viewers/widgets/LayoutCustomizer.h"
#include "viewers/widgets/RelatedDatasetGrid.h"
#include "viewers/widgets/WebPageViewer.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QComboBox>
#include <QDockWidget>
#include <QFile>
#include <QHorizontalBarSeries>
#include <QLabel>
#include <QLegend>
#include <QLineEdit>
#include <QPieSeries>
#include <QPieSlice>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QStackedBarSeries>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

using namespace vd::app;

namespace {

// Gives each test a main window on a fresh copy of the demo. A workspace table names one SQLite
// workspace, and the data, cache and settings folders sit inside a temporary directory. The
// standard viewers are registered before the window is built.
class MainWindowTest : public ::testing::Test {
 protected:
  // Stops the test if the temporary directory could not be made, since every path below lies
  // inside it.
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    // Settings and user data of this test stay in its own folder.
    qputenv("XDG_CONFIG_HOME", dir_.filePath(QStringLiteral("config")).toUtf8());
    qputenv("XDG_DATA_HOME", dir_.filePath(QStringLiteral("data")).toUtf8());
    vd::test::widgetApp();
    // The workspace table names one workspace, DEMO, whose connection string keeps the ${DEMO_DIR}
    // placeholder and whose tables carry the mn_ prefix that queries in these tests spell out.
    QFile table(dir_.filePath(QStringLiteral("workspaces.xml")));
    ASSERT_TRUE(table.open(QIODevice::WriteOnly));
    table.write(
        "<Espacios_de_trabajo><Espacio><Nombres>DEMO</Nombres><Demo>sqlite</Demo><Parametros_conexion>"
        "<Tipo_conexion>UNIDAC</Tipo_conexion><Tipo_base_datos>SQLITE</Tipo_base_datos>"
        "<Cadena_conexion>Provider Name=sqlite;Database=${DEMO_DIR}/metadatos.db</Cadena_conexion>"
        "<Prefijo_tablas>mn_</Prefijo_tablas></Parametros_conexion></Espacio></Espacios_de_trabajo>");
    table.close();
    context_.version = QStringLiteral("0.1.0.0");
    context_.workspacesFile = table.fileName();
    // demoSeedDir points into the source tree and demoDataDir into the temporary directory; the
    // tunnel test later puts its database files under demoDataDir.
    context_.demoSeedDir = QStringLiteral(VD_SOURCE_DIR "/demo");
    context_.demoDataDir = dir_.filePath(QStringLiteral("demo"));
    context_.cacheFolder = dir_.filePath(QStringLiteral("cache"));
    context_.languageFile = QStringLiteral(VD_SOURCE_DIR "/resources/idiomas.csv");
    context_.cacheKey = QString::fromLatin1(LocalModelCache::kClaveHistorica);
    // Viewers are registered before the window is made, because the window receives the registry
    // in its constructor; tests can still add factories later, as several below do.
    vd::ui::registerStandardViewers(viewers_);
    window_ = std::make_unique<MainWindow>(context_, viewers_);
    window_->resize(1280, 820);
    // Showing the window and processing events lets the login dialog appear before a test acts on
    // it.
    window_->show();
    QApplication::processEvents();
  }

  // Fills the login dialog and accepts it. The workspace is chosen as "demo" while the table
  // spells it DEMO. Events are processed afterwards so the session, ribbon and navigation bar are
  // set up before the caller checks them.
  void login(const QString& user, const QString& password, const QString& language = QStringLiteral("Español")) {
    auto* dialog = window_->findChild<vd::session::LoginDialog*>();
    ASSERT_NE(dialog, nullptr);
    dialog->SetIdioma(language);
    dialog->SetEspacioDeTrabajo(QStringLiteral("demo"));
    dialog->SetUsuario(user);
    dialog->SetClave(password);
    dialog->Aceptar();
    QApplication::processEvents();
  }

  // Collects the captions at the tree's second level, the entries; group captions such as
  // "Graficos" are left out.
  QStringList navigationEntries() const {
    QStringList names;
    QTreeWidget* list = window_->navigationBar()->list();
    for (int g = 0; g < list->topLevelItemCount(); ++g)
      for (int i = 0; i < list->topLevelItem(g)->childCount(); ++i) names << list->topLevelItem(g)->child(i)->text(0);
    return names;
  }

  // Members are destroyed in reverse order, so window_ goes first, before the registry and context
  // it was built with, and the temporary directory goes last.
  QTemporaryDir dir_;
  ClientContext context_;
  ViewerRegistry viewers_;
  std::unique_ptr<MainWindow> window_;
};

}  // namespace

TEST_F(MainWindowTest, AdministratorWorksOnTheWorkspaceDatabasesAndSeesTheDesignTab) {
  vd::test::saveScreenshot(*window_, QStringLiteral("main-before-login.png"));
  // Before login the dialog sits in the window and the design tab stays hidden.
  EXPECT_TRUE(window_->loginDialog()->isVisible());
  EXPECT_FALSE(window_->ribbonState().isVisible(QStringLiteral("tabDiseno")));

  login(QStringLiteral("admin"), QStringLiteral("admin"));
  EXPECT_EQ(context_.process.session.userId, 1);
  EXPECT_FALSE(window_->loginDialog()->isVisible());
  // User 1 works on the workspace databases directly, so no baselocal.db is written to the cache
  // folder.
  EXPECT_FALSE(QFile::exists(context_.cacheFolder + QStringLiteral("/baselocal.db"))) << "user 1 gets no local cache";
  EXPECT_TRUE(window_->ribbonState().isVisible(QStringLiteral("tabDiseno")));
  EXPECT_TRUE(window_->navigationDock()->isVisible());
  EXPECT_TRUE(navigationEntries().contains(QStringLiteral("Usuarios")))
      << navigationEntries().join(QLatin1Char(',')).toStdString();
  EXPECT_TRUE(window_->status()->userPanel().contains(QLatin1String("DEMO")));

  // A fixed-dataset ribbon command and a command message open tabs numbered in order.
  window_->ProcesarAccion(QStringLiteral("accion=MostrarConjuntoDeDatos;Id=1"));
  // Action keys are matched regardless of case, since "accion" and "Accion" both open a tab. The
  // second tab's Tag is 2 because tabs are numbered in the order they open.
  window_->ProcesarAccion(QStringLiteral("Accion=MostrarObjeto;TipoObjeto=6;CodigoNavegacion=104"));
  ASSERT_EQ(window_->tabs()->count(), 2);
  auto* sheet = qobject_cast<TabSheet*>(window_->tabs()->widget(1));
  EXPECT_EQ(sheet->Tag(), 2);
  auto* viewer = qobject_cast<vd::viewers::DatasetViewer*>(sheet->document());
  ASSERT_NE(viewer, nullptr);
  // The dataset is queried explicitly before its row count is read.
  viewer->EjecutarConsulta();
  EXPECT_GT(viewer->model()->rowCount(), 100);
  vd::test::saveScreenshot(*window_, QStringLiteral("main-after-login.png"));

  // The document closes its own tab; the tab goes once the message has returned.
  window_->ProcesarAccion(QStringLiteral("accion=CerrarPestanaActiva"));
  // Right after the close message the tab is still there; the count drops only once the event loop
  // has run.
  EXPECT_EQ(window_->tabs()->count(), 2);
  QTest::qWait(20);
  EXPECT_EQ(window_->tabs()->count(), 1);
  window_->ProcesarAccion(QStringLiteral("accion=CerrarPestanaActiva"));
  QTest::qWait(20);
  EXPECT_EQ(window_->tabs()->count(), 0);
  window_->ProcesarAccion(QStringLiteral("accion=CerrarPestanaActiva"));  // nothing open: nothing happens
  QTest::qWait(20);
  EXPECT_EQ(window_->tabs()->count(), 0);
}

TEST_F(MainWindowTest, OrdinaryUserGetsTheLocalCacheAndOnlyPermittedObjects) {
  login(QStringLiteral("ventas"), QStringLiteral("ventas"));
  EXPECT_EQ(context_.process.session.userId, 2);
  // User 2 works with the local model, so the login writes baselocal.db into the cache folder.
  EXPECT_TRUE(context_.process.modeloLocal);
  EXPECT_TRUE(QFile::exists(context_.cacheFolder + QStringLiteral("/baselocal.db")));
  EXPECT_FALSE(window_->ribbonState().isVisible(QStringLiteral("tabDiseno")));
  const QStringList entries = navigationEntries();
  EXPECT_FALSE(entries.isEmpty());
  EXPECT_FALSE(entries.contains(QStringLiteral("Usuarios"))) << "no designer datasets for sales";
  EXPECT_TRUE(entries.contains(QStringLiteral("Ventas mensuales 2024"))) << "charts come through the local cache";

  // The filter box narrows the list; Enter is consumed.
  QLineEdit* filter = window_->navigationBar()->filterBox();
  // The filter "factura" must hide some entries but not all of them.
  filter->setText(QStringLiteral("factura"));
  QTest::keyClick(filter, Qt::Key_Return);
  EXPECT_LT(window_->navigationBar()->visibleEntryCount(), entries.size());
  EXPECT_GT(window_->navigationBar()->visibleEntryCount(), 0);

  // A click on an entry opens it.
  QTreeWidget* list = window_->navigationBar()->list();
  QTreeWidgetItem* first = nullptr;
  // Takes the first entry the filter left visible. Emitting itemClicked stands in for the mouse
  // click, and the tab that opens is captioned with the entry's text.
  for (int g = 0; g < list->topLevelItemCount() && !first; ++g)
    for (int i = 0; i < list->topLevelItem(g)->childCount() && !first; ++i)
      if (!list->topLevelItem(g)->child(i)->isHidden()) first = list->topLevelItem(g)->child(i);
  ASSERT_NE(first, nullptr);
  Q_EMIT list->itemClicked(first, 0);
  ASSERT_EQ(window_->tabs()->count(), 1);
  EXPECT_EQ(window_->tabs()->tabText(0), first->text(0));
  // With a dataset open, the refresh button becomes visible in the ribbon.
  EXPECT_TRUE(window_->ribbonState().isVisible(QStringLiteral("btnActualizar")));
}

TEST_F(MainWindowTest, ClosingSavesTheUserConfigurationAndWritesTheTrafficTotals) {
  const QString logFile = dir_.filePath(QStringLiteral("run.log"));
  // The run log is switched on before login so that the totals can be written when the window
  // closes.
  context_.process.runLog().setFileName(logFile);
  context_.process.runLog().setEnabled(true);
  login(QStringLiteral("admin"), QStringLiteral("admin"));
  context_.preferencias.fontName = QStringLiteral("DejaVu Serif");
  context_.preferencias.fontSize = 12;
  // Closing must save the configuration, including the font changed after login, and write the
  // traffic totals to the log.
  window_->close();

  UserConfiguration::Ventana ventana;
  vd::session::SessionPreferences read;
  context_.process.modeloLocal = false;  // user 1 keeps the record in data source 2
  // A new UserConfiguration reads back what the close saved.
  ASSERT_TRUE(UserConfiguration(context_.process).LeerConfiguracionUsuario(ventana, read));
  EXPECT_EQ(read.fontName, QStringLiteral("DejaVu Serif"));
  EXPECT_EQ(read.fontSize, 12);

  QFile log(logFile);
  ASSERT_TRUE(log.open(QIODevice::ReadOnly));
  const QString text = QString::fromLatin1(log.readAll());
  // The log must hold the separator line and the transmission total line.
  EXPECT_TRUE(text.contains(QLatin1String("================================")));
  EXPECT_TRUE(text.contains(QLatin1String("Total transmision             : ")));
}

// The same session through a vdtunnel on loopback: the user logs in, the metadata comes into
// the local cache, a dataset opens, and the traffic totals at exit count what travelled.
TEST_F(MainWindowTest, AWorkspaceBehindATunnelWorksAndItsTrafficIsCounted) {
  // The tunnel listens on a loopback port found free at run time rather than a fixed one.
  const int port = vd::test::freeLoopbackPort();
  const QString tunnelDir = context_.demoDataDir + QStringLiteral("/tunel");
  QFile config(dir_.filePath(QStringLiteral("vdtunnel.conf")));
  ASSERT_TRUE(config.open(QIODevice::WriteOnly));
  // The tunnel configuration has a server section with port, path and token, and one destination
  // per demo database (metadatos, usuarios, negocio), each a SQLite file under demoDataDir/tunel.
  QString text = QStringLiteral("[servidor]\npuerto = %1\nruta = /tunel\ntoken = token-de-la-prueba-1\n").arg(port);
  for (const char* name : {"metadatos", "usuarios", "negocio"})
    text += QStringLiteral(
                "\n[destino %1]\nservidor = demo\npuerto = 0\nnombre_base = %1\n"
                "cadena_conexion = Provider Name=sqlite;Database=%2/%1.db\n")
                .arg(QLatin1String(name), tunnelDir);
  config.write(text.toUtf8());
  config.close();
  QProcess tunnel;
  // vdtunnel is started from the build tree and polled for up to 100 × 50 ms = 5 s until it
  // listens; if it never does, its error output is printed.
  tunnel.start(QStringLiteral(VD_BINARY_DIR "/bin/vdtunnel"), {QStringLiteral("--config"), config.fileName()});
  for (int i = 0; i < 100 && !vd::test::loopbackListens(port); ++i) QThread::msleep(50);
  ASSERT_TRUE(vd::test::loopbackListens(port)) << tunnel.readAllStandardError().toStdString();

  // The workspace table is rewritten so the metadata database is reached through the tunnel's URL
  // with the same token.
  QFile table(context_.workspacesFile);
  ASSERT_TRUE(table.open(QIODevice::WriteOnly));
  table.write(
      QStringLiteral("<Espacios_de_trabajo><Espacio><Nombres>DEMO</Nombres><Demo>sqlite-tunel</Demo>"
                     "<Parametros_conexion><Tipo_conexion>HTTP</Tipo_conexion><Tipo_base_datos>SQLITE</Tipo_base_datos>"
                     "<Cadena_conexion>URL=http://127.0.0.1:%1/tunel;Servidor=demo;Puerto=0;Nombre_base=metadatos;"
                     "Token=token-de-la-prueba-1</Cadena_conexion><Prefijo_tablas>mn_</Prefijo_tablas>"
                     "</Parametros_conexion></Espacio></Espacios_de_trabajo>")
          .arg(port)
          .toUtf8());
  table.close();
  const QString logFile = dir_.filePath(QStringLiteral("run.log"));
  context_.process.runLog().setFileName(logFile);
  context_.process.runLog().setEnabled(true);
  // The window reads the workspace table as it shows the login.
  window_ = std::make_unique<MainWindow>(context_, viewers_);
  window_->show();
  QApplication::processEvents();

  login(QStringLiteral("ventas"), QStringLiteral("ventas"));
  ASSERT_EQ(context_.process.session.userId, 2);
  // Through the tunnel the user still gets the local cache and the Clientes entry.
  EXPECT_TRUE(QFile::exists(context_.cacheFolder + QStringLiteral("/baselocal.db")));
  const QStringList entries = navigationEntries();
  ASSERT_TRUE(entries.contains(QStringLiteral("Clientes"))) << entries.join(QLatin1Char(',')).toStdString();
  QTreeWidget* list = window_->navigationBar()->list();
  // Clicks every entry captioned Clientes; exactly one tab must result.
  for (int g = 0; g < list->topLevelItemCount(); ++g)
    for (int i = 0; i < list->topLevelItem(g)->childCount(); ++i)
      if (list->topLevelItem(g)->child(i)->text(0) == QLatin1String("Clientes"))
        Q_EMIT list->itemClicked(list->topLevelItem(g)->child(i), 0);
  ASSERT_EQ(window_->tabs()->count(), 1);
  auto* viewer =
      qobject_cast<vd::viewers::DatasetViewer*>(qobject_cast<TabSheet*>(window_->tabs()->widget(0))->document());
  ASSERT_NE(viewer, nullptr);
  // Rows may arrive after the click returns, so events are pumped for up to 250 × 20 ms = 5 s
  // until the model has rows, and then all 2000 are expected.
  for (int i = 0; i < 250 && viewer->model()->rowCount() == 0; ++i) {
    QThread::msleep(20);
    QApplication::processEvents();
  }
  EXPECT_EQ(viewer->model()->rowCount(), 2000);

  // The byte counters are read before the close, which writes them to the log, and both must
  // already be above zero.
  const qint64 sent = context_.process.trafico.enviados, received = context_.process.trafico.recibidos;
  EXPECT_GT(sent, 0);
  EXPECT_GT(received, 0);
  window_->close();
  QFile log(logFile);
  ASSERT_TRUE(log.open(QIODevice::ReadOnly));
  const QString written = QString::fromLatin1(log.readAll());
  // The log line shows the sent total formatted with the default QLocale and right-justified to 10
  // characters: with dot grouping, 1234567 becomes " 1.234.567", one leading space.
  EXPECT_TRUE(
      written.contains(QLatin1String("Total de bytes enviados       : ") + QLocale().toString(sent).rightJustified(10)))
      << written.right(600).toStdString();
  // The tunnel token must not appear anywhere in the log.
  EXPECT_FALSE(written.contains(QLatin1String("token-de-la-prueba-1")));
  // The tunnel process is killed and waited for, up to 5 s.
  tunnel.kill();
  tunnel.waitForFinished(5000);
}

TEST_F(MainWindowTest, TheSessionLanguageTranslatesTheShell) {
  login(QStringLiteral("admin"), QStringLiteral("admin"), QStringLiteral("English"));
  // After an English login the ribbon captions, the quick-access dock title and the month names
  // are in English.
  EXPECT_EQ(window_->ribbon()->caption(QStringLiteral("btnAgregar")), QStringLiteral("Add"));
  EXPECT_EQ(window_->navigationDock()->windowTitle(), QStringLiteral("Quick Access"));
  EXPECT_EQ(context_.textos.meses().first(), QStringLiteral("January"));

  // Datasets translate their column captions and the grid texts with the same language.
  window_->ProcesarAccion(QStringLiteral("Accion=MostrarObjeto;TipoObjeto=6;CodigoNavegacion=100"));
  auto* sheet = qobject_cast<TabSheet*>(window_->tabs()->currentWidget());
  ASSERT_NE(sheet, nullptr);
  auto* viewer = qobject_cast<vd::viewers::DatasetViewer*>(sheet->document());
  ASSERT_NE(viewer, nullptr);
  viewer->EjecutarConsulta();
  // The column is found by field name because header captions are translated, so Ciudad shows as
  // City.
  const int city = viewer->model()->columnOfFieldName(QStringLiteral("Ciudad"));
  EXPECT_EQ(viewer->model()->headerData(city, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("City"));
  EXPECT_EQ(viewer->model()->textoSinDatos(), QStringLiteral("No data to display"));
  EXPECT_EQ(viewer->model()->textoAgrupacion(), QStringLiteral("Drag a column header here to group by that column"));
  // The refresh button and the filter placeholder of the dataset viewer follow the session
  // language too.
  EXPECT_EQ(viewer->findChild<QPushButton*>(QStringLiteral("btnActualizar"))->text(), QStringLiteral("&Refresh"));
  EXPECT_EQ(viewer->filterBox()->placeholderText(), QStringLiteral("Text to search; Enter to refresh"));
  vd::test::saveScreenshot(*window_, QStringLiteral("main-english.png"));
}

TEST_F(MainWindowTest, ObjectsOpenThroughTheViewerRegistryAndAKindWithoutOneSaysSo) {
  login(QStringLiteral("admin"), QStringLiteral("admin"));
  // The dashboards and the stored workbook of the customer workspaces have their viewers; a
  // kind without one (a report) says so.
  EXPECT_TRUE(viewers_.has(ObjectKind::Dashboard));
  EXPECT_TRUE(viewers_.has(ObjectKind::Spreadsheet));
  // has(Report) must be false and factory(Report) must throw ENoViewerError carrying the kind;
  // reaching the next line means a report viewer exists.
  try {
    EXPECT_FALSE(viewers_.has(ObjectKind::Report));
    viewers_.factory(ObjectKind::Report);
    ADD_FAILURE() << "a report opened without a report viewer";
  } catch (const ENoViewerError& e) {
    EXPECT_EQ(e.kind(), ObjectKind::Report);
  }
  // Asking the registry opens no tab.
  EXPECT_EQ(window_->tabs()->count(), 0);

  // A web page opens in the browser, in a tab captioned with its name.
  window_->MostrarObjeto(ObjectKind::WebPage, 3);
  ASSERT_EQ(window_->tabs()->count(), 1);
  // The tab is captioned with the page's name and holds a WebPageViewer.
  EXPECT_EQ(window_->tabs()->tabText(0), QStringLiteral("Bienvenida"));
  EXPECT_NE(dynamic_cast<vd::viewers::WebPageViewer*>(qobject_cast<TabSheet*>(window_->tabs()->widget(0))->document()),
            nullptr);
  // Closing is deferred, so posted events are delivered and the loop waits briefly before the
  // count is checked.
  window_->CerrarPestanaActiva();
  QCoreApplication::sendPostedEvents();
  QTest::qWait(10);
  EXPECT_EQ(window_->tabs()->count(), 0);

  // A cube opens in a tab captioned with its name, its chart turned on by the main window.
  window_->MostrarObjeto(ObjectKind::Cube, 1);
  ASSERT_EQ(window_->tabs()->count(), 1);
  EXPECT_EQ(window_->tabs()->tabText(0), QStringLiteral("Ventas por mes y ciudad"));
  auto* cubo = qobject_cast<vd::viewers::CubeViewer*>(qobject_cast<TabSheet*>(window_->tabs()->widget(0))->document());
  ASSERT_NE(cubo, nullptr);
  // The main window turns the cube's chart on when it opens the cube.
  EXPECT_TRUE(cubo->GraficoVisible());
  window_->resize(1200, 760);
  vd::test::saveScreenshot(*window_, QStringLiteral("main-cube.png"));
  window_->CerrarPestanaActiva();
  QCoreApplication::sendPostedEvents();
  QTest::qWait(10);
  EXPECT_EQ(window_->tabs()->count(), 0);

  // A form opens in a tab captioned with its name, the record coming as IdRegistro; its
  // script may change the caption.
  context_.process.parametros.setText(QStringLiteral("IdRegistro=5"));
  window_->ProcesarAccion(
      QStringLiteral("Accion=MostrarFormulario;Tabla=formulario;Id=100;Disenando=0;PaginaOrigen=0"));
  ASSERT_EQ(window_->tabs()->count(), 1);
  EXPECT_EQ(window_->tabs()->tabText(0), QStringLiteral("Cliente"));
  auto* form = qobject_cast<vd::viewers::FormViewer*>(qobject_cast<TabSheet*>(window_->tabs()->widget(0))->document());
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(form->runtime().registro().IdRegistro(), 5);
  // A one-routine script calling vdCambiarTitulo is run directly, and the tab caption must follow
  // at once.
  form->runtime().script().setSource(QStringLiteral("procedure Titulo; begin vdCambiarTitulo('Cliente 5'); end;"));
  form->runtime().script().runRoutine(QStringLiteral("Titulo"));
  EXPECT_EQ(window_->tabs()->tabText(0), QStringLiteral("Cliente 5"));
  window_->resize(1200, 760);
  vd::test::saveScreenshot(*window_, QStringLiteral("main-form.png"));
  window_->CerrarPestanaActiva();
  QCoreApplication::sendPostedEvents();
  QTest::qWait(10);
  EXPECT_EQ(window_->tabs()->count(), 0);

  // "Agregar" on an invoice's lines opens the line form in a new tab on a new line that
  // takes the invoice's key.
  context_.process.parametros.setText(QStringLiteral("IdRegistro=3"));
  window_->ProcesarAccion(QStringLiteral("Accion=MostrarFormulario;Tabla=formulario;Id=101;Disenando=0"));
  auto* factura =
      qobject_cast<vd::viewers::FormViewer*>(qobject_cast<TabSheet*>(window_->tabs()->widget(0))->document());
  ASSERT_NE(factura, nullptr);
  auto* lineas = factura->findChild<vd::viewers::RelatedDatasetGrid*>();
  ASSERT_NE(lineas, nullptr);
  // Emitting agregar on the invoice's lines grid opens a second tab on a new line, IdRegistro 0,
  // whose Id_factura is the invoice's 3.
  Q_EMIT lineas->agregar();
  ASSERT_EQ(window_->tabs()->count(), 2);
  auto* linea = qobject_cast<vd::viewers::FormViewer*>(qobject_cast<TabSheet*>(window_->tabs()->widget(1))->document());
  ASSERT_NE(linea, nullptr);
  EXPECT_EQ(window_->tabs()->tabText(1), QStringLiteral("Linea de factura"));
  EXPECT_EQ(linea->runtime().registro().IdRegistro(), 0);
  EXPECT_EQ(linea->runtime().registro().ConjuntoDeDatos().FieldByName(QStringLiteral("Id_factura")).AsInteger(), 3);
  // Tabs are closed from the last to the first, so each requested index is still valid while the
  // tabs before it remain.
  for (int i = window_->tabs()->count() - 1; i >= 0; --i) Q_EMIT window_->tabs()->tabCloseRequested(i);
  QCoreApplication::sendPostedEvents();

  // A registered viewer gets the request and fills the tab; form 1 is the permission editor.
  QList<DocumentRequest> requests;
  // The factory records each request, puts a label in the sheet, checks that the environment's
  // callbacks are set, and returns the caption the tab receives.
  const auto factory = [&requests](const DocumentRequest& request, const DocumentEnvironment& environment,
                                   TabSheet& sheet) {
    requests << request;
    sheet.setDocument(new QLabel(QStringLiteral("documento")));
    EXPECT_TRUE(environment.callBackPrincipal && environment.progreso && environment.permisoOtorgado);
    return QStringLiteral("Documento %1").arg(request.id);
  };
  // From here on the registry hands Form and PermissionEditor requests to this factory.
  viewers_.add(ObjectKind::Form, factory);
  viewers_.add(ObjectKind::PermissionEditor, factory);
  // The design-mode message for form 5 must give a Form request with disenando set and table
  // formulario; form 1 gives a PermissionEditor request.
  window_->ProcesarAccion(QStringLiteral("Accion=MostrarFormulario;Tabla=formulario;Id=5;Disenando=1;PaginaOrigen=0"));
  window_->MostrarObjeto(ObjectKind::Form, 1);
  ASSERT_EQ(requests.size(), 2);
  EXPECT_EQ(requests[0].kind, ObjectKind::Form);
  EXPECT_TRUE(requests[0].disenando);
  EXPECT_EQ(requests[0].tabla, QStringLiteral("formulario"));
  EXPECT_EQ(requests[1].kind, ObjectKind::PermissionEditor);
  ASSERT_EQ(window_->tabs()->count(), 2);
  EXPECT_EQ(window_->tabs()->tabText(0), QStringLiteral("Documento 5"));
}

TEST_F(MainWindowTest, ChartsOpenFromTheQuickAccessPanelAsChartsOfTheirDatasets) {
  login(QStringLiteral("admin"), QStringLiteral("admin"));
  // The panel lists the charts the user may see under "Graficos", by name.
  QTreeWidget* list = window_->navigationBar()->list();
  QTreeWidgetItem* graficos = nullptr;
  for (int g = 0; g < list->topLevelItemCount(); ++g)
    if (list->topLevelItem(g)->text(0) == QLatin1String("Graficos")) graficos = list->topLevelItem(g);
  ASSERT_NE(graficos, nullptr) << navigationEntries().join(QLatin1Char(',')).toStdString();
  // Four charts are listed, the first and last checked by name.
  ASSERT_EQ(graficos->childCount(), 4);
  EXPECT_EQ(graficos->child(0)->text(0), QStringLiteral("Clientes por ciudad"));
  EXPECT_EQ(graficos->child(3)->text(0), QStringLiteral("Ventas mensuales 2024"));

  // A click opens the chart in a tab of ribbon kind 7: columns of millions and a line of
  // invoices on a second axis, the values written with the session's decimal comma.
  Q_EMIT list->itemClicked(graficos->child(3), 0);
  ASSERT_EQ(window_->tabs()->count(), 1);
  EXPECT_EQ(window_->tabs()->tabText(0), QStringLiteral("Ventas mensuales 2024"));
  auto* sheet = qobject_cast<TabSheet*>(window_->tabs()->widget(0));
  // The sheet's Tag holds the chart's object type.
  EXPECT_EQ(sheet->Tag(), tipoObjeto(ObjectKind::Chart));
  auto* viewer = qobject_cast<vd::viewers::ChartViewer*>(sheet->document());
  ASSERT_NE(viewer, nullptr);
  EXPECT_EQ(viewer->ribbonKind(), ObjectKind::Chart);
  auto* view = viewer->findChild<QChartView*>();
  ASSERT_NE(view, nullptr);
  EXPECT_TRUE(viewer->muestraGrafico());
  // Two series: one bar set of 12 months and the line. The chart has 3 axes, and the 24 labels are
  // 12 for each series.
  ASSERT_EQ(view->chart()->series().size(), 2);
  auto* columnas = qobject_cast<QBarSeries*>(view->chart()->series()[0]);
  ASSERT_NE(columnas, nullptr);
  EXPECT_EQ(columnas->count(), 1);
  EXPECT_EQ(columnas->barSets()[0]->count(), 12);
  EXPECT_EQ(view->chart()->axes().size(), 3) << "months, millions and invoices";
  EXPECT_EQ(view->chart()->title(), QStringLiteral("Ventas mensuales 2024"));
  ASSERT_EQ(viewer->etiquetas().size(), 24);
  // Labels group thousands with dots and end in a comma and one digit: "1.234,5" matches, "1234.5"
  // does not.
  EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d{1,3}(\\.\\d{3})*,\\d$")).match(viewer->etiquetas()[0]).hasMatch())
      << viewer->etiquetas()[0].toStdString();
  EXPECT_TRUE(window_->ribbonState().isEnabled(QStringLiteral("btnActualizar"))) << "(7, 0, 2) is granted";

  // "Actualizar" runs the dataset again and draws anew.
  QChart* antes = view->chart();
  ASSERT_TRUE(window_->FormularioActivo()->offers(DocumentOperation::Actualizar));
  window_->FormularioActivo()->perform(DocumentOperation::Actualizar);
  // Actualizar replaces the chart object, so the pointer taken before must differ.
  EXPECT_NE(view->chart(), antes);
  window_->resize(1200, 760);
  QApplication::processEvents();
  vd::test::saveScreenshot(*window_, QStringLiteral("chart.png"));

  // The doughnut of the payment states, the stacked units and the bars of the cities.
  const auto graficoEn = [this](int pestana) {
    return qobject_cast<vd::viewers::ChartViewer*>(
        qobject_cast<TabSheet*>(window_->tabs()->widget(pestana))->document());
  };
  // Charts 2, 3 and 4 open in tabs 1, 2 and 3.
  window_->MostrarObjeto(ObjectKind::Chart, 2);
  vd::viewers::ChartViewer* dona = graficoEn(1);
  ASSERT_NE(dona, nullptr);
  ASSERT_EQ(dona->vista()->chart()->series().size(), 1);
  auto* torta = qobject_cast<QPieSeries*>(dona->vista()->chart()->series()[0]);
  ASSERT_NE(torta, nullptr);
  // The doughnut has 3 slices and a hole, and the third slice takes the colour the definition
  // gives it.
  EXPECT_EQ(torta->count(), 3);
  EXPECT_GT(torta->holeSize(), 0);
  EXPECT_EQ(torta->slices()[2]->color(), QColor(QStringLiteral("#c8443a"))) << "the definition's colours";
  QApplication::processEvents();
  vd::test::saveScreenshot(*window_, QStringLiteral("chart-dona.png"));
  window_->MostrarObjeto(ObjectKind::Chart, 3);
  vd::viewers::ChartViewer* apilado = graficoEn(2);
  ASSERT_NE(apilado, nullptr);
  ASSERT_EQ(apilado->vista()->chart()->series().size(), 1);
  auto* pilas = qobject_cast<QStackedBarSeries*>(apilado->vista()->chart()->series()[0]);
  ASSERT_NE(pilas, nullptr);
  EXPECT_EQ(pilas->count(), 3);
  EXPECT_EQ(apilado->etiquetas().size(), 8 * 3 + 8) << "every segment and every stack's total";
  QApplication::processEvents();
  vd::test::saveScreenshot(*window_, QStringLiteral("chart-apilado.png"));
  window_->MostrarObjeto(ObjectKind::Chart, 4);
  vd::viewers::ChartViewer* barras = graficoEn(3);
  ASSERT_NE(barras, nullptr);
  ASSERT_EQ(barras->vista()->chart()->series().size(), 1);
  auto* horizontales = qobject_cast<QHorizontalBarSeries*>(barras->vista()->chart()->series()[0]);
  ASSERT_NE(horizontales, nullptr);
  // The city chart has 20 horizontal bars and a hidden legend.
  EXPECT_EQ(horizontales->barSets()[0]->count(), 20);
  EXPECT_FALSE(barras->vista()->chart()->legend()->isVisible());
  QApplication::processEvents();
  vd::test::saveScreenshot(*window_, QStringLiteral("chart-barras.png"));

  // A chart it cannot draw says why in its tab, captioned with the chart's name; an error of
  // the database also reaches the caller, as in the other viewers.
  const auto run = [this](const QString& sql) {
    vd::data::TvdQuery q(context_.process);
    q.EstablecerConexion(1);
    q.SetSQL(sql);
    q.ExecSQL();
  };
  // Dataset 9050 queries a missing table. Chart 50 names an unknown type on dataset 101, and chart
  // 51 a known type on the broken dataset.
  run(
      QStringLiteral("insert into mn_conjunto_dato (Id, vd_Estado, Id_origen_dato, Id_tabla, Nombre, Sentencias) "
                     "values (9050, 1, 5, 0, 'Roto', 'select Nada from tabla_que_no_existe')"));
  run(
      QStringLiteral("insert into mn_grafico (Id, vd_Estado, Id_conjunto_dato, Nombre, Datos) values "
                     "(50, 1, 101, 'Tipo desconocido', 'Tipo=Radar'), (51, 1, 9050, 'Conjunto roto', 'Tipo=Torta')"));
  // An unknown type opens a tab without a chart, whose message names the type between « and ».
  window_->MostrarObjeto(ObjectKind::Chart, 50);
  vd::viewers::ChartViewer* radar = graficoEn(4);
  ASSERT_NE(radar, nullptr);
  EXPECT_FALSE(radar->muestraGrafico());
  EXPECT_TRUE(radar->mensaje()->text().contains(QStringLiteral("«Radar»"))) << radar->mensaje()->text().toStdString();
  EXPECT_EQ(window_->tabs()->tabText(4), QStringLiteral("Tipo desconocido"));
  // A failing dataset throws EClientError to the caller and still leaves a sixth tab, captioned
  // with the chart's name and showing the error.
  EXPECT_THROW(window_->MostrarObjeto(ObjectKind::Chart, 51), vd::data::EClientError);
  ASSERT_EQ(window_->tabs()->count(), 6);
  EXPECT_EQ(window_->tabs()->tabText(5), QStringLiteral("Conjunto roto"));
  vd::viewers::ChartViewer* roto = graficoEn(5);
  ASSERT_NE(roto, nullptr);
  EXPECT_TRUE(
      roto->mensaje()->text().startsWith(QStringLiteral("No se pudo ejecutar el conjunto de datos del gráfico")))
      << roto->mensaje()->text().toStdString();
}

TEST_F(MainWindowTest, TabsCloseAndSwitchFromTheKeyboardAndLongCaptionsKeepTheirText) {
  login(QStringLiteral("admin"), QStringLiteral("admin"));
  const QString longCaption =
      QStringLiteral("Facturas emitidas a clientes de la región metropolitana durante el último trimestre");
  // Form requests return the long caption for id 3 and "Documento N" for any other id.
  viewers_.add(ObjectKind::Form,
               [&longCaption](const DocumentRequest& request, const DocumentEnvironment&, TabSheet& sheet) {
                 sheet.setDocument(new QLabel(QStringLiteral("documento")));
                 return request.id == 3 ? longCaption : QStringLiteral("Documento %1").arg(request.id);
               });
  // id + 10 * (id == 1) maps 1, 2, 3 to 11, 2, 3.
  for (int id : {1, 2, 3}) window_->MostrarObjeto(ObjectKind::Form, id + 10 * (id == 1));  // form 1 is another kind
  // Keyboard shortcuts reach the window only once it is active, so the test waits for activation.
  window_->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(window_.get()));
  QTabWidget* tabs = window_->tabs();
  ASSERT_EQ(tabs->count(), 3);
  // The long caption is shortened on the tab and kept whole in its tooltip.
  EXPECT_LT(tabs->tabText(2).size(), longCaption.size()) << "shortened past a sensible width";
  EXPECT_EQ(tabs->tabToolTip(2), longCaption);
  EXPECT_EQ(tabs->tabText(1), QStringLiteral("Documento 2")) << "short captions stay whole";

  EXPECT_EQ(tabs->currentIndex(), 2);
  // Ctrl+PageDown on the last tab wraps to the first and Ctrl+PageUp wraps back; Ctrl+W and
  // Ctrl+F4 each close one tab.
  QTest::keyClick(window_.get(), Qt::Key_PageDown, Qt::ControlModifier);
  EXPECT_EQ(tabs->currentIndex(), 0) << "round the end";
  QTest::keyClick(window_.get(), Qt::Key_PageUp, Qt::ControlModifier);
  EXPECT_EQ(tabs->currentIndex(), 2);
  QTest::keyClick(window_.get(), Qt::Key_W, Qt::ControlModifier);
  EXPECT_EQ(tabs->count(), 2);
  QTest::keyClick(window_.get(), Qt::Key_F4, Qt::ControlModifier);
  EXPECT_EQ(tabs->count(), 1);
}

TEST_F(MainWindowTest, NoRibbonButtonStaysEnabledThatWouldDoNothing) {
  login(QStringLiteral("admin"), QStringLiteral("admin"));
  // Looks up a ribbon widget by its object name.
  const auto button = [this](const char* id) { return window_->ribbon()->findChild<QWidget*>(QLatin1String(id)); };
  window_->MostrarConjuntoDeDatos(1);  // users: the dataset viewer imports and saves nothing
  ASSERT_NE(button("btnImportar"), nullptr);
  EXPECT_FALSE(button("btnImportar")->isEnabled());
  EXPECT_FALSE(button("btnGrabar")->isEnabled());
  EXPECT_FALSE(button("btnReportes")->isEnabled()) << "no command behind it yet";
  EXPECT_FALSE(button("btnEjecutar")->isEnabled());
  EXPECT_FALSE(button("btnActualizarVersion")->isEnabled());
  EXPECT_TRUE(button("btnExportar")->isEnabled());
  EXPECT_TRUE(button("btnActualizar")->isEnabled());
  // Ribbon state and widget visibility are checked separately: btnProgramas counts as visible in
  // the state, yet its widget is hidden, while btnUsuarios is shown.
  EXPECT_TRUE(window_->ribbonState().isVisible(QStringLiteral("btnProgramas")));
  EXPECT_TRUE(button("btnProgramas")->isHidden()) << "its dataset is not in the demo's metadata";
  EXPECT_FALSE(button("btnUsuarios")->isHidden());
  // The grid opens on its first row: what acts on the current row works at once.
  auto* viewer =
      qobject_cast<vd::viewers::DatasetViewer*>(qobject_cast<TabSheet*>(window_->tabs()->currentWidget())->document());
  ASSERT_NE(viewer, nullptr);
  // Once the query has run a row is already current, so currentRecordId is non-zero without any
  // click.
  viewer->EjecutarConsulta();
  EXPECT_NE(viewer->currentRecordId(), 0);
}

TEST_F(MainWindowTest, QtsOwnTextsAndTheNumbersFollowTheSessionLanguage) {
  login(QStringLiteral("admin"), QStringLiteral("admin"), QStringLiteral("Español"));
  // The Yes of "¿Desea realmente eliminar este registro?" reads Sí.
  EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "&Yes"), QStringLiteral("&Sí"));
  window_->MostrarConjuntoDeDatos(112);  // 200,000 stock movements
  auto* viewer =
      qobject_cast<vd::viewers::DatasetViewer*>(qobject_cast<TabSheet*>(window_->tabs()->currentWidget())->document());
  ASSERT_NE(viewer, nullptr);
  viewer->EjecutarConsulta();
  // The row count label groups thousands with a dot, so 200000 rows read "200.000 filas".
  EXPECT_EQ(viewer->rowCountLabel()->text(), QStringLiteral("200.000 filas"));
}

TEST_F(MainWindowTest, AnExportShowsItsProgressWithACancelAndNothingElseTakesInputMeanwhile) {
  login(QStringLiteral("admin"), QStringLiteral("admin"));
  window_->MostrarConjuntoDeDatos(112);  // 200,000 stock movements
  window_->MostrarConjuntoDeDatos(100);
  // The movements tab is made current again after the second dataset opened.
  window_->tabs()->setCurrentIndex(0);
  auto* viewer =
      qobject_cast<vd::viewers::DatasetViewer*>(qobject_cast<TabSheet*>(window_->tabs()->widget(0))->document());
  ASSERT_NE(viewer, nullptr);
  viewer->EjecutarConsulta();
  window_->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(window_.get()));
  const QString file = dir_.filePath(QStringLiteral("movimientos.xlsx"));
  bool seen = false;
  // The test relies on this zero-delay timer firing while exportarXlsxA keeps the event loop
  // running; seen records that it did.
  QTimer::singleShot(0, window_.get(), [&] {
    // Half way: the progress and its Cancel show, the window paints, other keys do nothing.
    seen = true;
    EXPECT_TRUE(window_->status()->progressVisible());
    EXPECT_TRUE(window_->status()->cancelButton()->isVisible());
    vd::test::saveScreenshot(*window_, QStringLiteral("export-progress.png"));
    QTest::keyClick(window_.get(), Qt::Key_W, Qt::ControlModifier);
    EXPECT_EQ(window_->tabs()->count(), 2) << "no tab closes under a running export";
    QTest::mouseClick(window_->status()->cancelButton(), Qt::LeftButton);
  });
  // After Cancel no file may be left, the status must report the cancellation, and the progress
  // must be hidden.
  viewer->exportarXlsxA(file);
  EXPECT_TRUE(seen);
  EXPECT_FALSE(QFile::exists(file));
  EXPECT_TRUE(window_->status()->messagePanel().startsWith(QStringLiteral("Exportación cancelada")))
      << window_->status()->messagePanel().toStdString();
  EXPECT_FALSE(window_->status()->progressVisible());
  // Ctrl+W, which did nothing during the export, closes a tab again, taking 2 tabs down to 1.
  QTest::keyClick(window_.get(), Qt::Key_W, Qt::ControlModifier);
  EXPECT_EQ(window_->tabs()->count(), 1) << "the keys work again afterwards";
}

// An administrator builds a new business screen inside the client and hands it to a group:
// the table in the business database, its definition synchronised from it with its key, a
// form laid out in design mode with fields and a grid, a dataset that lists the rows, the
// group's rights; then a user of that group opens the form from the dataset and saves a row.
TEST_F(MainWindowTest, AnAdministratorBuildsANewScreenThatASalesUserThenUses) {
  login(QStringLiteral("admin"), QStringLiteral("admin"));
  vd::data::Process& process = context_.process;
  // run executes a statement on data source `origen`; value reads a single value through valorEn.
  auto run = [&](int origen, const QString& sql) {
    vd::data::TvdQuery q(process);
    q.EstablecerConexion(origen);
    q.SetSQL(sql);
    q.ExecSQL();
  };
  auto value = [&](int origen, const QString& sql) { return vd::test::valorEn(process, origen, sql); };
  // insert adds a row with vd_Estado 1 and the given fields, int variants as qint32 and everything
  // else as text. It then takes max(Id) of the prefixed table as the new row's id, which holds as
  // long as the new row received the largest Id.
  auto insert = [&](int origen, const QString& tabla, const QList<std::pair<QString, QVariant>>& campos) {
    vd::data::TvdQuery q(process);
    q.EstablecerConexion(origen);
    q.SetTableName(tabla);
    q.AddField(QStringLiteral("vd_Estado"), qint32(1));
    for (const auto& [campo, valor] : campos) {
      if (valor.typeId() == QMetaType::Int)
        q.AddField(campo, qint32(valor.toInt()));
      else
        q.AddField(campo, valor.toString());
    }
    q.Insert();
    return value(origen, QStringLiteral("select max(Id) from %1%2").arg(q.PrefijoTablas(), tabla)).toInt();
  };

  // 1. The table, in the business database.
  run(5, QStringLiteral("create table proveedor (Id integer primary key autoincrement, Nombre varchar(100), "
                        "Ciudad varchar(60), Telefono varchar(30), vd_Estado int, vd_Usuario_creacion int, "
                        "vd_Fecha_creacion datetime, vd_Usuario_modificacion int, vd_Fecha_modificacion datetime)"));
  // 2. Its definition row, filled from the database and given its key.
  const int tabla = insert(1, QStringLiteral("tabla"),
                           {{QStringLiteral("Nombre"), QStringLiteral("proveedor")},
                            {QStringLiteral("Descripcion"), QStringLiteral("Proveedores")},
                            {QStringLiteral("Id_origen_dato"), 5}});
  {
    // TablaDisenador reads the table's columns from the database into the definition: 9 rows, one
    // per column of proveedor, with Id first. Id is then marked as the key and the definition
    // saved.
    vd::designers::TablaDisenador disenador(process);
    disenador.SetTabla(QStringLiteral("tabla"));
    disenador.SetActualId(tabla);
    EXPECT_EQ(disenador.sincronizar(), QStringLiteral("Los campos fueron sincronizados"));
    ASSERT_EQ(disenador.rowCount(), 9);
    ASSERT_EQ(disenador.filas().first().nombre, QStringLiteral("Id"));
    ASSERT_TRUE(
        disenador.setData(disenador.index(0, vd::designers::TablaDisenador::Clave), Qt::Checked, Qt::CheckStateRole));
    ASSERT_TRUE(disenador.Grabar());
  }
  // 3. A form for it and a dataset that lists its rows and opens them in any of its forms.
  const int formulario =
      insert(1, QStringLiteral("formulario"),
             {{QStringLiteral("Nombre"), QStringLiteral("Proveedor")}, {QStringLiteral("Id_tabla"), tabla}});
  const int conjunto = insert(
      1, QStringLiteral("conjunto_dato"),
      {{QStringLiteral("Nombre"), QStringLiteral("Proveedores")},
       {QStringLiteral("Id_tabla"), tabla},
       {QStringLiteral("Id_origen_dato"), 5},
       {QStringLiteral("Lista_formularios"), QStringLiteral("*")},
       {QStringLiteral("Cargar_inmediatamente"), 1},
       {QStringLiteral("Sentencias"), QStringLiteral("select Id, Nombre, Ciudad from proveedor order by Nombre")}});

  // 4. Design mode: two fields and the grid of the customers, saved into the form's row.
  window_->ProcesarAccion(
      QStringLiteral("Accion=MostrarFormulario;Tabla=formulario;Id=%1;Disenando=1").arg(formulario));
  auto* disenando =
      qobject_cast<vd::viewers::FormViewer*>(qobject_cast<TabSheet*>(window_->tabs()->currentWidget())->document());
  ASSERT_NE(disenando, nullptr);
  // In design mode the tab caption carries "(diseño)" and the layout customizer is shown.
  EXPECT_EQ(window_->tabs()->tabText(window_->tabs()->currentIndex()), QStringLiteral("Proveedor (diseño)"));
  ASSERT_NE(disenando->personalizacion(), nullptr);
  EXPECT_TRUE(disenando->personalizacion()->isVisible());
  // Nombre is inserted as required and Ciudad as optional. They become Campo1 and Campo2, so the
  // saved layout holds NombreCampo2=Ciudad and the user's form later has the QLineEdits Campo1 and
  // Campo2.
  for (const char* campo : {"Nombre", "Ciudad"}) {
    vd::viewers::FormRuntime::NuevoComponente nuevo;
    nuevo.campo = QLatin1String(campo);
    nuevo.obligatorio = QLatin1String(campo) == QLatin1String("Nombre");
    disenando->InsertarComponente(nuevo);
  }
  // The grid goes on a dataset page showing dataset 100; the user's form later shows it as a
  // RelatedDatasetGrid.
  vd::viewers::FormRuntime::NuevoComponente grilla;
  grilla.pagina = vd::viewers::FormRuntime::NuevoComponente::Pagina::ConjuntoDeDatos;
  grilla.idConjuntoDeDatos = 100;
  disenando->InsertarComponente(grilla);
  ASSERT_TRUE(disenando->Grabar());
  EXPECT_TRUE(value(1, QStringLiteral("select Datos_layout from mn_formulario where Id = %1").arg(formulario))
                  .contains(QLatin1String("NombreCampo2=Ciudad")));

  // 5. In the permission editor, the Ventas group may see the dataset and add to it, and
  // see and save the form.
  auto indice = [](const QList<vd::designers::PermisoEditor::Opcion>& lista, int codigo) {
    // Returns the position of the option with this code, or kSinEleccion when no option has it.
    for (int i = 0; i < lista.size(); ++i)
      if (lista[i].codigo == codigo) return i;
    return int(vd::designers::PermisoEditor::kSinEleccion);
  };
  // Each entry is (object type, object, functionality code): four codes on the dataset and two on
  // the form.
  const QList<std::tuple<int, int, int>> derechos = {{6, conjunto, 1}, {6, conjunto, 2},    {6, conjunto, 3},
                                                     {6, conjunto, 4}, {11, formulario, 1}, {11, formulario, 2}};
  for (const auto& [tipo, objeto, codigo] : derechos) {
    // IdRegistro is reset to 0 before each editor is opened; an empty string from Grabar means the
    // right was saved.
    process.parametros.setText(QStringLiteral("IdRegistro=0"));
    vd::designers::PermisoEditor permiso(process);
    permiso.Abrir();
    permiso.SetGrupo(indice(permiso.Grupos(), 2));
    permiso.SetTipo(indice(vd::designers::PermisoEditor::Tipos(), tipo));
    permiso.SetObjeto(indice(permiso.Objetos(), objeto));
    permiso.SetFuncionalidad(indice(permiso.Funcionalidades(), codigo));
    EXPECT_EQ(permiso.Grabar(), QString()) << tipo << "/" << objeto << "/" << codigo;
  }

  // 6. A sales user logs in, opens the dataset and adds a supplier through the new form.
  window_.reset();
  window_ = std::make_unique<MainWindow>(context_, viewers_);
  window_->resize(1280, 820);
  window_->show();
  QApplication::processEvents();
  login(QStringLiteral("ventas"), QStringLiteral("ventas"));
  ASSERT_EQ(context_.process.session.userId, 2);
  window_->ProcesarAccion(QStringLiteral("Accion=MostrarConjuntoDeDatos;Id=%1").arg(conjunto));
  auto* lista =
      qobject_cast<vd::viewers::DatasetViewer*>(qobject_cast<TabSheet*>(window_->tabs()->currentWidget())->document());
  ASSERT_NE(lista, nullptr);
  // Agregar opens the table's form on a new row as the current tab; events are processed so it is
  // in place before it is looked up.
  lista->Agregar();
  QApplication::processEvents();
  auto* ficha =
      qobject_cast<vd::viewers::FormViewer*>(qobject_cast<TabSheet*>(window_->tabs()->currentWidget())->document());
  ASSERT_NE(ficha, nullptr);
  EXPECT_EQ(ficha->Nombre(), QStringLiteral("Proveedor"));
  EXPECT_NE(ficha->findChild<vd::viewers::RelatedDatasetGrid*>(), nullptr);
  auto* nombre = qobject_cast<QLineEdit*>(ficha->componente(QStringLiteral("Campo1")));
  auto* ciudad = qobject_cast<QLineEdit*>(ficha->componente(QStringLiteral("Campo2")));
  ASSERT_TRUE(nombre && ciudad);
  nombre->setFocus();
  // Text is typed with focus on each field, so the form receives the edits as keystrokes rather
  // than through setText.
  QTest::keyClicks(nombre, QStringLiteral("Ferreteria del Sur"));
  ciudad->setFocus();
  QTest::keyClicks(ciudad, QStringLiteral("Osorno"));
  vd::test::saveScreenshot(*window_, QStringLiteral("main-new-screen.png"));
  // Grabar writes the row to proveedor in data source 5, where it is then looked up by name.
  ASSERT_TRUE(ficha->Grabar());
  EXPECT_EQ(value(5, QStringLiteral("select Ciudad from proveedor where Nombre = 'Ferreteria del Sur'")),
            QStringLiteral("Osorno"));
}

// An administrator reworks the demo from the designers, as from the Diseño tab: the customers'
// statement in the built-in editor (Configurar on its row), the customer form's script with a
// stop and a step in its run panel (Script on its row), and the Ventas group's right to add
// customers withdrawn in the permission editor; the next Ventas session cannot add one.
TEST_F(MainWindowTest, AnAdministratorReworksAStatementAScriptAndARightFromTheDesigners) {
  login(QStringLiteral("admin"), QStringLiteral("admin"));
  vd::data::Process& process = context_.process;
  auto activo = [this] { return qobject_cast<TabSheet*>(window_->tabs()->currentWidget())->document(); };
  // elegirFila runs the dataset's query and makes the row with the given Id current, returning
  // false when no row has that Id.
  auto elegirFila = [](vd::viewers::DatasetViewer* lista, int id) {
    lista->EjecutarConsulta();
    const int columna = lista->model()->columnOfFieldName(QStringLiteral("Id"));
    for (int fila = 0; fila < lista->model()->rowCount(); ++fila)
      if (lista->model()->index(fila, columna).data().toInt() == id) {
        lista->grid()->view()->setCurrentIndex(lista->model()->index(fila, 0));
        return true;
      }
    return false;
  };
  auto valor = [&](int origen, const QString& sql) { return vd::test::valorEn(process, origen, sql); };

  // 1. Customers sorted the other way, edited in the statement's editor.
  window_->ProcesarAccion(QStringLiteral("accion=MostrarConjuntoDeDatos;Id=5"));
  auto* conjuntos = qobject_cast<vd::viewers::DatasetViewer*>(activo());
  ASSERT_NE(conjuntos, nullptr);
  // Row 100 of the dataset list is the customers dataset that is opened with Id=100 below.
  ASSERT_TRUE(elegirFila(conjuntos, 100));
  bool editado = false;
  // perform(Configurar) shows a modal dialog, so the dialog is handled from a zero-delay timer
  // that fires while perform waits: it turns the order clause around and accepts.
  QTimer::singleShot(0, [&] {
    auto* dialogo = qobject_cast<vd::designers::TextDesignerDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialogo, nullptr);
    QString texto = dialogo->editor()->text();
    editado = texto.contains(QLatin1String("order by c.Nombre"));
    dialogo->editor()->setText(
        texto.replace(QLatin1String("order by c.Nombre"), QLatin1String("order by c.Nombre desc")));
    QTest::mouseClick(dialogo->findChild<QPushButton*>(QStringLiteral("btnAceptar")), Qt::LeftButton);
  });
  conjuntos->perform(DocumentOperation::Configurar);
  // editado shows the statement really contained the clause that was replaced.
  ASSERT_TRUE(editado);
  window_->ProcesarAccion(QStringLiteral("accion=MostrarConjuntoDeDatos;Id=100"));
  auto* clientes = qobject_cast<vd::viewers::DatasetViewer*>(activo());
  ASSERT_NE(clientes, nullptr);
  clientes->EjecutarConsulta();
  const int nombre = clientes->model()->columnOfFieldName(QStringLiteral("Nombre"));
  // The first customer must be the one a descending query by name returns first.
  EXPECT_EQ(clientes->model()->index(0, nombre).data().toString(),
            valor(5, QStringLiteral("select Nombre from cliente where vd_Estado = 1 order by Nombre desc limit 1")));

  // 2. The customer form's script: a stop in the mail button's routine, a step, a comment added.
  window_->ProcesarAccion(QStringLiteral("accion=MostrarConjuntoDeDatos;Id=6"));
  auto* formularios = qobject_cast<vd::viewers::DatasetViewer*>(activo());
  ASSERT_TRUE(elegirFila(formularios, 100));
  QStringList paradas;
  QTimer::singleShot(0, [&] {
    auto* dialogo = qobject_cast<vd::designers::TextDesignerDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialogo, nullptr);
    auto* panel = dialogo->ejecucion();
    const QString fuente = dialogo->editor()->text();
    panel->alternarPunto(int(fuente.left(fuente.indexOf(QLatin1String("Nombre := Trim("))).count(QLatin1Char('\n'))) +
                         1);
    // ClickBoton1 is run against record 5 with abrirAntes checked.
    panel->rutina()->setCurrentText(QStringLiteral("ClickBoton1"));
    panel->abrirAntes()->setChecked(true);
    panel->registro()->setValue(5);
    // alDetenerse is called at each stop. The first stop steps with Saltar and the second
    // continues, so exactly two stops are recorded, the second reporting the line it stopped on.
    panel->alDetenerse = [&, panel] {
      paradas << panel->estado()->text();
      if (paradas.size() == 1)
        panel->Saltar();
      else
        panel->Continuar();
    };
    panel->Ejecutar();
    // The appended comment shows that accepting the dialog saved the script to Codigo_script.
    dialogo->editor()->append(QStringLiteral("\n// Revisado en el diseñador\n"));
    QTest::mouseClick(dialogo->findChild<QPushButton*>(QStringLiteral("btnAceptar")), Qt::LeftButton);
  });
  formularios->perform(DocumentOperation::EditarScript);
  ASSERT_EQ(paradas.size(), 2);
  EXPECT_TRUE(paradas[1].startsWith(QStringLiteral("Detenido en la línea"))) << paradas[1].toStdString();
  EXPECT_TRUE(valor(1, QStringLiteral("select Codigo_script from mn_formulario where Id = 100"))
                  .contains(QStringLiteral("Revisado en el diseñador")));

  // 3. The permission to add customers (row 252 of the demo) withdrawn in the editor.
  ASSERT_EQ(valor(2, QStringLiteral("select Habilitado from mn_permiso where Id = 252")), QStringLiteral("1"));
  // With IdRegistro=252, form 1 opens the permission editor on that permission, captioned Permiso,
  // with functionality 3 selected.
  process.parametros.setText(QStringLiteral("IdRegistro=252"));
  window_->ProcesarAccion(QStringLiteral("Accion=MostrarFormulario;Tabla=formulario;Id=1;Disenando=0"));
  EXPECT_EQ(window_->tabs()->tabText(window_->tabs()->currentIndex()), QStringLiteral("Permiso"));
  auto* permiso = dynamic_cast<vd::designers::PermissionEditor*>(activo());
  ASSERT_NE(permiso, nullptr);
  EXPECT_EQ(permiso->funcionalidades()->currentData().toInt(), 3);
  permiso->habilitado()->setChecked(false);
  permiso->habilitadoWeb()->setChecked(false);
  // Both flags are cleared and saved, so Habilitado and Habilitado_web joined with a slash read
  // "0/0".
  permiso->Grabar();
  EXPECT_EQ(valor(2, QStringLiteral("select Habilitado || '/' || Habilitado_web from mn_permiso where Id = 252")),
            QStringLiteral("0/0"));

  // 4. The next Ventas session sees the customers but cannot add one.
  window_.reset();
  window_ = std::make_unique<MainWindow>(context_, viewers_);
  window_->show();
  QApplication::processEvents();
  login(QStringLiteral("ventas"), QStringLiteral("ventas"));
  window_->ProcesarAccion(QStringLiteral("accion=MostrarConjuntoDeDatos;Id=100"));
  auto* vistos = qobject_cast<vd::viewers::DatasetViewer*>(activo());
  ASSERT_NE(vistos, nullptr);
  // Adding counts as blocked when the viewer does not offer Agregar or its button is disabled.
  EXPECT_FALSE(vistos->offers(DocumentOperation::Agregar) &&
               vistos->findChild<QPushButton*>(QStringLiteral("btnAgregar"))->isEnabled());
}
