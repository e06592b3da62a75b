/*
 * Main window of the client, built from a ribbon, a quick-access dock with a side strip, a stacked
 * centre holding the login dialog and then the tabs, and an appearance toolbar. The login dialog's
 * callback and each document's callback feed text messages to CommandDispatcher, which calls this
 * window's ShellActions methods. IniciarSesionCliente swaps the login for the tabs, refreshes the
 * local model, reads the user configuration and permissions, and loads quick access. Documents
 * open in tabs through the viewer registry's factories, and ActualizarCinta recomputes the ribbon
 * whenever a tab opens or changes. Closing asks each document, saves the configuration and logs
 * the traffic totals.
 */
#include "MainWindow.h"

#include "app/CommandDispatcher.h"
#include "app/LanguageTable.h"
#include "app/LocalModelCache.h"
#include "app/PermissionTable.h"
#include "app/UserConfiguration.h"
#include "app/widgets/BusyCursor.h"
#include "app/widgets/ErrorReport.h"
#include "app/widgets/NavigationBar.h"
#include "app/widgets/Ribbon.h"
#include "app/widgets/SideStrip.h"
#include "app/widgets/Skins.h"
#include "app/widgets/StatusPanels.h"
#include "app/widgets/TabSheet.h"
#include "app/widgets/ViewerRegistry.h"
#include "app/widgets/WorkInputGate.h"
#include "modules/WorkspaceProfile.h"
#include "modules/inventario/DocumentacionInventario.h"
#include "modules/inventario/LimpiarTablaInventario.h"
#include "session/DirectoryAccount.h"
#include "session/LoginExchange.h"
#include "session/SessionSecretStore.h"
#include "session/StoredAccessSettings.h"
#include "session/WorkspaceTable.h"
#include "session/widgets/AboutDialog.h"
#include "session/widgets/FormTranslator.h"
#include "session/widgets/KeychainSecretStore.h"
#include "session/widgets/LoginDialog.h"
#include "session/widgets/PasswordChangeDialog.h"
#include "session/widgets/PreferencesDialog.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDesktopServices>
#include <QDockWidget>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QProgressBar>
#include <QSettings>
#include <QShortcut>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QThread>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>

namespace vd::app {

namespace {

using vd::modules::WorkspaceProfile;
using Rasgo = vd::modules::WorkspaceProfile::Rasgo;

}  // namespace

// Each secret object is built on the one before it: the session store gets the keyring pointer and
// the access settings get the store. This relies on the three members being declared in this
// order.
MainWindow::MainWindow(ClientContext& context, const ViewerRegistry& viewers, QWidget* parent)
    : QMainWindow(parent),
      context_(context),
      viewers_(viewers),
      keyring_(std::make_unique<vd::session::KeychainSecretStore>()),
      secrets_(std::make_unique<vd::session::SessionSecretStore>(keyring_.get())),
      accessSettings_(std::make_unique<vd::session::StoredAccessSettings>(*secrets_)) {
  setObjectName(QStringLiteral("FrmVendimarPrincipal"));
  setWindowTitle(QStringLiteral("Vendimar"));
  resize(1280, 800);
  setDockOptions(QMainWindow::AnimatedDocks);

  status_ = new StatusPanels(this);
  setStatusBar(status_);
  // The cancel button only sets cancelado_, and IniciarTrabajo clears the flag again for each new
  // job.
  connect(status_->cancelButton(), &QToolButton::clicked, this, [this] { cancelado_ = true; });
  buildRibbon();
  buildNavigation();
  buildCentre();
  // The appearance bar is built after the ribbon because building it applies the default skin, and
  // AplicarApariencia sets the ribbon's colour scheme.
  buildAppearanceBar();

  // A tunnel request that failed while reading is said in a message box, on the window's
  // thread whichever thread the query ran on.
  context_.process.avisar = [this](const QString& mensaje) {
    // The call is direct on the window's thread and queued from any other, so the box is always
    // opened on the GUI thread.
    QMetaObject::invokeMethod(
        this, [this, mensaje] { QMessageBox::warning(this, QStringLiteral("Vendimar"), mensaje); },
        QThread::currentThread() == thread() ? Qt::DirectConnection : Qt::QueuedConnection);
  };

  // What needs nobody logged in.
  context_.process.runLog().write(QStringLiteral("Establecer cadena de conexion"));
  // The ribbon gets its state for "nothing open" before anyone logs in.
  ActualizarCinta(ObjectKind::None);
  context_.process.parametros.setText(QStringLiteral("IdRegistro=0"));
  status_->setMessagePanel(QStringLiteral("Version: %1").arg(context_.version));
  ribbon_->setCaption(QStringLiteral("btnAcercaDe"), QStringLiteral("Acerca de Vendimar"));
  // The login dialog takes the centre, and the tabs are shown only when IniciarSesionCliente runs.
  MostrarLogin();
}

// Clears the hook so that a tunnel failure reported after destruction does not call into a
// destroyed window.
MainWindow::~MainWindow() { context_.process.avisar = nullptr; }

// --- building ------------------------------------------------------------------------

void MainWindow::buildRibbon() {
  ribbon_ = new Ribbon(ribbonLayout_, this);
  setMenuWidget(ribbon_);
  ribbonState_ = RibbonState::afterCreation(ribbonLayout_);
  ribbon_->applyState(ribbonState_);
  // Each ribbon command runs under reportErrors, so a failing command ends in a message box rather
  // than in the event loop.
  connect(ribbon_, &Ribbon::triggered, this,
          [this](const QString& id) { reportErrors(this, [this, id] { onRibbonCommand(id); }); });
}

// The appearance toolbar "Apariencia": the five fixed looks and our skins. It is shown while
// the window is made and hidden at its first activation; a choice applies once the list's
// own change has returned.
void MainWindow::buildAppearanceBar() {
  appearanceBar_ = new QToolBar(QStringLiteral("Apariencia"), this);
  appearanceBar_->setObjectName(QStringLiteral("tbSkins"));
  appearanceList_ = new QComboBox(appearanceBar_);
  appearanceList_->setObjectName(QStringLiteral("cxBarEditItem1"));
  appearanceList_->setToolTip(QStringLiteral("Apariencia"));
  appearanceBar_->addWidget(appearanceList_);
  addToolBar(Qt::TopToolBarArea, appearanceBar_);
  SetSkinSelectorVisible(true);
  connect(appearanceList_, &QComboBox::activated, this, [this](int index) {
    const QString name = appearanceList_->itemText(index);
    QMetaObject::invokeMethod(
        this, [this, name] { AplicarApariencia(name); }, Qt::QueuedConnection);
  });
}

void MainWindow::SetSkinSelectorVisible(bool visible) {
  // Only a change of visibility does anything. Each change refills the list and reapplies the
  // default skin, so hiding the bar also resets the look until a saved appearance is applied.
  if (skinSelectorVisible_ == visible) return;
  skinSelectorVisible_ = visible;
  appearanceBar_->setVisible(visible);
  appearanceList_->clear();
  appearanceList_->addItems(Skins::fixedEntries());
  appearanceList_->addItems(Skins::skinNames());
  AplicarApariencia(Skins::defaultSkin());
}

void MainWindow::buildNavigation() {
  navigationDock_ = new QDockWidget(QStringLiteral("Acceso Rápido"), this);
  navigationDock_->setObjectName(QStringLiteral("dxDockPanel2"));
  navigationDock_->setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable);
  navigation_ = new NavigationBar(navigationDock_);
  navigationDock_->setWidget(navigation_);
  addDockWidget(Qt::LeftDockWidgetArea, navigationDock_);
  // This width is context_.ventana's before any user record is read. applyPreferences resizes the
  // dock again with the stored width after login.
  resizeDocks({navigationDock_}, {context_.ventana.ancho}, Qt::Horizontal);
  // The dock stays hidden until CargarAccesoRapido shows it during the session start.
  navigationDock_->hide();
  // When the panel hides itself or is closed, a strip on the left edge brings it back.
  navigationStrip_ = new QToolBar(QStringLiteral("Acceso Rápido"), this);
  navigationStrip_->setObjectName(QStringLiteral("barAccesoRapido"));
  navigationStrip_->setMovable(false);
  navigationStrip_->setFloatable(false);
  auto* strip = new SideStrip(QStringLiteral("Acceso Rápido"), navigationStrip_);
  navigationStrip_->addWidget(strip);
  addToolBar(Qt::LeftToolBarArea, navigationStrip_);
  navigationStrip_->hide();
  connect(strip, &QAbstractButton::clicked, this, [this] {
    navigationDock_->show();
    navigationDock_->raise();
    navigation_->filterBox()->setFocus();
  });
  connect(navigationDock_, &QDockWidget::visibilityChanged, this, [this](bool visible) {
    // Until the session opens, the strip stays hidden whatever the dock does.
    if (sessionOpen_) navigationStrip_->setVisible(!visible);
  });
  connect(navigation_, &NavigationBar::openRequested, this, [this](ObjectKind tipo, int id) {
    reportErrors(this, [this, tipo, id] { MostrarObjeto(tipo, id); });
    // With auto-hide on, the panel hides after each open request, whether the open succeeded or
    // not.
    if (context_.ventana.ocultarAutomaticamente) navigationDock_->hide();
  });
}

void MainWindow::buildCentre() {
  centre_ = new QStackedWidget(this);
  centre_->setObjectName(QStringLiteral("dxDockPanel3"));
  tabs_ = new QTabWidget(centre_);
  tabs_->setObjectName(QStringLiteral("cxPageControl1"));
  tabs_->setTabsClosable(true);
  tabs_->setMovable(true);
  tabs_->setDocumentMode(true);
  // Captions keep their full text up to a sensible width (setTabCaption); past it the bar
  // scrolls instead of squeezing every tab.
  tabs_->setElideMode(Qt::ElideNone);
  tabs_->tabBar()->setUsesScrollButtons(true);
  tabList_ = new QToolButton(tabs_);
  tabList_->setObjectName(QStringLiteral("btnListaPestanas"));
  tabList_->setArrowType(Qt::DownArrow);
  tabList_->setAutoRaise(true);
  tabList_->setToolTip(QStringLiteral("Pestañas abiertas"));
  tabs_->setCornerWidget(tabList_, Qt::TopRightCorner);
  connect(tabList_, &QToolButton::clicked, this, &MainWindow::showOpenTabsMenu);
  connect(tabs_, &QTabWidget::tabCloseRequested, this, [this](int index) {
    auto* sheet = qobject_cast<TabSheet*>(tabs_->widget(index));
    if (!sheet) return;
    // A document whose canClose answers false keeps its tab.
    if (DocumentOperations* document = sheet->operations(); document && !document->canClose()) return;
    tabs_->removeTab(index);
    sheet->deleteLater();
  });
  connect(tabs_, &QTabWidget::currentChanged, this, [this] { onTabChanged(); });
  centre_->addWidget(tabs_);
  // The keys of tabbed programs: Ctrl+W or Ctrl+F4 closes the active tab, Ctrl+PgDn and
  // Ctrl+PgUp go to the next and previous one (round the ends).
  const auto shortcut = [this](const QKeySequence& keys, auto action) {
    auto* s = new QShortcut(keys, this);
    // WindowShortcut makes the keys work anywhere in the main window, not only while the tab
    // widget has focus.
    s->setContext(Qt::WindowShortcut);
    connect(s, &QShortcut::activated, this, action);
  };
  const auto closeActive = [this] {
    // Emitting the close request sends the shortcut through the same canClose check as the tab's
    // close button.
    if (const int index = tabs_->currentIndex(); index >= 0) Q_EMIT tabs_->tabCloseRequested(index);
  };
  const auto step = [this](int by) {
    // Adding count before the modulo keeps the index non-negative. With 3 tabs at index 0,
    // stepping -1 gives (0 - 1 + 3) % 3 = 2, the last tab; with one tab or none nothing happens.
    if (tabs_->count() > 1) tabs_->setCurrentIndex((tabs_->currentIndex() + by + tabs_->count()) % tabs_->count());
  };
  shortcut(QKeySequence(Qt::CTRL | Qt::Key_W), closeActive);
  shortcut(QKeySequence(Qt::CTRL | Qt::Key_F4), closeActive);
  shortcut(QKeySequence(Qt::CTRL | Qt::Key_PageDown), [step] { step(1); });
  shortcut(QKeySequence(Qt::CTRL | Qt::Key_PageUp), [step] { step(-1); });
  setCentralWidget(centre_);
}

void MainWindow::MostrarLogin() {
  QString error;
  const auto table = vd::session::WorkspaceTable::load(context_.workspacesFile, context_.demoDataDir, &error);
  // A workspace file that fails to load is only logged, and the dialog is still built with
  // whatever table load returned.
  if (!error.isEmpty()) context_.process.runLog().write(error, true);
  vd::session::LoginDialog::Entorno entorno{context_.process, *accessSettings_, context_.process.proxy,
                                            vd::session::DirectoryAccount::current()};
  auto* login = new vd::session::LoginDialog(
      entorno, vd::session::LoginExchange(context_.process, table, context_.demoSeedDir, context_.demoDataDir),
      centre_);
  // A failing session start is shown to the user; the login dialog itself carries on.
  login->SetCallBackPrincipal(
      [this](const QString& message) { reportErrors(this, [this, message] { ProcesarAccion(message); }); });
  login->setLookup(lookup());
  const QString espacio = context_.lineaComandos.FieldByName(QStringLiteral("EspacioDeTrabajo")).AsString();
  // A workspace named on the command line is preset in the dialog, and an empty one leaves the
  // dialog's default.
  if (!espacio.isEmpty()) login->SetEspacioDeTrabajo(espacio);
  // The dialog is kept so that IniciarSesionCliente can hide it.
  login_ = login;
  centre_->addWidget(login_);
  centre_->setCurrentWidget(login_);
}

// --- command messages ----------------------------------------------------------------

void MainWindow::ProcesarAccion(const QString& message) { CommandDispatcher(*this).ProcesarAccion(message); }

// Documents get this to send command messages back. Each message goes through a fresh
// CommandDispatcher over this window.
std::function<void(const QString&)> MainWindow::callback() {
  return [this](const QString& message) { ProcesarAccion(message); };
}

void MainWindow::ActualizarBarra(const QString& mensaje) { status_->setMessagePanel(mensaje); }

void MainWindow::CerrarAplicacion() { close(); }

// An empty visible leaves the bar's visibility as it is and only sets the range and value, shown
// as a percentage.
void MainWindow::ActualizaProgreso(std::optional<bool> visible, int minimo, int maximo, int progreso) {
  if (visible) status_->setProgressVisible(*visible);
  QProgressBar* bar = status_->progressBar();
  bar->setFormat(QStringLiteral("%p%"));
  bar->setMinimum(minimo);
  bar->setMaximum(maximo);
  bar->setValue(progreso);
}

void MainWindow::IniciarTrabajo(const QString& texto) {
  cancelado_ = false;
  status_->setMessagePanel(texto);
  status_->setState(true);
  status_->setProgressVisible(true);
  status_->cancelButton()->setVisible(true);
  status_->cancelButton()->setEnabled(true);
  // A new gate replaces any earlier one. It gets the cancel button and a callback that sets
  // cancelado_, PermitirEntrada hands it further widgets, and TerminarTrabajo resets it.
  gate_ = std::make_unique<WorkInputGate>(status_->cancelButton(), [this] { cancelado_ = true; });
}

// Outside a job there is no gate, and the call does nothing.
void MainWindow::PermitirEntrada(QWidget* area) {
  if (gate_) gate_->permitir(area);
}

void MainWindow::MostrarAvance(const QString& texto) { status_->setMessagePanel(texto); }

void MainWindow::TerminarTrabajo(const QString& resultado) {
  gate_.reset();
  status_->cancelButton()->setVisible(false);
  status_->setProgressVisible(false);
  status_->setState(false);
  status_->setMessagePanel(resultado);
}

void MainWindow::MostrarMensaje(const QString& mensaje) {
  status_->setMessagePanel(mensaje);
  QMessageBox::information(this, QStringLiteral("Vendimar"), mensaje);
}

// --- session ---------------------------------------------------------------------------

void MainWindow::IniciarSesionCliente() {
  auto& process = context_.process;
  SetSkinSelectorVisible(false);  // the appearance bar has gone by now, whatever the activations did
  login_->hide();
  centre_->setCurrentWidget(tabs_);
  // From here on, origenDato sends UserConfiguration to data source 1, even when the download
  // below fails.
  process.modeloLocal = true;
  context_.preferencias.language = process.session.language;
  // A profile appearance overrides the default skin that SetSkinSelectorVisible just applied, and
  // an empty one keeps that default.
  if (const QString apariencia = process.perfil().apariencia(); !apariencia.isEmpty()) AplicarApariencia(apariencia);
  // The session's language is known from the login: its steps already speak it.
  context_.textos.aplicarIdioma(process.session.language);
  using F = InterfaceTexts::Frase;
  const auto frase = [this](F f) { return context_.textos.frase(f); };

  // process and frase are captured by reference, which works because reportErrors runs the lambda
  // at once, before this function returns.
  reportErrors(this, [this, &process, &frase] {
    BusyCursor busy;
    status_->setState(true);
    // Each step of the session start says what it does while the hourglass is up.
    const auto paso = [this](const QString& texto) {
      status_->setMessagePanel(texto);
      // Events are processed so that the message paints, while user input stays queued during the
      // session start.
      QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
    paso(frase(F::IniciandoSesion).arg(process.session.userName, process.session.workspace));
    {
      LocalModelCache cache(
          process, context_.cacheFolder, context_.cacheKey,
          [this, &frase](const QString& table, qint64 done, qint64 total) {
            status_->setMessagePanel(frase(F::ModeloLocal).arg(table));
            status_->setProgressVisible(true);
            // A streamed copy does not know its total: the bar then just shows activity.
            status_->progressBar()->setRange(0, total < 0 ? 0 : int(std::max<qint64>(total, 1)));
            if (total >= 0) status_->progressBar()->setValue(int(done));
            // For an unknown total the bar's text shows the rows copied so far.
            status_->progressBar()->setFormat(total < 0 ? frase(F::Filas).arg(done) : QStringLiteral("%p%"));
            QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
          });
      // A failed download only changes the message, and the session start carries on.
      if (cache.DescargarModeloLocal() == LocalModelCache::Resultado::Error)
        status_->setMessagePanel(
            QStringLiteral(
                "No se pudo actualizar el modelo local (%1); se trabaja sobre la base del espacio de trabajo")
                .arg(cache.error()));
      else
        status_->setMessagePanel(QStringLiteral("Version: %1").arg(context_.version));
      status_->setProgressVisible(false);
    }
    // The cache's outcome is kept and shown again at the end, after the steps have overwritten the
    // message panel.
    const QString resultadoCache = status_->messagePanel();
    paso(frase(F::LeyendoConfiguracion));
    // The result is not checked. Without a record, or on an error, the window keeps its current
    // values.
    UserConfiguration(process).LeerConfiguracionUsuario(context_.ventana, context_.preferencias);
    applyPreferences();
    // Translation comes after the preferences because it uses context_.preferencias.language.
    TraducirInterfaz();
    paso(frase(F::CargandoPermisos));
    context_.permisos.LeerPermisos(process);
    ribbonState_.showAfterPermissionLoad();
    status_->setUserPanel(PermissionTable::textoEstado(process.session));
    // With sessionOpen_ set, the dock's visibility starts toggling the strip, and ActualizarCinta
    // starts checking conjuntos_.
    sessionOpen_ = true;
    CargarAccesoRapido();
    if (context_.ventana.ocultarAutomaticamente) navigationDock_->hide();
    status_->setMessagePanel(resultadoCache);
    // The ribbon is recomputed now that the permissions and the existing datasets are known.
    ActualizarCinta(ObjectKind::None);
    status_->setState(false);
  });
  // The state is reset again here because a failure inside the lambda skips the lambda's own
  // reset.
  status_->setState(false);
  // The signal is emitted even when a step failed and was reported.
  Q_EMIT sessionStarted();
}

void MainWindow::applyPreferences() {
  resizeDocks({navigationDock_}, {context_.ventana.ancho}, Qt::Horizontal);
  AplicarFuentes();
}

void MainWindow::AplicarFuentes() {
  const auto& p = context_.preferencias;
  // Family and size are set only when the preference has them. An empty name, or a size of 0 or
  // less, keeps the widget's own.
  for (QWidget* w : std::initializer_list<QWidget*>{ribbon_, navigation_, tabs_}) {
    QFont f = w->font();
    if (!p.fontName.isEmpty()) f.setFamily(p.fontName);
    if (p.fontSize > 0) f.setPointSize(p.fontSize);
    w->setFont(f);
  }
  // The dock gets only the size, not the family.
  QFont dockFont = navigationDock_->font();
  if (p.fontSize > 0) dockFont.setPointSize(p.fontSize);
  navigationDock_->setFont(dockFont);
}

void MainWindow::AplicarApariencia(const QString& name) {
  // A name that Skins::apply rejects leaves apariencia_, the list and the ribbon as they were.
  if (!Skins::apply(name)) return;
  apariencia_ = name;
  if (appearanceList_) appearanceList_->setCurrentText(name);
  ribbon_->setColorScheme(Skins::ribbonScheme(name));
}

void MainWindow::TraducirInterfaz() {
  qtTranslations_.aplicar(context_.preferencias.language);
  // A new table is read from the language file on every call, and every window activation makes
  // this call. Documents reach the current table through the environment's getter.
  languageTable_ = std::make_shared<LanguageTable>(context_.languageFile);
  LanguageTable& table = *languageTable_;
  if (!table.cargada()) context_.process.runLog().write(table.error());
  table.SetIdioma(context_.preferencias.language);
  for (const RibbonItem& item : ribbonLayout_.items()) {
    const QString text = table.ObtenerTexto(RibbonLayout::translationKey(item.id));
    // Items with no text in the table keep their current caption.
    if (!text.isEmpty()) ribbon_->setCaption(item.id, text);
  }
  const QString dock = table.ObtenerTexto(QStringLiteral("FrmVendimarPrincipal.dxDockPanel2"));
  if (!dock.isEmpty()) {
    navigationDock_->setWindowTitle(dock);
    if (auto* strip = navigationStrip_->findChild<SideStrip*>()) {
      strip->setText(dock);
      strip->setToolTip(dock);
    }
  }
  context_.textos.TraducirInterfaz(table);
  navigation_->traducir(context_.textos);
  status_->traducir(context_.textos);
}

void MainWindow::CargarAccesoRapido() {
  NavigationModel model;
  // Showing the dock with sessionOpen_ already set hides the side strip.
  navigationDock_->show();
  // The model receives the permission check as a callback.
  model.Cargar(context_.process, [this](ObjectKind tipo, int id, int codigo) {
    return context_.permisos.PermisoOtorgado(tipo, id, codigo);
  });
  navigation_->setModel(model);
  conjuntos_ = model.conjuntosExistentes();  // the ribbon hides fixed buttons of datasets not there
  navigationDock_->show();
}

bool MainWindow::event(QEvent* event) {
  // Every activation runs FormActivate, not only the first.
  if (event->type() == QEvent::WindowActivate) FormActivate();
  return QMainWindow::event(event);
}

void MainWindow::FormActivate() {
  TraducirInterfaz();
  // The first activation hides the appearance bar, and later ones only translate.
  if (++activaciones_ == 1) SetSkinSelectorVisible(false);
}

// --- the ribbon ------------------------------------------------------------------------

void MainWindow::ActualizarCinta(ObjectKind kind) {
  RibbonInput input;
  input.kind = kind;
  DocumentOperations* document = FormularioActivo();
  // With no active document, the Id is 0 and design mode is off.
  input.objectId = document ? document->objectId() : 0;
  input.designMode = document && document->inDesignMode();
  input.userId = context_.process.session.userId;
  input.workspace = context_.process.session.workspace;
  input.permissionTableOpen = context_.permisos.isOpen();
  input.permisoOtorgado = [this](ObjectKind tipo, int id, int codigo) {
    return context_.permisos.PermisoOtorgado(tipo, id, codigo);
  };
  // Group membership is queried only when the ribbon state calls this. A failing query counts as
  // "not a member" instead of raising out of the ribbon update.
  input.perteneceAGrupo62 = [this] {
    try {
      return PermissionTable::PerteneceAGrupo(context_.process, vd::modules::objetos::kGrupoInventario);
    } catch (const std::exception&) {
      return false;
    }
  };
  ribbonState_ = ribbonState_.ActualizarCinta(input);
  const auto offers = [document](DocumentOperation operation) { return document && document->offers(operation); };
  const auto exists = [this](int dataset) { return conjuntos_.contains(dataset); };
  // Before the session opens, an empty function goes in place of the dataset check, since
  // conjuntos_ is not loaded yet.
  ribbon_->applyState(
      ribbonState_.sinBotonesMuertos(ribbonLayout_, offers, sessionOpen_ ? std::function<bool(int)>(exists) : nullptr));
}

void MainWindow::onRibbonCommand(const QString& id) {
  const RibbonCommand command = ribbonLayout_.command(id);
  switch (command.kind) {
    case RibbonCommand::Kind::None: return;
    case RibbonCommand::Kind::Document:
      // A document command runs only when the active document offers it, and otherwise nothing
      // happens.
      if (DocumentOperations* document = FormularioActivo(); document && document->offers(command.operation))
        document->perform(command.operation);
      return;
    case RibbonCommand::Kind::FixedDataset:
      MostrarConjuntoDeDatos(command.dataset);
      if (!command.activateTab.isEmpty()) ribbon_->setCurrentTab(command.activateTab);
      return;
    case RibbonCommand::Kind::Shell:
      switch (command.shell) {
        case RibbonCommand::Shell::CambiarClave: cambiarClave(); break;
        case RibbonCommand::Shell::Preferencias: preferencias(); break;
        case RibbonCommand::Shell::AcercaDe: acercaDe(); break;
        case RibbonCommand::Shell::LimpiarTabla: limpiarTabla(); break;
        case RibbonCommand::Shell::Documentacion: documentacion(); break;
        case RibbonCommand::Shell::Salir: close(); break;
        case RibbonCommand::Shell::None: break;
      }
      return;
  }
}

// The language file is read once per lookup made, not once per translated text.
vd::session::FormTranslator::Lookup MainWindow::lookup() const {
  // Every copy of the lambda shares one table. Each call sets the language first, so one lookup
  // can serve texts in several languages.
  auto table = std::make_shared<LanguageTable>(context_.languageFile);
  return [table](const QString& language, const QString& key) {
    table->SetIdioma(language);
    return table->ObtenerTexto(key);
  };
}

void MainWindow::cambiarClave() {
  vd::session::PasswordChangeDialog dialog(context_.process, this);
  vd::session::FormTranslator::translate(&dialog, vd::session::PasswordChangeDialog::kWindowName,
                                         context_.preferencias.language, lookup());
  dialog.exec();
}

void MainWindow::preferencias() {
  vd::session::PreferencesDialog dialog(this);
  dialog.setPreferences(context_.preferencias);
  vd::session::FormTranslator::translate(&dialog, vd::session::PreferencesDialog::kWindowName,
                                         context_.preferencias.language, lookup(), {QStringLiteral("lblMuestra")});
  if (dialog.exec() == QDialog::Accepted) {
    // Accepted preferences replace the session's and also change the session language. Only the
    // fonts are reapplied here, and the texts follow at the window's next activation, which runs
    // TraducirInterfaz.
    context_.preferencias = dialog.preferences();
    context_.process.session.language = context_.preferencias.language;
    AplicarFuentes();
  }
}

void MainWindow::acercaDe() {
  vd::session::AboutDialog dialog(this);
  vd::session::FormTranslator::translate(&dialog, vd::session::AboutDialog::kWindowName, context_.preferencias.language,
                                         lookup(), {QStringLiteral("lblVersion"), QStringLiteral("lblDerechos")});
  dialog.exec();
}

void MainWindow::limpiarTabla() {
  using vd::modules::LimpiarTablaInventario;
  const auto answer = QMessageBox::question(this, QStringLiteral("Vendimar"), LimpiarTablaInventario::kPregunta,
                                            QMessageBox::Yes | QMessageBox::Cancel, QMessageBox::Cancel);
  // Any answer other than Yes, closing the box included, reports the cancel and deletes nothing.
  if (answer != QMessageBox::Yes) {
    QMessageBox::information(this, QStringLiteral("Vendimar"), LimpiarTablaInventario::kCancelado);
    return;
  }
  LimpiarTablaInventario(context_.process).Ejecutar();
  QMessageBox::information(this, QStringLiteral("Vendimar"), LimpiarTablaInventario::kEliminados);
}

void MainWindow::documentacion() {
  // An empty path means nothing was extracted, and nothing is opened.
  const QString file = vd::modules::DocumentacionInventario(context_.process).Extraer();
  if (!file.isEmpty()) QDesktopServices::openUrl(QUrl::fromLocalFile(file));
}

// --- tabs ------------------------------------------------------------------------------

TabSheet* MainWindow::NuevaPestana() {
  auto* sheet = new TabSheet(tabs_);
  // The counter only grows, so each new sheet gets a number and object name that no earlier sheet
  // had, closed ones included.
  sheet->SetTag(++FCorrelativoPagina);
  sheet->setObjectName(QStringLiteral("cxTabSheet%1").arg(FCorrelativoPagina));
  tabs_->addTab(sheet, QString());
  tabs_->setCurrentWidget(sheet);
  // The sheet is looked up by pointer at each request because tabs can be moved, and a closed
  // sheet gives -1 and is skipped.
  connect(sheet, &TabSheet::captionRequested, this, [this, sheet](const QString& caption) {
    if (const int index = tabs_->indexOf(sheet); index >= 0) setTabCaption(index, caption);
  });
  return sheet;
}

// Long captions are shortened to a sensible width; the tab's tooltip keeps the whole text.
void MainWindow::setTabCaption(int index, const QString& caption) {
  constexpr int kMaxCaptionWidth = 320;
  // The caption is cut at 320 pixels in the tab bar's font with a trailing ellipsis. Shorter
  // captions are kept whole.
  tabs_->setTabText(index, tabs_->fontMetrics().elidedText(caption, Qt::ElideRight, kMaxCaptionWidth));
  tabs_->setTabToolTip(index, caption);
}

TabSheet* MainWindow::activeSheet() const { return qobject_cast<TabSheet*>(tabs_->currentWidget()); }

DocumentOperations* MainWindow::FormularioActivo() const {
  TabSheet* sheet = activeSheet();
  return sheet ? sheet->operations() : nullptr;
}

void MainWindow::CerrarPestanaActiva() {
  // The sender usually lives in the tab: it goes once the sender's event has returned.
  QPointer<TabSheet> sheet = activeSheet();
  if (!sheet) return;
  // The sheet is disabled at once so it takes no more input while the close waits for the next
  // pass of the event loop.
  sheet->setEnabled(false);
  QTimer::singleShot(0, this, [this, sheet] {
    // The QPointer is null if the sheet was destroyed in the meantime.
    if (!sheet) return;
    sheet->setEnabled(true);
    // The sheet is re-enabled first, so a document that refuses to close is left usable.
    if (DocumentOperations* document = sheet->operations(); document && !document->canClose()) return;
    const int index = tabs_->indexOf(sheet);
    if (index >= 0) tabs_->removeTab(index);
    sheet->deleteLater();
  });
}

void MainWindow::onTabChanged() {
  if (!activeSheet()) {
    ActualizarCinta(ObjectKind::None);
    return;
  }
  DocumentOperations* document = FormularioActivo();
  // The session's form record is the active tab's form, and none when the tab shows
  // something else. A tab whose document is still being made (a form opened from another
  // form, which is the new record's parent) leaves it as it is.
  if (!document) return;
  // Any active document other than a form clears the session's form record.
  if (document->ribbonKind() != ObjectKind::Form) context_.formularios.formRecord = {};
  const ObjectKind kind = document->ribbonKind();
  // A document with no kind of its own takes the low byte of the tab's tag. Cube and chart tabs
  // were tagged with tipoObjeto of their kind, web pages with 0, and other tabs carry their page
  // number.
  ActualizarCinta(kind != ObjectKind::None ? kind : static_cast<ObjectKind>(activeSheet()->Tag() & 0xFF));
  // The refresh runs under reportErrors, so a failure shows a box and the tab stays active.
  reportErrors(this, [document] { document->refreshOnActivation(); });
}

void MainWindow::showOpenTabsMenu() {
  QMenu menu(this);
  for (int i = 0; i < tabs_->count(); ++i) {
    QAction* action = menu.addAction(tabs_->tabText(i));
    action->setCheckable(true);
    action->setChecked(i == tabs_->currentIndex());
    // i is captured by value, and the indices still match because the menu runs at once and is
    // destroyed on return.
    connect(action, &QAction::triggered, this, [this, i] { tabs_->setCurrentIndex(i); });
  }
  // With no tabs open, the menu shows a single disabled entry.
  if (menu.isEmpty()) menu.addAction(QStringLiteral("(sin pestañas)"))->setEnabled(false);
  menu.exec(tabList_->mapToGlobal(QPoint(0, tabList_->height())));
}

// --- opening objects -------------------------------------------------------------------

TabSheet* MainWindow::abrirDocumento(const DocumentRequest& request, std::optional<int> tag) {
  // The factory is looked up before the tab is made, so a kind with no viewer leaves no tab
  // behind.
  const ViewerRegistry::Factory& factory = viewers_.factory(request.kind);
  TabSheet* sheet = NuevaPestana();
  // A given tag replaces the page number that NuevaPestana set.
  if (tag) sheet->SetTag(*tag);
  // The document receives the context, a command-message callback, the window, the permission
  // check, a getter for the current language table, a text lookup, the designers, and a way to
  // open another widget in a tab of its own.
  const DocumentEnvironment environment{
      context_,
      callback(),
      this,
      [this](ObjectKind tipo, int id, int codigo) { return context_.permisos.PermisoOtorgado(tipo, id, codigo); },
      [this]() -> const LanguageTable* { return languageTable_.get(); },
      lookup(),
      &viewers_.disenadores(),
      [this](QWidget* documento, const QString& titulo) {
        TabSheet* nueva = NuevaPestana();
        nueva->setDocument(documento);
        // That extra tab is titled at once from the given title.
        setTabCaption(tabs_->indexOf(nueva), titulo);
      },
  };
  QString caption;
  try {
    caption = factory(request, environment, *sheet);
  } catch (...) {
    // A document that failed before it was made (a dashboard whose statements failed)
    // leaves no empty tab behind; one that failed while loading stays in its tab.
    if (!sheet->document()) {
      tabs_->removeTab(tabs_->indexOf(sheet));
      sheet->deleteLater();
    }
    // The exception is rethrown, so the callers' ribbon updates and log lines run only when the
    // document opened.
    throw;
  }
  const int index = tabs_->indexOf(sheet);
  // The factory's caption is used only when the document has not already titled its tab through
  // captionRequested.
  if (tabs_->tabText(index).trimmed().isEmpty()) {
    setTabCaption(index, caption);
  }
  return sheet;
}

void MainWindow::MostrarObjeto(ObjectKind tipo, int id) {
  switch (tipo) {
    case ObjectKind::None: ActualizarCinta(ObjectKind::None); break;
    case ObjectKind::Cube: MostrarCubo(id); break;
    case ObjectKind::Dataset: MostrarConjuntoDeDatos(id); break;
    case ObjectKind::Chart: MostrarGrafico(id); break;
    case ObjectKind::Form: MostrarFormulario(QStringLiteral("formulario"), id, false); break;
    case ObjectKind::WebPage: MostrarPaginaWebId(id); break;
    default: break;
  }
}

void MainWindow::MostrarConjuntoDeDatos(int id) {
  auto& process = context_.process;
  // For a client profile, the intranet dataset opens the browser at the Intranet/Servidor setting
  // with the user's Id. Nothing opens when that setting is empty, and no tab is made either way.
  if (id == vd::modules::objetos::kConjuntoIntranet && process.perfil().tiene(Rasgo::Cliente)) {
    const QString host = QSettings().value(QStringLiteral("Intranet/Servidor")).toString();
    if (!host.isEmpty())
      QDesktopServices::openUrl(QUrl(host + QStringLiteral("/vendimar/?u=%1").arg(process.session.userId)));
    return;
  }
  process.runLog().write(QStringLiteral("Inicio: Mostrar Conjunto de Datos"));
  process.runLog().write(QString(33, QLatin1Char('=')));
  DocumentRequest request;
  request.kind = ObjectKind::Dataset;
  request.id = id;
  // For a client profile, the payroll dataset opens as a spreadsheet with a fixed title.
  if (id == vd::modules::objetos::kConjuntoPlanilla && process.perfil().tiene(Rasgo::Cliente)) {
    request.kind = ObjectKind::Spreadsheet;
    request.titulo = QStringLiteral("Distribucion Payroll");
  }
  // With no tag given, the tab keeps its page number as its tag.
  abrirDocumento(request);
  ActualizarCinta(ObjectKind::Dataset);
  process.runLog().write(QStringLiteral("Fin: Mostrar Conjunto de Datos"));
  process.runLog().write(QString(30, QLatin1Char('=')));
}

void MainWindow::MostrarFormulario(const QString& tabla, int id, bool disenando) {
  DocumentRequest request;
  // Form 1 of the form table is the permission editor in every workspace.
  request.kind = tabla == QLatin1String("formulario") && id == 1 ? ObjectKind::PermissionEditor : ObjectKind::Form;
  request.id = id;
  request.tabla = tabla;
  request.disenando = disenando;
  abrirDocumento(request);
  ActualizarCinta(ObjectKind::Form);
}

void MainWindow::MostrarCubo(int id) {
  DocumentRequest request;
  request.kind = ObjectKind::Cube;
  request.id = id;
  abrirDocumento(request, tipoObjeto(ObjectKind::Cube));
  ActualizarCinta(ObjectKind::Cube);
}

void MainWindow::MostrarGrafico(int id) {
  DocumentRequest request;
  request.kind = ObjectKind::Chart;
  request.id = id;
  abrirDocumento(request, tipoObjeto(ObjectKind::Chart));
  ActualizarCinta(ObjectKind::Chart);
}

void MainWindow::MostrarPaginaWebId(int id) {
  DocumentRequest request;
  request.kind = ObjectKind::WebPage;
  request.id = id;
  // For a client profile, the first and second panel pages open as dashboards rather than web
  // pages.
  if ((id == vd::modules::objetos::kPaginaPrimerPanel || id == vd::modules::objetos::kPaginaSegundoPanel) &&
      context_.process.perfil().tiene(Rasgo::Cliente))
    request.kind = ObjectKind::Dashboard;
  abrirDocumento(request, 0);  // the ribbon is not recomputed for a web page
}

void MainWindow::MostrarPaginaWeb(const QString& pagina, const QString& titulo) {
  DocumentRequest request;
  request.kind = ObjectKind::WebPage;
  request.url = pagina;
  request.titulo = titulo;
  abrirDocumento(request, 0);
}

// --- shutdown --------------------------------------------------------------------------

void MainWindow::GrabarConfiguracionUsuario() {
  // A userId of 0 means nobody logged in, and nothing is saved.
  if (context_.process.session.userId == 0) return;
  // The live dock width and the current appearance replace the stored values before writing.
  context_.ventana.ancho = navigationDock_->width();
  context_.ventana.apariencia = apariencia_;
  try {
    // This key (type 0, object 0, empty component) is the same one LeerConfiguracionUsuario reads.
    UserConfiguration(context_.process)
        .GrabarConfiguracionUsuario(context_.process.session.userId, 0, 0, QString(), context_.ventana,
                                    context_.preferencias);
  } catch (const std::exception& e) {
    // The window still closes; the failure is kept in the run log.
    context_.process.runLog().write(
        QStringLiteral("No se pudo grabar la configuracion: %1").arg(QString::fromUtf8(e.what())), true);
  }
}

void MainWindow::escribirTotalesDeTrafico() {
  auto& log = context_.process.runLog();
  const auto& trafico = context_.process.trafico;
  const qint64 enviados = trafico.enviados, recibidos = trafico.recibidos, descomprimidos = trafico.descomprimidos;
  auto line = [&log](const char* label, qint64 value) {
    // Each value is written with the default locale's grouping and padded to 10 characters so the
    // columns line up. Longer numbers just widen their line.
    log.write(QString::fromLatin1(label) + QLocale().toString(value).rightJustified(10));
  };
  log.write(QString());
  log.write(QString(32, QLatin1Char('=')));
  line("Total de bytes enviados       : ", enviados);
  line("Total de bytes recibidos      : ", recibidos);
  line("Total de bytes descomprimidos : ", descomprimidos);
  // The saving is decompressed bytes minus received bytes. For example, 1000 bytes received that
  // decompress to 4000 give 3000.
  line("Total de bytes ahorro         : ", descomprimidos - recibidos);
  line("Total transmision             : ", enviados + recibidos);
}

void MainWindow::closeEvent(QCloseEvent* event) {
  // Unsaved work is asked about tab by tab; a Cancel keeps the window open.
  for (int i = 0; i < tabs_->count(); ++i) {
    auto* sheet = qobject_cast<TabSheet*>(tabs_->widget(i));
    DocumentOperations* document = sheet ? sheet->operations() : nullptr;
    if (!document) continue;
    // Each tab with a document is brought to the front before its canClose, so any question it
    // asks concerns the visible tab.
    tabs_->setCurrentIndex(i);
    // The first refusal stops everything: later tabs are not asked and nothing is saved.
    if (!document->canClose()) {
      event->ignore();
      return;
    }
  }
  // Saving and the traffic totals come only after every document has agreed to close.
  GrabarConfiguracionUsuario();
  escribirTotalesDeTrafico();
  context_.process.pool().clear();
  event->accept();
}

}  // namespace vd::app
