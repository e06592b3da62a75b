/*
 * Tests the password change, preferences and about dialogs and the keychain secret store. For the
 * password tests, the fixture first logs ventas into a SQLite demo workspace placed in a fresh
 * temporary directory, so process_ holds a session. Afterwards it reads the stored digest straight
 * from mn_usuario to see whether a change reached the database. Widgets are found by object name,
 * and message boxes are answered through MessageBoxAnswerer.
 */
#include "WidgetTestSupport.h"
#include "data/Md5.h"
#include "data/Process.h"
#include "data/ProgramVersion.h"
#include "data/TvdQuery.h"
#include "session/DemoWorkspace.h"
#include "session/LoginExchange.h"
#include "session/widgets/AboutDialog.h"
#include "session/widgets/KeychainSecretStore.h"
#include "session/widgets/PasswordChangeDialog.h"
#include "session/widgets/PreferencesDialog.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QFontDatabase>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>

using namespace vd::session;

namespace {

const QString kSeed = QStringLiteral(VD_SOURCE_DIR "/demo");

class PasswordChangeDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    vd::test::widgetApp();
    ASSERT_TRUE(dir_.isValid());
    // The record's connection part points at a database inside dir_, which is new for every test,
    // so a password changed in one test does not carry into the next.
    const auto table = WorkspaceTable::fromText(
        QStringLiteral("<Espacios_de_trabajo><Espacio><Nombres>DEMO</Nombres><Demo>sqlite</Demo>%1</Espacio></"
                       "Espacios_de_trabajo>")
            .arg(DemoWorkspace::sqliteRecord(dir_.filePath(QStringLiteral("metadatos.db")), QStringLiteral("mn_"))),
        dir_.path());
    LoginRequest r;
    r.workspace = QStringLiteral("DEMO");
    r.user = QStringLiteral("ventas");
    r.password = QStringLiteral("ventas");
    // The dialogs below depend on this session; if the login is not accepted, the test stops here.
    ASSERT_EQ(LoginExchange(process_, table, kSeed, dir_.path()).run(r).outcome, LoginExchange::Outcome::Accepted);
  }

  // Reads user 2 (ventas) through the session's connection, so the tests see what the dialog
  // actually stored.
  QString storedDigest() {
    vd::data::TvdQuery q(process_);
    q.EstablecerConexion(2);
    q.SetSQL(QStringLiteral("select Clave from mn_usuario where Id = 2"));
    q.Open();
    return q.FieldByName(QStringLiteral("Clave")).AsString();
  }

  // Clearing first makes the typed text replace what was there. The ASSERT returns only from this
  // helper.
  void type(PasswordChangeDialog& d, const char* name, const QString& text) {
    auto* edit = d.findChild<QLineEdit*>(QString::fromLatin1(name));
    ASSERT_NE(edit, nullptr) << name;
    edit->clear();
    QTest::keyClicks(edit, text);
  }

  QTemporaryDir dir_;
  vd::data::Process process_;
};

}  // namespace

// A successful change stores the MD5 hex of the new password, shows one success box, accepts and
// hides the dialog.
TEST_F(PasswordChangeDialogTest, RightCurrentPasswordChangesIt) {
  PasswordChangeDialog dialog(process_);
  dialog.show();
  EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Cambio de clave"));
  type(dialog, "txtClaveActual", QStringLiteral("ventas"));
  type(dialog, "txtNuevaClave", QStringLiteral("cosecha24"));
  type(dialog, "txtRepetirClave", QStringLiteral("cosecha24"));
  EXPECT_EQ(dialog.ClaveActual(), QStringLiteral("ventas"));
  EXPECT_EQ(dialog.NuevaClave(), QStringLiteral("cosecha24"));
  vd::test::saveScreenshot(dialog, QStringLiteral("password.png"));
  vd::test::MessageBoxAnswerer boxes;
  QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("btnAceptar")), Qt::LeftButton);
  EXPECT_EQ(boxes.texts, QStringList{QStringLiteral("Su clave ha sido cambiada exitosamente")});
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(storedDigest(), vd::data::md5Hex(QStringLiteral("cosecha24")));
}

// The new and repeated passwords are compared case-sensitively, and a blank one is refused; in
// both cases the dialog stays open with focus back in the new-password box. A wrong current
// password closes the dialog as rejected. The digest is unchanged in every case.
TEST_F(PasswordChangeDialogTest, RefusalsSayWhyAndKeepTheStoredPassword) {
  const struct {
    const char* name;
    const char *actual, *nueva, *repetir;
    const char* message;
    bool staysOpen;
  } cases[] = {
      {"different in case", "ventas", "Cosecha", "cosecha", "La nueva clave no coincide en los 2 campos de ingreso",
       true},
      {"empty", "ventas", "", "", "La nueva clave no puede estar en blanco", true},
      {"wrong current", "VENTAS", "cosecha", "cosecha", "La clave actual es incorrecta", false},
  };
  // Read once: no case is expected to change it, so it is the baseline for all of them.
  const QString before = storedDigest();
  for (const auto& c : cases) {
    PasswordChangeDialog dialog(process_);
    dialog.show();
    type(dialog, "txtClaveActual", QString::fromUtf8(c.actual));
    type(dialog, "txtNuevaClave", QString::fromUtf8(c.nueva));
    type(dialog, "txtRepetirClave", QString::fromUtf8(c.repetir));
    vd::test::MessageBoxAnswerer boxes;
    // Called directly instead of by click, so each case exercises the same entry point.
    dialog.Aceptar();
    EXPECT_EQ(boxes.texts, QStringList{QString::fromUtf8(c.message)}) << c.name;
    EXPECT_EQ(dialog.isVisible(), c.staysOpen) << c.name;
    if (c.staysOpen) {
      EXPECT_EQ(dialog.focusWidget(), dialog.findChild<QLineEdit*>(QStringLiteral("txtNuevaClave"))) << c.name;
    } else {
      EXPECT_EQ(dialog.result(), QDialog::Rejected) << c.name << ": a refused change is not reported as done";
    }
    EXPECT_EQ(storedDigest(), before) << c.name;
  }
}

// Return and keypad Enter both move to the next box, and from the repeat box focus goes to the
// button. SetNuevaClave fills both new-password boxes. Escape rejects the dialog.
TEST_F(PasswordChangeDialogTest, EnterMovesOnAndEscapeCancels) {
  PasswordChangeDialog dialog(process_);
  dialog.show();
  dialog.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
  EXPECT_EQ(QApplication::focusWidget(), dialog.findChild<QLineEdit*>(QStringLiteral("txtClaveActual")));
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  EXPECT_EQ(QApplication::focusWidget(), dialog.findChild<QLineEdit*>(QStringLiteral("txtNuevaClave")));
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Enter);
  EXPECT_EQ(QApplication::focusWidget(), dialog.findChild<QLineEdit*>(QStringLiteral("txtRepetirClave")));
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  EXPECT_EQ(QApplication::focusWidget(), dialog.findChild<QPushButton*>(QStringLiteral("btnAceptar")));
  dialog.SetNuevaClave(QStringLiteral("x"));
  EXPECT_EQ(dialog.findChild<QLineEdit*>(QStringLiteral("txtRepetirClave"))->text(), QStringLiteral("x"));
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(dialog.result(), QDialog::Rejected);
}

// A font that is not installed is reported back exactly as given. The language combo stays hidden,
// and the NombreLetra and TamanoLetra properties mirror the values. Cancel rejects the dialog.
TEST(PreferencesDialog, OkGivesBackWhatIsShownAndCancelIsRejected) {
  vd::test::widgetApp();
  const struct {
    const char* name;
    vd::session::SessionPreferences set;
  } cases[] = {
      {"a font that is not installed", {QStringLiteral("Arial"), 10, true, QStringLiteral("English")}},
      {"an installed font", {QFontDatabase::families().value(0), 14, false, QStringLiteral("Español")}},
  };
  for (const auto& c : cases) {
    PreferencesDialog dialog;
    dialog.setPreferences(c.set);
    dialog.show();
    EXPECT_FALSE(dialog.findChild<QComboBox*>(QStringLiteral("cmbIdioma"))->isVisible()) << c.name;
    const auto shown = dialog.preferences();
    EXPECT_EQ(shown.fontName, c.set.fontName) << c.name;
    EXPECT_EQ(shown.fontSize, c.set.fontSize) << c.name;
    EXPECT_EQ(shown.fieldSpacing, c.set.fieldSpacing) << c.name;
    EXPECT_EQ(shown.language, c.set.language) << c.name;
    EXPECT_EQ(dialog.property("NombreLetra").toString(), c.set.fontName) << c.name;
    EXPECT_EQ(dialog.property("TamanoLetra").toInt(), c.set.fontSize) << c.name;
    QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("btnCancelar")), Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Rejected) << c.name;
  }
}

// The font combo lists the installed families; DejaVu Sans is preferred when present, otherwise
// the first family. selectAll makes the typed "12" replace the 10, and one click flips the
// unchecked box. The language is returned as it was set.
TEST(PreferencesDialog, ChoicesComeBackOnAceptar) {
  vd::test::widgetApp();
  PreferencesDialog dialog;
  dialog.setPreferences({QStringLiteral("Arial"), 10, false, QStringLiteral("Español")});
  dialog.show();
  auto* fuente = dialog.findChild<QComboBox*>(QStringLiteral("cmbFuente"));
  EXPECT_TRUE(fuente->findText(QFontDatabase::families().value(0)) >= 0) << "the installed fonts are offered";
  const QString installed = QFontDatabase::families().contains(QStringLiteral("DejaVu Sans"))
                                ? QStringLiteral("DejaVu Sans")
                                : QFontDatabase::families().value(0);
  fuente->setCurrentText(installed);
  auto* tamano = dialog.findChild<QSpinBox*>(QStringLiteral("spnTamano"));
  tamano->selectAll();
  QTest::keyClicks(tamano, QStringLiteral("12"));
  QTest::mouseClick(dialog.findChild<QCheckBox*>(QStringLiteral("chkSeparacionCampos")), Qt::LeftButton);
  vd::test::saveScreenshot(dialog, QStringLiteral("preferences.png"));
  QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("btnAceptar")), Qt::LeftButton);
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(dialog.NombreLetra(), installed);
  EXPECT_EQ(dialog.TamanoLetra(), 12);
  EXPECT_TRUE(dialog.SeparacionCampos());
  EXPECT_EQ(dialog.Idioma(), QStringLiteral("Español"));
}

// The version label is "Version: " followed by programVersion(), and Escape closes the dialog.
TEST(AboutDialog, ShowsNameAndVersion) {
  vd::test::widgetApp();
  AboutDialog dialog;
  dialog.show();
  EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Acerca de Vendimar"));
  EXPECT_EQ(dialog.findChild<QLabel*>(QStringLiteral("lblNombre"))->text(), QStringLiteral("Vendimar"));
  EXPECT_EQ(dialog.findChild<QLabel*>(QStringLiteral("lblVersion"))->text(),
            QStringLiteral("Version: ") + vd::data::programVersion());
  vd::test::saveScreenshot(dialog, QStringLiteral("about.png"));
  QTest::keyClick(&dialog, Qt::Key_Escape);
  EXPECT_FALSE(dialog.isVisible());
}

// A key stamped with the current milliseconds avoids leftovers from earlier runs. If the write
// fails, no keyring is available and the read must give nullopt. Writing an empty value succeeds
// and reads back as an empty string rather than as nullopt.
TEST(KeychainSecretStore, AnswersOrSaysItCannot) {
  vd::test::widgetApp();
  KeychainSecretStore keyring(QStringLiteral("Vendimar-test"));
  const QString key = QStringLiteral("prueba-%1").arg(QDateTime::currentMSecsSinceEpoch());
  if (!keyring.write(key, QStringLiteral("secreto"))) {
    EXPECT_EQ(keyring.read(key), std::nullopt) << "no keyring here: nothing to read either";
    return;
  }
  EXPECT_EQ(keyring.read(key), QStringLiteral("secreto"));
  EXPECT_TRUE(keyring.write(key, QString()));
  EXPECT_EQ(keyring.read(key), QString());
}
