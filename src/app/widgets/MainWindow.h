#pragma once

#include "app/ClientContext.h"
#include "app/LanguageTable.h"
#include "app/RibbonLayout.h"
#include "app/RibbonState.h"
#include "app/ShellActions.h"
#include "app/widgets/QtTranslations.h"
#include "session/widgets/FormTranslator.h"

#include <QMainWindow>
#include <QSet>
#include <functional>
#include <memory>

class QComboBox;
class QDockWidget;
class QStackedWidget;
class QTabWidget;
class QToolBar;
class QToolButton;

namespace vd::session {
class KeychainSecretStore;
class SessionSecretStore;
class StoredAccessSettings;
}  // namespace vd::session

namespace vd::app {

class DocumentOperations;
class NavigationBar;
class Ribbon;
class StatusPanels;
class TabSheet;
class ViewerRegistry;
class WorkInputGate;
struct DocumentRequest;

// TFrmVendimarPrincipal: the one top-level window. The login dialog fills its centre
// until a login succeeds; then the session sequence loads the cache, the user's
// configuration, the translation, the rights, the quick-access panel and the ribbon,
// and every object opens in a tab through the viewer registry. Documents talk back through
// command messages and the typed shell calls.
class MainWindow : public QMainWindow, public ShellActions {
  Q_OBJECT
 public:
  MainWindow(ClientContext& context, const ViewerRegistry& viewers, QWidget* parent = nullptr);
  ~MainWindow() override;

  // ProcesarAccion: the callback every document and the login dialog are given.
  void ProcesarAccion(const QString& message);
  std::function<void(const QString&)> callback();

  // Open operations.
  TabSheet* NuevaPestana();
  void MostrarCubo(int id);
  // A chart (object type 7) in a tab of ribbon kind 7.
  void MostrarGrafico(int id);
  void MostrarPaginaWebId(int id);
  DocumentOperations* FormularioActivo() const;
  TabSheet* activeSheet() const;
  void ActualizarCinta(ObjectKind kind);
  void TraducirInterfaz();
  void CargarAccesoRapido();
  void FormActivate();
  bool SkinSelectorVisible() const { return skinSelectorVisible_; }
  void SetSkinSelectorVisible(bool visible);

  // ShellActions
  void CerrarPestanaActiva() override;
  void MostrarObjeto(ObjectKind tipo, int id) override;
  void MostrarFormulario(const QString& tabla, int id, bool disenando) override;
  void MostrarPaginaWeb(const QString& pagina, const QString& titulo) override;
  void ActualizarBarra(const QString& mensaje) override;
  void CerrarAplicacion() override;
  void MostrarConjuntoDeDatos(int id) override;
  void IniciarSesionCliente() override;
  void ActualizaProgreso(std::optional<bool> visible, int minimo, int maximo, int progreso) override;
  void MostrarMensaje(const QString& mensaje) override;
  void IniciarTrabajo(const QString& texto) override;
  bool Cancelado() const override { return cancelado_; }
  void TerminarTrabajo(const QString& resultado) override;
  void PermitirEntrada(QWidget* area) override;
  void MostrarAvance(const QString& texto) override;

  // For the shell's tests.
  Ribbon* ribbon() const { return ribbon_; }
  const RibbonState& ribbonState() const { return ribbonState_; }
  NavigationBar* navigationBar() const { return navigation_; }
  QDockWidget* navigationDock() const { return navigationDock_; }
  QToolBar* navigationStrip() const { return navigationStrip_; }
  QTabWidget* tabs() const { return tabs_; }
  StatusPanels* status() const { return status_; }
  QWidget* loginDialog() const { return login_; }
  ClientContext& context() { return context_; }

 Q_SIGNALS:
  void sessionStarted();

 protected:
  void closeEvent(QCloseEvent* event) override;
  bool event(QEvent* event) override;

 private:
  void buildRibbon();
  void buildNavigation();
  void buildCentre();
  void buildAppearanceBar();
  void MostrarLogin();
  void onRibbonCommand(const QString& id);
  void onTabChanged();
  void applyPreferences();
  void AplicarFuentes();
  void AplicarApariencia(const QString& name);
  void GrabarConfiguracionUsuario();
  void escribirTotalesDeTrafico();
  void cambiarClave();
  void preferencias();
  void acercaDe();
  void limpiarTabla();
  void documentacion();
  void showOpenTabsMenu();
  void setTabCaption(int index, const QString& caption);
  // Opens the document of a request in a new tab through the registry; a kind with no
  // viewer says so before any tab is made. tag: the sheet's Tag when the operation sets one.
  TabSheet* abrirDocumento(const DocumentRequest& request, std::optional<int> tag = std::nullopt);
  vd::session::FormTranslator::Lookup lookup() const;

  ClientContext& context_;
  const ViewerRegistry& viewers_;
  std::unique_ptr<vd::session::KeychainSecretStore> keyring_;
  std::unique_ptr<vd::session::SessionSecretStore> secrets_;
  std::unique_ptr<vd::session::StoredAccessSettings> accessSettings_;
  RibbonLayout ribbonLayout_;
  RibbonState ribbonState_;
  Ribbon* ribbon_ = nullptr;
  NavigationBar* navigation_ = nullptr;
  QDockWidget* navigationDock_ = nullptr;
  QToolBar* navigationStrip_ = nullptr;
  QToolBar* appearanceBar_ = nullptr;
  QComboBox* appearanceList_ = nullptr;
  bool skinSelectorVisible_ = false;
  bool sessionOpen_ = false;
  QStackedWidget* centre_ = nullptr;
  QTabWidget* tabs_ = nullptr;
  QToolButton* tabList_ = nullptr;
  StatusPanels* status_ = nullptr;
  QWidget* login_ = nullptr;
  int FCorrelativoPagina = 0;
  QtTranslations qtTranslations_;
  QSet<int> conjuntos_;                  // the datasets of the session's metadata, for the ribbon's fixed buttons
  std::unique_ptr<WorkInputGate> gate_;  // while cancellable work runs
  bool cancelado_ = false;
  int activaciones_ = 0;
  QString apariencia_;
  // The language file as last read, set to the session's language.
  std::shared_ptr<LanguageTable> languageTable_;
};

}  // namespace vd::app
