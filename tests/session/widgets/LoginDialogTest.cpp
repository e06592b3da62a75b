/*
 * Drives the login dialog through its widgets on the offscreen platform and checks what ends up in
 * the dialog, in the shared session in process_, in the settings file and in the secret store.
 * Each test gets a fresh temporary directory with an INI settings file, wrapped by
 * StoredAccessSettings over an in-memory secret store, plus a two-record workspace table. Messages
 * the dialog sends through its callback are collected in messages_, so an empty list means no
 * login was reported. Widgets are found by object name, so renaming one in the dialog breaks these
 * tests.
 */
#include "WidgetTestSupport.h"
#include "data/Process.h"
#include "session/MemorySecretStore.h"
#include "session/StoredAccessSettings.h"
#include "session/widgets/LoginDialog.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

using namespace vd::session;

namespace {

// Handed to every LoginExchange as its seed directory; the user ids the tests expect for admin,
// ventas and consulta depend on what it provides.
const QString kSeed = QStringLiteral(VD_SOURCE_DIR "/demo");

class LoginDialogTest : public ::testing::Test {
 protected:
  // widgetApp must run before any widget exists. A failed ASSERT here ends the test before the
  // settings object is built on an unusable directory.
  void SetUp() override {
    vd::test::widgetApp();
    ASSERT_TRUE(dir_.isValid());
    settingsFile_ = dir_.filePath(QStringLiteral("settings.ini"));
    settings_ = std::make_unique<StoredAccessSettings>(secrets_, settingsFile_);
  }

  // The demo workspace as DEMO, and ROTO whose database cannot be opened.
  WorkspaceTable table() const {
    // The first record lists three names that share one database, which is why ALDEBRA_CHILE_QA is
    // accepted later as a stored workspace. The table is rebuilt on each call, with dir_ passed as
    // the second argument.
    return WorkspaceTable::fromText(
        QStringLiteral(
            "<Espacios_de_trabajo><Espacio><Nombres>DEMO;DEMO_QA;ALDEBRA_CHILE_QA</Nombres><Demo>sqlite</Demo>"
            "<Parametros_conexion><Tipo_conexion>UNIDAC</Tipo_conexion><Tipo_base_datos>SQLITE</Tipo_base_datos>"
            "<Cadena_conexion>Provider Name=sqlite;Database=${DEMO_DIR}/metadatos.db</Cadena_conexion>"
            "<Prefijo_tablas>mn_</Prefijo_tablas></Parametros_conexion></Espacio>"
            "<Espacio><Nombres>ROTO</Nombres><Parametros_conexion><Tipo_conexion>UNIDAC</Tipo_conexion>"
            "<Tipo_base_datos>SQLITE</Tipo_base_datos>"
            "<Cadena_conexion>Provider Name=sqlite;Database=${DEMO_DIR}/falta/no.db</Cadena_conexion>"
            "</Parametros_conexion></Espacio></Espacios_de_trabajo>"),
        dir_.path());
  }

  // Everything the dialog writes lands in fixture members (process_, settings_, proxy_), where the
  // tests read it back. The directory account has surrounding spaces that the dialog is expected
  // to trim. The default empty environment keeps the host's proxy variables out. Compact mode is
  // off and the size is fixed so that layout and screenshots match across runs; compact mode has
  // its own test.
  std::unique_ptr<LoginDialog> makeDialog(QProcessEnvironment environment = QProcessEnvironment()) {
    LoginDialog::Entorno entorno{process_, *settings_, proxy_,
                                 DirectoryAccount(QStringLiteral(" consulta "), QStringLiteral("lan.example")),
                                 environment};
    auto dialog = std::make_unique<LoginDialog>(entorno, LoginExchange(process_, table(), kSeed, dir_.path()));
    dialog->SetCallBackPrincipal([this](const QString& m) { messages_ << m; });
    dialog->setCompacto(false);
    dialog->resize(1100, 860);
    return dialog;
  }

  // Focus assertions only hold for an active window. An ASSERT inside a void helper returns from
  // the helper only, so the calling test keeps running after this fails.
  void showActive(QWidget& w) {
    w.show();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
  }

  // On a missing name this records a failure that names the widget and returns null; EXPECT is
  // used so the rest of the test still runs.
  template <class T>
  static T* child(QWidget& dialog, const char* name) {
    T* w = dialog.findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(w, nullptr) << name;
    return w;
  }

  // Reads the raw file so a secret can be looked for anywhere in it, not just under one key.
  // Returns an empty string when nothing has been saved yet.
  QString storedText() const {
    QFile f(settingsFile_);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
  }

  // Keys live under the "Acceso" group. A new QSettings on each call reads whatever the dialog
  // last wrote to the file.
  QString stored(const QString& name) const {
    return QSettings(settingsFile_, QSettings::IniFormat).value(QStringLiteral("Acceso/") + name).toString();
  }

  QTemporaryDir dir_;
  QString settingsFile_;
  MemorySecretStore secrets_;
  // Declared after dir_, settingsFile_ and secrets_, which SetUp passes to it. Members are
  // destroyed in reverse order, so this one goes first.
  std::unique_ptr<StoredAccessSettings> settings_;
  // The session the dialog and the exchange write into; the tests read its user id, workspace and
  // language.
  vd::data::Process process_;
  // Filled by the dialog when a login attempt starts, whatever the outcome.
  ProxyValues proxy_;
  QStringList messages_;
};

}  // namespace

// No settings file exists yet, so every value is a default: security type 1, system proxy (type
// 2), Spanish, focus in the workspace box, the advanced options collapsed and no cancel button.
TEST_F(LoginDialogTest, FirstStartShowsTheDefaultsWithTheFocusInTheWorkspace) {
  auto dialog = makeDialog();
  showActive(*dialog);
  EXPECT_EQ(dialog->TipoDeSeguridad(), 1);
  EXPECT_EQ(child<QComboBox>(*dialog, "cmbTipoSeguridad")->currentText(), QStringLiteral("Vendimar"));
  EXPECT_EQ(dialog->ProxyTipo(), 2);
  EXPECT_TRUE(child<QRadioButton>(*dialog, "rbProxySistema")->isChecked());
  EXPECT_TRUE(dialog->EspacioDeTrabajo().isEmpty());
  EXPECT_TRUE(dialog->Usuario().isEmpty());
  EXPECT_EQ(dialog->Idioma(), QStringLiteral("Español"));
  EXPECT_EQ(process_.session.language, QStringLiteral("Español"));
  EXPECT_EQ(QApplication::focusWidget(), child<QLineEdit>(*dialog, "txtEspacioTrabajo"));
  EXPECT_FALSE(dialog->OpcionesAvanzadas());
  EXPECT_FALSE(child<QGroupBox>(*dialog, "grpProxy")->isVisible());
  EXPECT_EQ(child<QPushButton>(*dialog, "btnOpcionesAvanzadas")->text(), QStringLiteral("Mostrar Opciones Avanzadas"));
  EXPECT_FALSE(child<QPushButton>(*dialog, "btnCancelar")->isVisible());
  EXPECT_FALSE(child<QLabel>(*dialog, "imgError")->isVisible());
  EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Control de Acceso Vendimar"));
  EXPECT_TRUE(child<QLabel>(*dialog, "lblVersion")->text().startsWith(QLatin1String("Version: ")));
  EXPECT_EQ(child<QLineEdit>(*dialog, "txtClave")->echoMode(), QLineEdit::Password);
  vd::test::saveScreenshot(*dialog, QStringLiteral("login.png"));
}

// Only keystrokes are used. Lower-case "demo" shows as "DEMO", Tab runs from workspace to user to
// password, and Return submits. A successful login sends one message, clears the password and
// stores the workspace and user, but no key containing "Clave".
TEST_F(LoginDialogTest, KeyboardAloneLogsIn) {
  auto dialog = makeDialog();
  showActive(*dialog);
  QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("demo"));
  EXPECT_EQ(child<QLineEdit>(*dialog, "txtEspacioTrabajo")->text(), QStringLiteral("DEMO")) << "upper case as typed";
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("admin"));
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  EXPECT_EQ(QApplication::focusWidget(), child<QLineEdit>(*dialog, "txtClave"));
  QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("admin"));
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);

  EXPECT_EQ(messages_, QStringList{QStringLiteral("accion=CargarPermisos;")});
  EXPECT_EQ(process_.session.userId, 1);
  EXPECT_EQ(process_.session.workspace, QStringLiteral("DEMO"));
  EXPECT_TRUE(dialog->Error().isEmpty());
  EXPECT_TRUE(dialog->Clave().isEmpty()) << "the password is not kept after the login";
  EXPECT_EQ(stored(QStringLiteral("Espacio de trabajo")), QStringLiteral("DEMO"));
  EXPECT_EQ(stored(QStringLiteral("Usuario")), QStringLiteral("admin"));
  EXPECT_FALSE(storedText().contains(QLatin1String("Clave"))) << storedText().toStdString();
}

// "Ventas" differs from the right password only in case and is still refused, so the check is
// case-sensitive. The refusal shows up only as the error text and picture. The next good attempt
// gives user id 2, hides the picture and sends the message.
TEST_F(LoginDialogTest, WrongPasswordShowsTheErrorPictureUntilTheNextGoodAttempt) {
  auto dialog = makeDialog();
  showActive(*dialog);
  dialog->SetEspacioDeTrabajo(QStringLiteral("DEMO"));
  dialog->SetUsuario(QStringLiteral("ventas"));
  dialog->SetClave(QStringLiteral("Ventas"));
  // Created before the click so that any box the click opens is answered and its text recorded
  // rather than blocking the test.
  vd::test::MessageBoxAnswerer boxes;
  QTest::mouseClick(child<QPushButton>(*dialog, "btnAceptar"), Qt::LeftButton);
  EXPECT_EQ(dialog->Error(), QStringLiteral("Error de usuario"));
  EXPECT_TRUE(child<QLabel>(*dialog, "imgError")->isVisible());
  EXPECT_TRUE(messages_.isEmpty());
  EXPECT_TRUE(boxes.texts.isEmpty()) << "a refused login is not a message box";
  EXPECT_EQ(process_.session.userId, 0);
  vd::test::saveScreenshot(*dialog, QStringLiteral("login-error.png"));

  dialog->SetClave(QStringLiteral("ventas"));
  QTest::mouseClick(child<QPushButton>(*dialog, "btnAceptar"), Qt::LeftButton);
  EXPECT_EQ(process_.session.userId, 2);
  EXPECT_FALSE(child<QLabel>(*dialog, "imgError")->isVisible());
  EXPECT_EQ(messages_.size(), 1);
}

// The Aceptar button requires all three boxes to be filled and otherwise fails with "Usuario o
// Clave" without saving anything. Enter in the password box skips that check: it saves the
// settings and lets the exchange refuse with "Error de usuario". Example: the case with nothing
// typed still writes the file.
TEST_F(LoginDialogTest, AceptarChecksTheBoxesButEnterGoesStraightToTheExchange) {
  const struct {
    const char* name;
    const char *ws, *user, *clave;
    bool enter;
    const char* error;
    bool saved;
  } cases[] = {
      {"Aceptar without password", "DEMO", "admin", "", false, "Usuario o Clave", false},
      {"Aceptar without user", "DEMO", "", "admin", false, "Usuario o Clave", false},
      {"Aceptar without workspace", "", "admin", "admin", false, "Usuario o Clave", false},
      {"Enter without password", "DEMO", "admin", "", true, "Error de usuario", true},
      {"Enter with nothing typed", "", "", "", true, "Error de usuario", true},
  };
  for (const auto& c : cases) {
    // Clears the file left by the previous case, so that its existence reflects only this case's
    // attempt.
    QFile::remove(settingsFile_);
    auto dialog = makeDialog();
    showActive(*dialog);
    dialog->SetEspacioDeTrabajo(QString::fromUtf8(c.ws));
    dialog->SetUsuario(QString::fromUtf8(c.user));
    dialog->SetClave(QString::fromUtf8(c.clave));
    // Key_Enter is the keypad key, as opposed to the Return used elsewhere.
    if (c.enter)
      QTest::keyClick(child<QLineEdit>(*dialog, "txtClave"), Qt::Key_Enter);
    else
      QTest::mouseClick(child<QPushButton>(*dialog, "btnAceptar"), Qt::LeftButton);
    EXPECT_EQ(dialog->Error(), QString::fromUtf8(c.error)) << c.name;
    EXPECT_TRUE(child<QLabel>(*dialog, "imgError")->isVisible()) << c.name;
    EXPECT_EQ(QFile::exists(settingsFile_), c.saved)
        << c.name << ": the settings are saved only when the exchange starts";
    EXPECT_TRUE(messages_.isEmpty()) << c.name;
  }
}

// Down in the security combo moves from type 1 to type 2. The user and password rows are hidden,
// and the read-only domain boxes show the trimmed directory account. The workspace is typed in
// lower case, the login resolves to user id 3, and "2" is stored as the security type.
TEST_F(LoginDialogTest, SystemAccountReplacesUserAndPassword) {
  auto dialog = makeDialog();
  showActive(*dialog);
  auto* tipo = child<QComboBox>(*dialog, "cmbTipoSeguridad");
  tipo->setFocus();
  QTest::keyClick(tipo, Qt::Key_Down);
  EXPECT_EQ(dialog->TipoDeSeguridad(), 2);
  EXPECT_EQ(tipo->currentText(), QStringLiteral("Integrada con Windows"));
  EXPECT_FALSE(child<QLineEdit>(*dialog, "txtUsuario")->isVisible());
  EXPECT_FALSE(child<QLineEdit>(*dialog, "txtClave")->isVisible());
  EXPECT_FALSE(child<QLabel>(*dialog, "lblClave")->isVisible());
  EXPECT_TRUE(child<QLabel>(*dialog, "lblDominio")->isVisible());
  auto* domainUser = child<QLineEdit>(*dialog, "txtDominioUsuario");
  auto* domain = child<QLineEdit>(*dialog, "txtDominio");
  EXPECT_TRUE(domainUser->isVisible() && domainUser->isReadOnly());
  EXPECT_TRUE(domain->isVisible() && domain->isReadOnly());
  EXPECT_EQ(dialog->DominioUsuario(), QStringLiteral("consulta"));
  EXPECT_EQ(dialog->DominioNombre(), QStringLiteral("lan.example"));

  dialog->SetEspacioDeTrabajo(QStringLiteral("demo"));
  QTest::mouseClick(child<QPushButton>(*dialog, "btnAceptar"), Qt::LeftButton);
  EXPECT_EQ(process_.session.userId, 3) << dialog->Error().toStdString();
  EXPECT_EQ(stored(QStringLiteral("Tipo de Seguridad")), QStringLiteral("2"));
  vd::test::saveScreenshot(*dialog, QStringLiteral("login-domain.png"));

  // The next start comes back with the system account.
  auto again = makeDialog();
  EXPECT_EQ(again->TipoDeSeguridad(), 2);
  EXPECT_EQ(again->EspacioDeTrabajo(), QStringLiteral("DEMO"));
}

// Escape emits cancelado exactly once. A top-level dialog also hides itself, and no login message
// is sent.
TEST_F(LoginDialogTest, EscapeCancels) {
  auto dialog = makeDialog();
  showActive(*dialog);
  QSignalSpy cancelled(dialog.get(), &LoginDialog::cancelado);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
  EXPECT_EQ(cancelled.count(), 1);
  EXPECT_FALSE(dialog->isVisible()) << "a top-level login window closes";
  EXPECT_TRUE(messages_.isEmpty());
}

// The file is written before the dialog exists. The stored language Português is overridden to
// English for this workspace, both in the dialog and in the session, while the stored proxy type 1
// is kept. Focus skips the filled workspace and user boxes.
TEST_F(LoginDialogTest, StoredChoicesComeBackAndOneWorkspaceIsAlwaysInEnglish) {
  {
    // Leaving the block destroys raw, which flushes the values to the file before the dialog reads
    // it.
    QSettings raw(settingsFile_, QSettings::IniFormat);
    raw.setValue(QStringLiteral("Acceso/Espacio de trabajo"), QStringLiteral("ALDEBRA_CHILE_QA"));
    raw.setValue(QStringLiteral("Acceso/Usuario"), QStringLiteral("ventas"));
    raw.setValue(QStringLiteral("Acceso/Idioma"), QStringLiteral("Português"));
    raw.setValue(QStringLiteral("Acceso/Proxy Tipo"), QStringLiteral("1"));
  }
  auto dialog = makeDialog();
  showActive(*dialog);
  EXPECT_EQ(dialog->EspacioDeTrabajo(), QStringLiteral("ALDEBRA_CHILE_QA"));
  EXPECT_EQ(dialog->Usuario(), QStringLiteral("ventas"));
  EXPECT_EQ(dialog->Idioma(), QStringLiteral("English"));
  EXPECT_EQ(process_.session.language, QStringLiteral("English"));
  EXPECT_EQ(dialog->ProxyTipo(), 1);
  EXPECT_EQ(QApplication::focusWidget(), child<QLineEdit>(*dialog, "txtClave")) << "the first empty box";
}

TEST_F(LoginDialogTest, LanguageListTranslatesTheDialog) {
  auto dialog = makeDialog();
  // The lookup is installed before the dialog is shown. It answers per language and key, and an
  // empty answer leaves the caption as it is.
  dialog->setLookup([](const QString& language, const QString& key) -> QString {
    if (language != QLatin1String("English")) return QString();
    if (key == QLatin1String("FrmLogin.lblEspacioTrabajo")) return QStringLiteral("Workspace");
    if (key == QLatin1String("FrmLogin.MostrarOpcionesAvanzadas")) return QStringLiteral("Show advanced options");
    return QString();
  });
  showActive(*dialog);
  auto* idioma = child<QComboBox>(*dialog, "cmbIdioma");
  // Before the switch the Spanish caption is shown, including its "&" mnemonic.
  EXPECT_EQ(child<QLabel>(*dialog, "lblEspacioTrabajo")->text(), QStringLiteral("&Espacio de Trabajo"));
  idioma->setFocus();
  // English is the item just below Español, so one Down selects it and relabels the dialog at
  // once.
  QTest::keyClick(idioma, Qt::Key_Down);
  EXPECT_EQ(dialog->Idioma(), QStringLiteral("English"));
  EXPECT_EQ(process_.session.language, QStringLiteral("English"));
  EXPECT_EQ(child<QLabel>(*dialog, "lblEspacioTrabajo")->text(), QStringLiteral("Workspace"));
  EXPECT_EQ(child<QLabel>(*dialog, "lblUsuario")->text(), QStringLiteral("&Usuario")) << "no text keeps the caption";
  EXPECT_EQ(child<QPushButton>(*dialog, "btnOpcionesAvanzadas")->text(), QStringLiteral("Show advanced options"));
}

// The environment supplies a system proxy as an https_proxy URL. The host and port boxes stay
// disabled until the manual proxy is chosen.
TEST_F(LoginDialogTest, ProxyGroupBehindItsToggleSetsTheProxyValues) {
  QProcessEnvironment environment;
  environment.insert(QStringLiteral("https_proxy"), QStringLiteral("http://proxy.sistema:8080/"));
  auto dialog = makeDialog(environment);
  showActive(*dialog);
  auto* toggle = child<QPushButton>(*dialog, "btnOpcionesAvanzadas");
  QTest::mouseClick(toggle, Qt::LeftButton);
  EXPECT_TRUE(dialog->OpcionesAvanzadas());
  EXPECT_TRUE(child<QGroupBox>(*dialog, "grpProxy")->isVisible());
  EXPECT_EQ(toggle->text(), QStringLiteral("Ocultar Opciones Avanzadas"));
  auto* servidor = child<QLineEdit>(*dialog, "txtProxyServidor");
  EXPECT_FALSE(servidor->isEnabled()) << "host and port only for the explicit proxy";

  // The system's proxy.
  dialog->SetEspacioDeTrabajo(QStringLiteral("DEMO"));
  // Return in the empty user box goes straight to the exchange, which refuses the login. proxy_ is
  // filled anyway, with the host and port taken from the URL.
  QTest::keyClick(child<QLineEdit>(*dialog, "txtUsuario"), Qt::Key_Return);
  EXPECT_TRUE(proxy_.enUso);
  EXPECT_EQ(proxy_.servidor, QStringLiteral("proxy.sistema"));
  EXPECT_EQ(proxy_.puerto, 8080);

  // The explicit proxy: its password goes to the secret store, never to the settings file.
  QTest::mouseClick(child<QRadioButton>(*dialog, "rbProxyManual"), Qt::LeftButton);
  EXPECT_EQ(dialog->ProxyTipo(), 3);
  EXPECT_TRUE(servidor->isEnabled());
  servidor->setText(QStringLiteral(" proxy.local "));
  child<QSpinBox>(*dialog, "spnProxyPuerto")->setValue(3128);
  child<QLineEdit>(*dialog, "txtProxyUsuario")->setText(QStringLiteral("pu"));
  child<QLineEdit>(*dialog, "txtProxyClave")->setText(QStringLiteral("clave-del-proxy"));
  EXPECT_EQ(child<QLineEdit>(*dialog, "txtProxyClave")->echoMode(), QLineEdit::Password);
  vd::test::saveScreenshot(*dialog, QStringLiteral("login-proxy.png"));
  QTest::keyClick(child<QLineEdit>(*dialog, "txtProxyUsuario"), Qt::Key_Return);
  EXPECT_TRUE(proxy_.enUso);
  EXPECT_EQ(proxy_.servidor, QStringLiteral("proxy.local"));
  EXPECT_EQ(proxy_.puerto, 3128);
  EXPECT_EQ(proxy_.usuario, QStringLiteral("pu"));
  EXPECT_EQ(proxy_.clave, QStringLiteral("clave-del-proxy"));
  EXPECT_EQ(secrets_.read(StoredAccessSettings::kProxyClaveKey), QStringLiteral("clave-del-proxy"));
  EXPECT_FALSE(storedText().contains(QLatin1String("clave-del-proxy")));

  // A second click on the toggle collapses the group and restores the caption.
  QTest::mouseClick(toggle, Qt::LeftButton);
  EXPECT_FALSE(child<QGroupBox>(*dialog, "grpProxy")->isVisible());
  EXPECT_EQ(toggle->text(), QStringLiteral("Mostrar Opciones Avanzadas"));
}

// The ROTO database path does not exist, so the failure comes as a single message box whose text
// starts with "Excepcion: ". The dialog stays open with no error text and keeps the password so
// the user can retry.
TEST_F(LoginDialogTest, DatabaseErrorIsAMessageAndTheDialogStays) {
  auto dialog = makeDialog();
  showActive(*dialog);
  dialog->SetEspacioDeTrabajo(QStringLiteral("ROTO"));
  dialog->SetUsuario(QStringLiteral("admin"));
  dialog->SetClave(QStringLiteral("admin"));
  vd::test::MessageBoxAnswerer boxes;
  QTest::mouseClick(child<QPushButton>(*dialog, "btnAceptar"), Qt::LeftButton);
  ASSERT_EQ(boxes.texts.size(), 1);
  EXPECT_TRUE(boxes.texts[0].startsWith(QLatin1String("Excepcion: "))) << boxes.texts[0].toStdString();
  EXPECT_TRUE(dialog->isVisible());
  EXPECT_TRUE(dialog->Error().isEmpty());
  EXPECT_EQ(dialog->Clave(), QStringLiteral("admin")) << "the user may correct and try again";
  EXPECT_TRUE(messages_.isEmpty());
}

// With a parent the dialog is no longer top-level. At both widths the column stays 600 px wide and
// centred. Escape emits cancelado but leaves the dialog visible. Compact mode at 1024x700 gives 40
// px buttons and 10 pt labels.
TEST_F(LoginDialogTest, EmbeddedColumnStaysCentredAndCompactOnSmallScreens) {
  QWidget window;
  auto dialog = makeDialog();
  dialog->setParent(&window);
  for (int width : {900, 1400}) {
    window.resize(width, 900);
    dialog->setGeometry(window.rect());
    window.show();
    // Runs the pending layout so that geometry is measured after it has been applied.
    QApplication::processEvents();
    auto* column = child<QWidget>(*dialog, "pnlColumna");
    EXPECT_EQ(column->width(), 600);
    // The column's middle is mapped into dialog coordinates. At width 1400 a 600 px column
    // starting at x 400 gives 400 + 300 = 700, which is half the width.
    const int centre = column->mapTo(dialog.get(), QPoint(column->width() / 2, 0)).x();
    EXPECT_NEAR(centre, width / 2, 10) << width;
  }
  QSignalSpy cancelled(dialog.get(), &LoginDialog::cancelado);
  QTest::keyClick(child<QLineEdit>(*dialog, "txtEspacioTrabajo"), Qt::Key_Escape);
  EXPECT_EQ(cancelled.count(), 1);
  EXPECT_TRUE(dialog->isVisible()) << "an embedded dialog leaves closing to its owner";

  dialog->setCompacto(true);
  window.resize(1024, 700);
  dialog->setGeometry(window.rect());
  QApplication::processEvents();
  EXPECT_EQ(child<QPushButton>(*dialog, "btnAceptar")->height(), 40);
  EXPECT_EQ(child<QLabel>(*dialog, "lblUsuario")->font().pointSize(), 10);
  vd::test::saveScreenshot(window, QStringLiteral("login-compact.png"));
}
