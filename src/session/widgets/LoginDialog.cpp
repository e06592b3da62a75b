/*
 * Builds and runs the access control form. The constructor builds the widget tree, then loads the
 * stored choices and the machine's account into it; setters keep the visible boxes, the proxy
 * fields and the translated captions in step with the state. Key presses from every control pass
 * through one handler: Escape emits cancelado, and Enter clicks a focused button or logs in.
 * Accepting checks the request, saves the settings, recomputes the process-wide proxy and runs the
 * exchange on this thread. Compact mode and language changes re-apply sizes, style and texts to
 * widgets that already exist.
 */
#include "LoginDialog.h"

#include "ChevronComboBox.h"
#include "SessionArtwork.h"
#include "data/Process.h"
#include "data/ProgramVersion.h"
#include "session/LoginRules.h"
#include "session/StoredAccessSettings.h"

#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QGraphicsDropShadowEffect>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QSpacerItem>
#include <QSpinBox>
#include <QVBoxLayout>
#include <QValidator>

namespace vd::session {

// Also the dialog's object name, so the style sheet's QWidget#FrmLogin selector matches it and
// every translation key starts with it.
const QString LoginDialog::kWindowName = QStringLiteral("FrmLogin");

namespace {

// The workspace box turns what is typed into upper case as it is typed.
class UpperCaseValidator : public QValidator {
 public:
  using QValidator::QValidator;
  // Rewrites the text in place and never refuses input, so typing "qa1" leaves "QA1" in the box;
  // the cursor position is left as it is.
  State validate(QString& input, int&) const override {
    input = input.toUpper();
    return Acceptable;
  }
};

// %1 is the point size of captions and boxes.
const char* const kStyle = R"(
QWidget#FrmLogin, QWidget#pnlPagina { background: #ffffff; }
QWidget#pnlColumna QLabel, QWidget#pnlColumna QLineEdit, QWidget#pnlColumna QComboBox, QWidget#pnlColumna QSpinBox,
QWidget#pnlColumna QPushButton, QWidget#pnlColumna QRadioButton, QWidget#pnlColumna QGroupBox { font-size: %1pt; }
QWidget#pnlColumna QLabel#lblMarca { font-size: 24pt; font-weight: bold; }
QFrame#pnlTarjeta { background: #ffffff; border: 1px solid #e6e2e9; border-radius: 10px; }
QLabel { color: #4a4452; background: transparent; }
QLabel#lblMarca { color: #7b2d55; }
QLabel#lblSubtitulo, QLabel#lblVersion { color: #8a8391; }
QLineEdit, QSpinBox, QComboBox {
  border: 1px solid #cfcad5; border-radius: 5px; padding: 0 8px; background: #ffffff; color: #231f29;
  selection-background-color: #7b2d55; selection-color: #ffffff; lineedit-password-character: 42;
}
QLineEdit:focus, QSpinBox:focus, QComboBox:focus { border: 1px solid #7b2d55; }
QLineEdit[readOnly="true"] { background: #f6f4f8; color: #5b5561; }
QLineEdit:disabled, QSpinBox:disabled { background: #f6f4f8; color: #aaa4b0; border-color: #e2dee6; }
QComboBox::drop-down { border: none; width: 28px; }
QComboBox QAbstractItemView { border: 1px solid #cfcad5; selection-background-color: #f3e6ed; selection-color: #231f29; outline: 0; }
QPushButton#btnAceptar { background: #7b2d55; color: #ffffff; border: none; border-radius: 5px; font-weight: bold; }
QPushButton#btnAceptar:hover { background: #8f3a66; }
QPushButton#btnAceptar:pressed { background: #5e2141; }
QPushButton#btnAceptar:focus { border: 2px solid #d7a5c0; }
QPushButton#btnOpcionesAvanzadas { border: none; background: transparent; color: #7b2d55; padding: 4px 2px; text-align: center; }
QPushButton#btnOpcionesAvanzadas:hover, QPushButton#btnOpcionesAvanzadas:focus { text-decoration: underline; }
QGroupBox#grpProxy { border: 1px solid #e6e2e9; border-radius: 8px; margin-top: 12px; padding: 16px 14px 12px 14px; }
QGroupBox#grpProxy::title { subcontrol-origin: margin; left: 14px; padding: 0 5px; color: #4a4452; }
QRadioButton { color: #4a4452; spacing: 8px; }
)";

// Every caption gets an object name because FormTranslator builds its keys from object names and
// the style sheet selects by them.
QLabel* caption(const QString& name, const QString& text, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(name);
  return label;
}

// Same as caption: the object name is what translation keys and style selectors use.
QLineEdit* box(const QString& name, QWidget* parent) {
  auto* edit = new QLineEdit(parent);
  edit->setObjectName(name);
  return edit;
}

}  // namespace

// Order matters: construir must create every widget before any setter below touches them. Compact
// mode comes from the screen's height, so a 1366x768 screen is compact and a 1080-pixel one is
// not; with no screen it stays off.
LoginDialog::LoginDialog(Entorno entorno, LoginExchange exchange, QWidget* parent)
    : QWidget(parent), FEntorno(std::move(entorno)), FExchange(std::move(exchange)) {
  setObjectName(kWindowName);
  setWindowTitle(QStringLiteral("Control de Acceso Vendimar"));
  setWindowIcon(SessionArtwork::windowIcon());
  setAttribute(Qt::WA_StyledBackground);
  construir();
  QScreen* s = screen();
  FCompacto = s && s->geometry().height() <= 768;
  aplicarCompacto();

  // 1. The security types, the proxy group hidden, nothing typed and no error.
  cmbTipoSeguridad_->addItem(QStringLiteral("Vendimar"), 1);
  // These item data values are what TipoDeSeguridad returns; aplicarTipo treats 2 as the login by
  // the system account.
  cmbTipoSeguridad_->addItem(QStringLiteral("Integrada con Windows"), 2);
  // Hides the proxy group and sets the toggle's text before any stored value arrives.
  SetOpcionesAvanzadas(false);
  SetUsuario(QString());
  SetClave(QString());
  SetError(QString());

  // 2. What was chosen last time, and the account this machine's user is logged on with.
  const StoredAccessSettings::Values stored = FEntorno.settings.read();
  // An unknown stored value selects the first item, so a stored 0 shows "Vendimar".
  SetTipoDeSeguridad(stored.tipoDeSeguridad);
  SetEspacioDeTrabajo(stored.espacioDeTrabajo);
  SetUsuario(stored.usuario);
  // These fill the read-only boxes that only show for the system account.
  SetDominioUsuario(FEntorno.account.CurrentUser());
  SetDominioNombre(FEntorno.account.CurrentDomain());
  // Values outside 1..3 become 2, the system proxy.
  SetProxyTipo(stored.proxyTipo);
  txtProxyServidor_->setText(stored.proxyServidor);
  spnProxyPuerto_->setValue(stored.proxyPuerto);
  txtProxyUsuario_->setText(stored.proxyUsuario);
  txtProxyClave_->setText(stored.proxyClave);
  // 3. The quality-assurance workspace of that customer is always shown in English.
  SetIdioma(LoginRules::idiomaInicial(stored.espacioDeTrabajo, stored.idioma));
}

void LoginDialog::construir() {
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);

  // The page scrolls when the proxy group does not fit a small screen.
  auto* scroll = new QScrollArea(this);
  scroll->setObjectName(QStringLiteral("scrPagina"));
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setWidgetResizable(true);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  outer->addWidget(scroll);

  auto* page = new QWidget;
  page->setObjectName(QStringLiteral("pnlPagina"));
  page->setAttribute(Qt::WA_StyledBackground);
  scroll->setWidget(page);
  auto* pageRows = new QVBoxLayout(page);
  pageRows->setContentsMargins(16, 16, 16, 16);
  auto* centred = new QHBoxLayout;
  // A little above the middle, where the eye looks first.
  pageRows->addStretch(2);
  pageRows->addLayout(centred);
  pageRows->addStretch(3);

  // The input column keeps its 600 pixels and stays in the middle whatever the width.
  columna_ = new QWidget(page);
  columna_->setObjectName(QStringLiteral("pnlColumna"));
  // The two stretches on either side share the spare width equally, so the fixed 600-pixel column
  // stays centred.
  columna_->setFixedWidth(600);
  centred->addStretch(1);
  centred->addWidget(columna_);
  centred->addStretch(1);

  auto* column = new QVBoxLayout(columna_);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);

  auto* brand = new QHBoxLayout;
  brand->setSpacing(14);
  auto* logo = new QLabel(columna_);
  logo->setObjectName(QStringLiteral("imgLogo"));
  // Passing the device pixel ratio keeps the 64-pixel logo sharp on high-density screens.
  logo->setPixmap(SessionArtwork::logo(64, devicePixelRatioF()));
  auto* names = new QVBoxLayout;
  names->setSpacing(0);
  auto* marca = caption(QStringLiteral("lblMarca"), QStringLiteral("Vendimar"), columna_);
  auto* subtitulo = caption(QStringLiteral("lblSubtitulo"), QStringLiteral("Control de Acceso"), columna_);
  names->addStretch();
  names->addWidget(marca);
  names->addWidget(subtitulo);
  names->addStretch();
  brand->addStretch();
  brand->addWidget(logo);
  brand->addLayout(names);
  brand->addStretch();
  column->addLayout(brand);
  column->addSpacing(18);

  auto* tarjeta = new QFrame(columna_);
  tarjeta->setObjectName(QStringLiteral("pnlTarjeta"));
  // The card owns its shadow effect; the soft shadow lifts the card off the white page.
  auto* shadow = new QGraphicsDropShadowEffect(tarjeta);
  shadow->setBlurRadius(28);
  shadow->setOffset(0, 4);
  shadow->setColor(QColor(60, 20, 40, 40));
  tarjeta->setGraphicsEffect(shadow);
  column->addWidget(tarjeta);
  tarjetaLayout_ = new QVBoxLayout(tarjeta);
  tarjetaLayout_->setSpacing(0);

  cmbTipoSeguridad_ = new ChevronComboBox(tarjeta);
  cmbTipoSeguridad_->setObjectName(QStringLiteral("cmbTipoSeguridad"));
  txtEspacio_ = box(QStringLiteral("txtEspacioTrabajo"), tarjeta);
  // The line edit owns its validator.
  txtEspacio_->setValidator(new UpperCaseValidator(txtEspacio_));
  lblUsuario_ = caption(QStringLiteral("lblUsuario"), QStringLiteral("&Usuario"), tarjeta);
  txtUsuario_ = box(QStringLiteral("txtUsuario"), tarjeta);
  txtDominioUsuario_ = box(QStringLiteral("txtDominioUsuario"), tarjeta);
  txtDominioUsuario_->setReadOnly(true);
  lblClave_ = caption(QStringLiteral("lblClave"), QStringLiteral("C&lave"), tarjeta);
  lblDominio_ = caption(QStringLiteral("lblDominio"), QStringLiteral("Dominio"), tarjeta);
  txtClave_ = box(QStringLiteral("txtClave"), tarjeta);
  txtClave_->setEchoMode(QLineEdit::Password);
  txtDominio_ = box(QStringLiteral("txtDominio"), tarjeta);
  txtDominio_->setReadOnly(true);
  cmbIdioma_ = new ChevronComboBox(tarjeta);
  cmbIdioma_->setObjectName(QStringLiteral("cmbIdioma"));
  cmbIdioma_->addItems(LoginRules::idiomas());

  // The & marks the Alt shortcut; setBuddy sends that shortcut's focus to the paired box.
  auto* lblTipo = caption(QStringLiteral("lblTipoSeguridad"), QStringLiteral("&Tipo de Seguridad"), tarjeta);
  lblTipo->setBuddy(cmbTipoSeguridad_);
  auto* lblEspacio = caption(QStringLiteral("lblEspacioTrabajo"), QStringLiteral("&Espacio de Trabajo"), tarjeta);
  lblEspacio->setBuddy(txtEspacio_);
  lblClave_->setBuddy(txtClave_);
  auto* lblIdioma = caption(QStringLiteral("lblIdioma"), QStringLiteral("&Idioma"), tarjeta);
  lblIdioma->setBuddy(cmbIdioma_);

  // Caption, gap, box(es), gap, next caption ... as one column.
  const struct {
    QList<QLabel*> labels;
    QList<QWidget*> widgets;
  } rows[] = {
      {{lblTipo}, {cmbTipoSeguridad_}},
      {{lblEspacio}, {txtEspacio_}},
      {{lblUsuario_}, {txtUsuario_, txtDominioUsuario_}},
      {{lblClave_, lblDominio_}, {txtClave_, txtDominio_}},
      {{lblIdioma}, {cmbIdioma_}},
  };
  bool first = true;
  for (const auto& row : rows) {
    if (!first) {
      boxGaps_ << new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Fixed);
      tarjetaLayout_->addSpacerItem(boxGaps_.last());
    }
    first = false;
    for (QLabel* label : row.labels) {
      tarjetaLayout_->addWidget(label);
      captions_ << label;
    }
    captionGaps_ << new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Fixed);
    tarjetaLayout_->addSpacerItem(captionGaps_.last());
    for (QWidget* w : row.widgets) {
      tarjetaLayout_->addWidget(w);
      boxes_ << w;
    }
  }

  // The gap above the Accept button, sized by aplicarCompacto like the others.
  buttonGap_ = new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Fixed);
  tarjetaLayout_->addSpacerItem(buttonGap_);
  btnAceptar_ = new QPushButton(QStringLiteral("&Aceptar"), tarjeta);
  btnAceptar_->setObjectName(QStringLiteral("btnAceptar"));
  btnAceptar_->setFixedHeight(40);
  btnAceptar_->setCursor(Qt::PointingHandCursor);
  tarjetaLayout_->addWidget(btnAceptar_);
  btnCancelar_ = new QPushButton(QStringLiteral("Cancelar"), tarjeta);
  btnCancelar_->setObjectName(QStringLiteral("btnCancelar"));
  // Kept hidden; its handler does what Escape does.
  btnCancelar_->hide();
  tarjetaLayout_->addWidget(btnCancelar_);

  // The gap above the error picture is its top margin, so it goes away with the picture.
  imgError_ = new QLabel(tarjeta);
  imgError_->setObjectName(QStringLiteral("imgError"));
  imgError_->setAlignment(Qt::AlignHCenter | Qt::AlignBottom);
  tarjetaLayout_->addWidget(imgError_);

  column->addSpacing(10);
  btnOpcionesAvanzadas_ = new QPushButton(columna_);
  btnOpcionesAvanzadas_->setObjectName(QStringLiteral("btnOpcionesAvanzadas"));
  btnOpcionesAvanzadas_->setCursor(Qt::PointingHandCursor);
  column->addWidget(btnOpcionesAvanzadas_, 0, Qt::AlignHCenter);
  // construirProxy returns the QGroupBox it creates, so the cast matches the object.
  grpProxy_ = static_cast<QGroupBox*>(construirProxy());
  column->addWidget(grpProxy_);
  column->addSpacing(14);
  lblVersion_ =
      caption(QStringLiteral("lblVersion"), QStringLiteral("Version: %1").arg(vd::data::programVersion()), columna_);
  lblVersion_->setAlignment(Qt::AlignHCenter);
  column->addWidget(lblVersion_);

  // Follows the column from top to bottom; hidden boxes are passed over by Qt's focus chain.
  setTabOrder(cmbTipoSeguridad_, txtEspacio_);
  setTabOrder(txtEspacio_, txtUsuario_);
  setTabOrder(txtUsuario_, txtDominioUsuario_);
  setTabOrder(txtDominioUsuario_, txtClave_);
  setTabOrder(txtClave_, txtDominio_);
  setTabOrder(txtDominio_, cmbIdioma_);
  setTabOrder(cmbIdioma_, btnAceptar_);
  setTabOrder(btnAceptar_, btnOpcionesAvanzadas_);
  QWidget* previous = btnOpcionesAvanzadas_;
  // Labels and the group keep NoFocus, so only the radios and proxy boxes join the chain after the
  // toggle.
  for (QWidget* w : grpProxy_->findChildren<QWidget*>()) {
    if (w->focusPolicy() == Qt::NoFocus) continue;
    setTabOrder(previous, w);
    previous = w;
  }

  // Each focusable control sends its key presses to eventFilter first, so Enter inside a line edit
  // logs in and Escape cancels from anywhere.
  for (QWidget* w : QList<QWidget*>{cmbTipoSeguridad_, txtEspacio_, txtUsuario_, txtDominioUsuario_, txtClave_,
                                    txtDominio_, cmbIdioma_, btnAceptar_, btnOpcionesAvanzadas_})
    w->installEventFilter(this);
  for (QWidget* w : grpProxy_->findChildren<QWidget*>()) w->installEventFilter(this);

  // Fires on programmatic changes too, so loading the stored type also swaps the boxes.
  connect(cmbTipoSeguridad_, &QComboBox::currentIndexChanged, this, [this] { aplicarTipo(); });
  // activated fires only on the user's choice, so setCurrentText inside SetIdioma does not call
  // SetIdioma again.
  connect(cmbIdioma_, &QComboBox::activated, this, [this](int index) { SetIdioma(cmbIdioma_->itemText(index)); });
  connect(btnAceptar_, &QPushButton::clicked, this, &LoginDialog::Aceptar);
  connect(btnCancelar_, &QPushButton::clicked, this, [this] {
    Q_EMIT cancelado();
    // An embedded dialog leaves closing to its owner.
    if (isWindow()) close();
  });
  // The toggle flips the group's visibility and its own caption together.
  connect(btnOpcionesAvanzadas_, &QPushButton::clicked, this, [this] { SetOpcionesAvanzadas(!FOpcionesAvanzadas); });
}

// Three radio buttons whose button-group ids 1..3 are the proxy types, then a grid of host, port,
// user and password.
QWidget* LoginDialog::construirProxy() {
  auto* group = new QGroupBox(QStringLiteral("Proxy"), columna_);
  group->setObjectName(QStringLiteral("grpProxy"));
  auto* rows = new QVBoxLayout(group);
  rows->setSpacing(6);
  proxyModos_ = new QButtonGroup(group);
  const struct {
    const char* name;
    const char* text;
    int mode;
  } modes[] = {
      {"rbSinProxy", "No utilizar Proxy", 1},
      {"rbProxySistema", "Utilizar configuracion Proxy de Windows", 2},
      {"rbProxyManual", "Indicar configuracion Proxy", 3},
  };
  for (const auto& m : modes) {
    auto* radio = new QRadioButton(QString::fromUtf8(m.text), group);
    radio->setObjectName(QString::fromLatin1(m.name));
    proxyModos_->addButton(radio, m.mode);
    rows->addWidget(radio);
  }
  // idClicked comes only from the user; SetProxyTipo then checks the radio and enables or disables
  // the fields.
  connect(proxyModos_, &QButtonGroup::idClicked, this, [this](int mode) { SetProxyTipo(mode); });

  auto* grid = new QGridLayout;
  grid->setContentsMargins(26, 6, 0, 0);
  grid->setHorizontalSpacing(10);
  grid->setVerticalSpacing(6);
  txtProxyServidor_ = box(QStringLiteral("txtProxyServidor"), group);
  spnProxyPuerto_ = new QSpinBox(group);
  spnProxyPuerto_->setObjectName(QStringLiteral("spnProxyPuerto"));
  // The full TCP port range.
  spnProxyPuerto_->setRange(0, 65535);
  spnProxyPuerto_->setButtonSymbols(QAbstractSpinBox::NoButtons);
  spnProxyPuerto_->setFixedWidth(90);
  txtProxyUsuario_ = box(QStringLiteral("txtProxyUsuario"), group);
  txtProxyClave_ = box(QStringLiteral("txtProxyClave"), group);
  txtProxyClave_->setEchoMode(QLineEdit::Password);
  const struct {
    const char* name;
    const char* text;
    QWidget* widget;
  } fields[] = {
      {"lblProxyServidor", "Servidor", txtProxyServidor_},
      {"lblProxyPuerto", "Puerto", spnProxyPuerto_},
      {"lblProxyUsuario", "Usuario", txtProxyUsuario_},
      {"lblProxyClave", "Clave", txtProxyClave_},
  };
  int row = 0;
  for (const auto& f : fields) {
    auto* label = caption(QString::fromLatin1(f.name), QString::fromUtf8(f.text), group);
    label->setBuddy(f.widget);
    grid->addWidget(label, row, 0);
    // The port keeps its fixed 90 pixels at the left; the other boxes fill the stretched second
    // column.
    grid->addWidget(f.widget, row, 1, f.widget == spnProxyPuerto_ ? Qt::AlignLeft : Qt::Alignment());
    // Added to boxes_ so compact mode gives the proxy boxes the same height as the card's boxes.
    boxes_ << f.widget;
    ++row;
  }
  grid->setColumnStretch(1, 1);
  rows->addLayout(grid);
  return group;
}

// 1 or 2 from the item data.
int LoginDialog::TipoDeSeguridad() const { return cmbTipoSeguridad_->currentData().toInt(); }

void LoginDialog::SetTipoDeSeguridad(int value) {
  // findData answers -1 for an unknown value, which falls back to the first item.
  const int index = cmbTipoSeguridad_->findData(value);
  cmbTipoSeguridad_->setCurrentIndex(index >= 0 ? index : 0);
  // Called directly as well, because setCurrentIndex emits nothing when the index does not change.
  aplicarTipo();
}

// The getters trim, so "  QA " reads back as "QA"; DominioUsuario is the one returned untrimmed.
QString LoginDialog::EspacioDeTrabajo() const { return txtEspacio_->text().trimmed(); }
// setText does not run the validator, so text set in code is upper-cased here.
void LoginDialog::SetEspacioDeTrabajo(const QString& value) { txtEspacio_->setText(value.toUpper()); }
QString LoginDialog::Usuario() const { return txtUsuario_->text().trimmed(); }
void LoginDialog::SetUsuario(const QString& value) { txtUsuario_->setText(value); }
QString LoginDialog::Clave() const { return txtClave_->text().trimmed(); }
void LoginDialog::SetClave(const QString& value) { txtClave_->setText(value); }
QString LoginDialog::DominioNombre() const { return txtDominio_->text().trimmed(); }
void LoginDialog::SetDominioNombre(const QString& value) { txtDominio_->setText(value); }
QString LoginDialog::DominioUsuario() const { return txtDominioUsuario_->text(); }
void LoginDialog::SetDominioUsuario(const QString& value) { txtDominioUsuario_->setText(value); }

// lblUsuario_ stays visible in both modes; only its buddy swaps, so its Alt shortcut reaches the
// visible box.
void LoginDialog::aplicarTipo() {
  // The system account shows its user and domain, read-only, where user and password were.
  const bool sistema = TipoDeSeguridad() == 2;
  txtUsuario_->setVisible(!sistema);
  txtClave_->setVisible(!sistema);
  lblClave_->setVisible(!sistema);
  txtDominioUsuario_->setVisible(sistema);
  txtDominio_->setVisible(sistema);
  lblDominio_->setVisible(sistema);
  lblUsuario_->setBuddy(sistema ? txtDominioUsuario_ : txtUsuario_);
  lblDominio_->setBuddy(txtDominio_);
}

// These two texts have keys of their own rather than the button's object name, because the caption
// depends on the state. That is why traducir skips the button and calls this afterwards.
void LoginDialog::SetOpcionesAvanzadas(bool value) {
  FOpcionesAvanzadas = value;
  grpProxy_->setVisible(value);
  btnOpcionesAvanzadas_->setText(
      value ? FormTranslator::text(FLookup, Idioma(),
                                   FormTranslator::key(kWindowName, QStringLiteral("OcultarOpcionesAvanzadas")),
                                   QStringLiteral("Ocultar Opciones Avanzadas"))
            : FormTranslator::text(FLookup, Idioma(),
                                   FormTranslator::key(kWindowName, QStringLiteral("MostrarOpcionesAvanzadas")),
                                   QStringLiteral("Mostrar Opciones Avanzadas")));
}

// The text goes into the accessible description, so a screen reader can read it while the picture
// shows only a general message.
void LoginDialog::SetError(const QString& value) {
  FError = value;
  imgError_->setVisible(!value.isEmpty());
  imgError_->setAccessibleDescription(value);
}

QString LoginDialog::Idioma() const { return cmbIdioma_->currentText(); }

// A language missing from the list is added as an item, so it can still be selected and its name
// kept.
void LoginDialog::SetIdioma(const QString& value) {
  const QString idioma = LoginRules::idiomaNormalizado(value);
  FEntorno.process.session.language = idioma;
  if (cmbIdioma_->findText(idioma) < 0) cmbIdioma_->addItem(idioma);
  cmbIdioma_->setCurrentText(idioma);
  traducir();
}

// For example, 0 and 4 become 2, and 3 stays 3; the radio is looked up by id and checked only if
// it exists.
void LoginDialog::SetProxyTipo(int value) {
  FProxyTipo = value >= 1 && value <= 3 ? value : 2;
  if (QAbstractButton* radio = proxyModos_->button(FProxyTipo)) radio->setChecked(true);
  aplicarProxyTipo();
}

// The labels are not kept as members, so they are found by object name inside the group.
void LoginDialog::aplicarProxyTipo() {
  // Host, port, user and password only mean something when they are given here.
  const bool manual = FProxyTipo == 3;
  for (QWidget* w : QList<QWidget*>{txtProxyServidor_, spnProxyPuerto_, txtProxyUsuario_, txtProxyClave_})
    w->setEnabled(manual);
  for (const char* name : {"lblProxyServidor", "lblProxyPuerto", "lblProxyUsuario", "lblProxyClave"})
    if (auto* label = grpProxy_->findChild<QLabel*>(QString::fromLatin1(name))) label->setEnabled(manual);
}

// Replacing the lookup re-translates at once with the current language.
void LoginDialog::setLookup(FormTranslator::Lookup lookup) {
  FLookup = std::move(lookup);
  traducir();
}

// The skipped names get their text elsewhere: the toggle's text depends on its state, the version
// holds the program number, the error is a drawn picture, and the brand stays as is.
void LoginDialog::traducir() {
  FormTranslator::translate(this, kWindowName, Idioma(), FLookup,
                            {QStringLiteral("btnOpcionesAvanzadas"), QStringLiteral("lblVersion"),
                             QStringLiteral("imgError"), QStringLiteral("lblMarca")});
  // Re-sets the toggle caption and redraws the error picture in the new language.
  SetOpcionesAvanzadas(FOpcionesAvanzadas);
  actualizarImagenError();
}

// The error message is drawn into a pixmap; the font follows the compact style's 10 or 11 points.
void LoginDialog::actualizarImagenError() {
  const QString text =
      FormTranslator::text(FLookup, Idioma(), FormTranslator::key(kWindowName, QStringLiteral("imgError")),
                           QStringLiteral("Revise sus datos de acceso"));
  QFont font = imgError_->font();
  font.setPointSize(FCompacto ? 10 : 11);
  imgError_->setPixmap(SessionArtwork::errorPicture(text, font, devicePixelRatioF()));
}

void LoginDialog::setCompacto(bool value) {
  FCompacto = value;
  aplicarCompacto();
}

void LoginDialog::aplicarCompacto() {
  // Small screens: 10-point texts and the column stacked tightly. The sizes go through
  // the style sheet: fonts set on the column would not reach children it has polished.
  setStyleSheet(QString::fromUtf8(kStyle).arg(FCompacto ? 10 : 11));
  const int boxHeight = FCompacto ? 28 : 34;
  // Boxes are 28 pixels high when compact and 34 otherwise.
  for (QWidget* w : boxes_) w->setFixedHeight(boxHeight);
  cmbTipoSeguridad_->setFixedHeight(boxHeight);
  cmbIdioma_->setFixedHeight(boxHeight);
  // Compact gaps are 5, 5 and 15 pixels against 6, 14 and 24 normally, for caption-to-box,
  // box-to-caption and above the button.
  for (QSpacerItem* gap : captionGaps_) gap->changeSize(0, FCompacto ? 5 : 6, QSizePolicy::Minimum, QSizePolicy::Fixed);
  for (QSpacerItem* gap : boxGaps_) gap->changeSize(0, FCompacto ? 5 : 14, QSizePolicy::Minimum, QSizePolicy::Fixed);
  buttonGap_->changeSize(0, FCompacto ? 15 : 24, QSizePolicy::Minimum, QSizePolicy::Fixed);
  // The 15-pixel top margin is the same in both modes.
  imgError_->setContentsMargins(0, 15, 0, 0);
  tarjetaLayout_->setContentsMargins(FCompacto ? 24 : 36, FCompacto ? 18 : 30, FCompacto ? 24 : 36,
                                     FCompacto ? 14 : 22);
  // changeSize alone does not re-lay out, so the layout is invalidated for the new gaps to take
  // effect.
  tarjetaLayout_->invalidate();
  // The picture's font size depends on FCompacto, so it is redrawn.
  actualizarImagenError();
}

// The login password is not among the saved values; the proxy password is.
void LoginDialog::GrabarConfiguracion() {
  StoredAccessSettings::Values v;
  v.tipoDeSeguridad = TipoDeSeguridad();
  v.espacioDeTrabajo = EspacioDeTrabajo();
  v.usuario = Usuario();
  v.proxyTipo = FProxyTipo;
  v.proxyServidor = txtProxyServidor_->text();
  v.proxyPuerto = spnProxyPuerto_->value();
  v.proxyUsuario = txtProxyUsuario_->text();
  v.proxyClave = txtProxyClave_->text();
  v.idioma = Idioma();
  FEntorno.settings.write(v);
  // Recomputes the process-wide proxy from the saved settings, the previous values and the system
  // proxy read from the environment.
  FEntorno.proxy = FEntorno.settings.proxyFor(FEntorno.proxy, SystemProxy::fromEnvironment(FEntorno.environment));
}

// A non-empty text from faltante means the request is incomplete: it only shows the error picture,
// and nothing is saved or sent.
void LoginDialog::Aceptar() {
  const LoginRequest request = LoginRules::solicitud(TipoDeSeguridad(), EspacioDeTrabajo(), Usuario(), Clave(),
                                                     DominioNombre(), DominioUsuario(), Idioma());
  const QString missing = LoginRules::faltante(request);
  if (!missing.isEmpty()) {
    SetError(missing);
    return;
  }
  Ingresar();
}

// Saves first so the choices survive a failed login, and clears any earlier error before the
// exchange runs.
void LoginDialog::Ingresar() {
  GrabarConfiguracion();
  SetError(QString());
  iniciarSesion();
}

// The request is rebuilt from the boxes as they are now.
void LoginDialog::iniciarSesion() {
  const LoginRequest request = LoginRules::solicitud(TipoDeSeguridad(), EspacioDeTrabajo(), Usuario(), Clave(),
                                                     DominioNombre(), DominioUsuario(), Idioma());
  // Copied on every run, so a callback set after construction is still used.
  FExchange.CallBackPrincipal = FCAllBackPrincipal;
  // The exchange and what the main window starts from the callback run on this thread;
  // the main window may even hide or drop this dialog meanwhile.
  QPointer<LoginDialog> self(this);
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const LoginExchange::Result result = FExchange.run(request);
  // The cursor is restored before the check, so it comes back even when the dialog is gone.
  QApplication::restoreOverrideCursor();
  // A deleted dialog nulls the QPointer, so no member is touched after it is destroyed.
  if (!self) return;
  switch (result.outcome) {
    case LoginExchange::Outcome::Accepted:
      // There is no logout: the password is not needed again, so it is not kept.
      txtClave_->clear();
      break;
    // The message is not shown; it only switches the error picture on.
    case LoginExchange::Outcome::UserError: SetError(result.message); break;
    case LoginExchange::Outcome::Exception:
      // Errors the user cannot fix get a modal message box.
      QMessageBox::critical(this, QStringLiteral("Vendimar"), result.message);
      break;
  }
}

// Answers true when it consumed the key; every other key goes on to normal handling.
bool LoginDialog::manejarTecla(QKeyEvent* event, QObject* target) {
  const int key = event->key();
  // Escape is handled from any control, even with text being typed.
  if (key == Qt::Key_Escape) {
    Q_EMIT cancelado();
    if (isWindow()) close();
    return true;
  }
  if (key != Qt::Key_Return && key != Qt::Key_Enter) return false;
  // A focused button does what it says; anywhere else Enter logs in straight away.
  if (auto* button = qobject_cast<QAbstractButton*>(target)) {
    button->click();
    return true;
  }
  Ingresar();
  return true;
}

bool LoginDialog::eventFilter(QObject* watched, QEvent* event) {
  // Only key presses that manejarTecla consumes are stopped; everything else reaches the watched
  // widget.
  if (event->type() == QEvent::KeyPress && manejarTecla(static_cast<QKeyEvent*>(event), watched)) return true;
  return QWidget::eventFilter(watched, event);
}

void LoginDialog::keyPressEvent(QKeyEvent* event) {
  // Covers keys that reach the dialog itself, where no control filtered them first.
  if (!manejarTecla(event, nullptr)) QWidget::keyPressEvent(event);
}

void LoginDialog::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // Runs on every show, not only the first.
  enfocarPrimerVacio();
}

void LoginDialog::enfocarPrimerVacio() {
  // The first box still to be filled, so the user can start typing at once.
  const QList<QWidget*> order = {cmbTipoSeguridad_,  txtEspacio_, txtUsuario_,
                                 txtDominioUsuario_, txtClave_,   txtDominio_};
  for (QWidget* w : order) {
    // Hidden boxes are skipped, as user and password are for the system account, and so are
    // disabled ones; read-only domain boxes still count when empty. When every box is filled,
    // focus stays where it was.
    if (!w->isVisibleTo(this) || !w->isEnabled()) continue;
    const auto* edit = qobject_cast<QLineEdit*>(w);
    const auto* combo = qobject_cast<QComboBox*>(w);
    // A stored workspace and user with an empty password put the cursor in the password box.
    const bool empty = edit ? edit->text().isEmpty() : combo && combo->currentText().isEmpty();
    if (empty) {
      w->setFocus(Qt::OtherFocusReason);
      return;
    }
  }
}

}  // namespace vd::session
