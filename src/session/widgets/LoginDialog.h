#pragma once

#include "FormTranslator.h"
#include "session/DirectoryAccount.h"
#include "session/LoginExchange.h"
#include "session/ProxyValues.h"

#include <QList>
#include <QProcessEnvironment>
#include <QWidget>
#include <functional>

class QButtonGroup;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpacerItem;
class QSpinBox;
class QVBoxLayout;

namespace vd::data {
class Process;
}

namespace vd::session {

class StoredAccessSettings;

// The access control screen "FrmLogin": embedded in the centre of the main window, it
// asks for the workspace, the user and the password (or shows the system account), the
// language and, behind a toggle, the proxy. Accepting saves the choices and runs the
// login exchange; the main window hears of a good login through CallBackPrincipal.
class LoginDialog : public QWidget {
  Q_OBJECT
  Q_PROPERTY(int TipoDeSeguridad READ TipoDeSeguridad WRITE SetTipoDeSeguridad)
  Q_PROPERTY(QString EspacioDeTrabajo READ EspacioDeTrabajo WRITE SetEspacioDeTrabajo)
  Q_PROPERTY(QString Usuario READ Usuario WRITE SetUsuario)
  Q_PROPERTY(QString Clave READ Clave WRITE SetClave)
  Q_PROPERTY(QString DominioNombre READ DominioNombre WRITE SetDominioNombre)
  Q_PROPERTY(QString DominioUsuario READ DominioUsuario WRITE SetDominioUsuario)
  Q_PROPERTY(bool OpcionesAvanzadas READ OpcionesAvanzadas WRITE SetOpcionesAvanzadas)
  Q_PROPERTY(QString Error READ Error WRITE SetError)
  Q_PROPERTY(QString Idioma READ Idioma WRITE SetIdioma)
  Q_PROPERTY(int ProxyTipo READ ProxyTipo WRITE SetProxyTipo)

 public:
  // What the dialog works with; the caller owns all of it and keeps it alive.
  struct Entorno {
    vd::data::Process& process;
    StoredAccessSettings& settings;
    ProxyValues& proxy;        // the process-wide proxy values, set at every save
    DirectoryAccount account;  // shown for the login by the system account
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  };
  using CallBack = std::function<void(const QString&)>;

  static const QString kWindowName;  // "FrmLogin", the first half of the translation keys

  LoginDialog(Entorno entorno, LoginExchange exchange, QWidget* parent = nullptr);

  int TipoDeSeguridad() const;
  void SetTipoDeSeguridad(int value);
  QString EspacioDeTrabajo() const;
  void SetEspacioDeTrabajo(const QString& value);
  QString Usuario() const;
  void SetUsuario(const QString& value);
  QString Clave() const;
  void SetClave(const QString& value);
  QString DominioNombre() const;
  void SetDominioNombre(const QString& value);
  QString DominioUsuario() const;
  void SetDominioUsuario(const QString& value);
  bool OpcionesAvanzadas() const { return FOpcionesAvanzadas; }
  void SetOpcionesAvanzadas(bool value);
  QString Error() const { return FError; }
  // A non-empty text shows the error picture, an empty one hides it; the text itself is
  // not shown.
  void SetError(const QString& value);
  QString Idioma() const;
  // Trimmed, "Español" when empty; becomes the session language and translates the dialog.
  void SetIdioma(const QString& value);
  int ProxyTipo() const { return FProxyTipo; }
  void SetProxyTipo(int value);

  const CallBack& CallBackPrincipal() const { return FCAllBackPrincipal; }
  void SetCallBackPrincipal(CallBack callBack) { FCAllBackPrincipal = std::move(callBack); }

  // The interface texts of the session language; the dialog is translated at once.
  void setLookup(FormTranslator::Lookup lookup);

  // The tight column for screens 768 pixels high or less; chosen from the screen at
  // creation.
  bool compacto() const { return FCompacto; }
  void setCompacto(bool value);

  // Saves the nine access settings and sets the process-wide proxy values from them.
  void GrabarConfiguracion();
  // "Aceptar": checks the boxes, then saves and runs the login exchange.
  void Aceptar();
  // Enter: saves and runs the login exchange at once, without the checks.
  void Ingresar();

 Q_SIGNALS:
  // Escape: the user gave up. A top-level dialog also closes itself; an embedded one
  // leaves that to its owner.
  void cancelado();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void construir();
  QWidget* construirProxy();
  void aplicarTipo();
  void aplicarProxyTipo();
  void aplicarCompacto();
  void actualizarImagenError();
  void traducir();
  void enfocarPrimerVacio();
  void iniciarSesion();
  bool manejarTecla(QKeyEvent* event, QObject* target);

  Entorno FEntorno;
  LoginExchange FExchange;
  CallBack FCAllBackPrincipal;
  FormTranslator::Lookup FLookup;
  bool FOpcionesAvanzadas = false;
  int FProxyTipo = 2;
  QString FError;
  bool FCompacto = false;

  QWidget* columna_ = nullptr;
  QComboBox* cmbTipoSeguridad_ = nullptr;
  QLineEdit* txtEspacio_ = nullptr;
  QLabel* lblUsuario_ = nullptr;
  QLineEdit* txtUsuario_ = nullptr;
  QLineEdit* txtDominioUsuario_ = nullptr;
  QLabel* lblClave_ = nullptr;
  QLabel* lblDominio_ = nullptr;
  QLineEdit* txtClave_ = nullptr;
  QLineEdit* txtDominio_ = nullptr;
  QComboBox* cmbIdioma_ = nullptr;
  QPushButton* btnAceptar_ = nullptr;
  QPushButton* btnCancelar_ = nullptr;
  QLabel* imgError_ = nullptr;
  QPushButton* btnOpcionesAvanzadas_ = nullptr;
  QGroupBox* grpProxy_ = nullptr;
  QButtonGroup* proxyModos_ = nullptr;
  QLineEdit* txtProxyServidor_ = nullptr;
  QSpinBox* spnProxyPuerto_ = nullptr;
  QLineEdit* txtProxyUsuario_ = nullptr;
  QLineEdit* txtProxyClave_ = nullptr;
  QLabel* lblVersion_ = nullptr;
  QList<QLabel*> captions_;
  QList<QWidget*> boxes_;
  // The gaps of the column: caption to its box, box to the next caption, before the button.
  QList<QSpacerItem*> captionGaps_, boxGaps_;
  QSpacerItem* buttonGap_ = nullptr;
  QVBoxLayout* tarjetaLayout_ = nullptr;
};

}  // namespace vd::session
