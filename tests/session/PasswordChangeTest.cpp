/*
 * Runs PasswordChange against a SQLite demo workspace. SetUp builds the database and a one-entry
 * workspace table; login signs a user in through LoginExchange; storedDigest reads a user's stored
 * digest and who last modified the row. The tests check that rejected changes keep the digest,
 * that an accepted change stores the MD5 hex of the new password for the session user only, and
 * that database errors reach the caller.
 */
#include "data/EDatabaseError.h"
#include "data/Md5.h"
#include "data/Process.h"
#include "data/TvdQuery.h"
#include "session/DemoWorkspace.h"
#include "session/LoginExchange.h"
#include "session/PasswordChange.h"

#include <gtest/gtest.h>
#include <QTemporaryDir>

using namespace vd::session;
using vd::data::Process;

namespace {

const QString kSeed = QStringLiteral(VD_SOURCE_DIR "/demo");

class PasswordChangeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    // Creates the demo database files in the temporary directory before the table points at them.
    DemoWorkspace(kSeed).ensureSqlite(dir_.path());
    table_ = WorkspaceTable::fromText(
        QStringLiteral("<Espacios_de_trabajo><Espacio><Nombres>DEMO</Nombres>%1</Espacio></Espacios_de_trabajo>")
            .arg(DemoWorkspace::sqliteRecord(dir_.filePath(QStringLiteral("metadatos.db")), QStringLiteral("mn_"))),
        dir_.path());
  }

  // Logs the user in as the dialog would; answers whether the password was accepted.
  bool login(Process& process, const QString& user, const QString& password) {
    LoginRequest r;
    r.workspace = QStringLiteral("DEMO");
    r.user = user;
    r.password = password;
    return LoginExchange(process, table_, kSeed, dir_.path()).run(r).outcome == LoginExchange::Outcome::Accepted;
  }

  // Reads through connection 2 of the process; modifiedBy is filled only when a pointer is passed.
  QString storedDigest(Process& process, int id, int* modifiedBy = nullptr) {
    vd::data::TvdQuery q(process);
    q.EstablecerConexion(2);
    q.SetSQL(QStringLiteral("select Clave, vd_Usuario_modificacion from mn_usuario where Id = %1").arg(id));
    q.Open();
    if (modifiedBy) *modifiedBy = q.FieldByName(QStringLiteral("vd_Usuario_modificacion")).AsInteger();
    return q.FieldByName(QStringLiteral("Clave")).AsString();
  }

  QTemporaryDir dir_;
  WorkspaceTable table_;
};

}  // namespace

// Rules shown by the cases: the repeat must match the new password with case, neither may be empty
// or have blanks at the ends, and the current password is compared exactly without trimming. Only
// WrongCurrent finishes the dialog; the others send focus back to the new password.
TEST_F(PasswordChangeTest, RejectedChangesLeaveTheDigestAlone) {
  using R = PasswordChange::Result;
  const struct {
    const char* name;
    const char *actual, *nueva, *repeticion;
    R result;
    bool focusNew, finished;
  } cases[] = {
      {"repetition differs only in case", "ventas", "Nueva1", "nueva1", R::Mismatch, true, false},
      {"both new boxes empty", "ventas", "", "", R::Blank, true, false},
      {"blanks at the ends", "ventas", " nueva ", " nueva ", R::EdgeBlanks, true, false},
      {"wrong current password", "Ventas", "nueva1", "nueva1", R::WrongCurrent, false, true},
      {"current password not trimmed", " ventas", "nueva1", "nueva1", R::WrongCurrent, false, true},
  };
  Process process;
  // ventas is the user with id 2, the row whose digest is watched.
  ASSERT_TRUE(login(process, QStringLiteral("ventas"), QStringLiteral("ventas")));
  const QString before = storedDigest(process, 2);
  for (const auto& c : cases) {
    const auto outcome = PasswordChange(process).Cambiar(QString::fromUtf8(c.actual), QString::fromUtf8(c.nueva),
                                                         QString::fromUtf8(c.repeticion));
    EXPECT_EQ(outcome.result, c.result) << c.name;
    EXPECT_EQ(outcome.focusNewPassword, c.focusNew) << c.name;
    EXPECT_EQ(outcome.finished, c.finished) << c.name;
    EXPECT_FALSE(outcome.message.isEmpty()) << c.name;
    EXPECT_EQ(storedDigest(process, 2), before) << c.name;
  }
  // With the wrong current password 'x' each time, these show the order of the checks: a mismatch
  // and a blank are reported before the wrong current password.
  EXPECT_EQ(PasswordChange(process).Cambiar(QStringLiteral("x"), QStringLiteral("a"), QStringLiteral("b")).message,
            QStringLiteral("La nueva clave no coincide en los 2 campos de ingreso"));
  EXPECT_EQ(PasswordChange(process).Cambiar(QStringLiteral("x"), QString(), QString()).message,
            QStringLiteral("La nueva clave no puede estar en blanco"));
  EXPECT_EQ(PasswordChange(process).Cambiar(QStringLiteral("x"), QStringLiteral("a"), QStringLiteral("a")).message,
            QStringLiteral("La clave actual es incorrecta"));
}

// 'Viña 2024' has a non-ASCII letter and an inner space, and its digest must still match md5Hex.
// The row records session user 2 as modifier and admin's row is untouched.
TEST_F(PasswordChangeTest, AfterAChangeOnlyTheNewPasswordLogsIn) {
  Process process;
  ASSERT_TRUE(login(process, QStringLiteral("ventas"), QStringLiteral("ventas")));
  const auto outcome = PasswordChange(process).Cambiar(QStringLiteral("ventas"), QStringLiteral("Viña 2024"),
                                                       QStringLiteral("Viña 2024"));
  EXPECT_EQ(outcome.result, PasswordChange::Result::Changed);
  EXPECT_EQ(outcome.message, QStringLiteral("Su clave ha sido cambiada exitosamente"));
  int modifiedBy = 0;
  EXPECT_EQ(storedDigest(process, 2, &modifiedBy), vd::data::md5Hex(QStringLiteral("Viña 2024")));
  EXPECT_EQ(modifiedBy, 2);
  EXPECT_EQ(storedDigest(process, 1), vd::data::md5Hex(QStringLiteral("admin"))) << "only the session user's row";

  // A fresh Process, so both logins go through the database rather than the changed session.
  Process next;
  EXPECT_FALSE(login(next, QStringLiteral("ventas"), QStringLiteral("ventas")));
  EXPECT_TRUE(login(next, QStringLiteral("ventas"), QStringLiteral("Viña 2024")));
}

// With no session user the change is refused as WrongCurrent, even though the new passwords agree.
TEST_F(PasswordChangeTest, WithoutASessionUserNothingChanges) {
  Process process;
  ASSERT_TRUE(login(process, QStringLiteral("admin"), QStringLiteral("admin")));
  process.session.userId = 0;
  EXPECT_EQ(PasswordChange(process).Cambiar(QString(), QStringLiteral("x"), QStringLiteral("x")).result,
            PasswordChange::Result::WrongCurrent);
}

// Pointing the session record at a database path that does not exist makes Cambiar throw
// EDatabaseError instead of returning an outcome.
TEST_F(PasswordChangeTest, DatabaseErrorsReachTheCaller) {
  Process process;
  ASSERT_TRUE(login(process, QStringLiteral("admin"), QStringLiteral("admin")));
  process.session.record =
      DemoWorkspace::sqliteRecord(dir_.filePath(QStringLiteral("falta/no.db")), QStringLiteral("mn_"));
  EXPECT_THROW(PasswordChange(process).Cambiar(QStringLiteral("admin"), QStringLiteral("x"), QStringLiteral("x")),
               vd::data::EDatabaseError);
}
