/*
 * Changes the logged-in user's password in the usuario table of data source 2. Cambiar first
 * checks the typed values without touching the database, then proves the current password by
 * comparing MD5 hex digests, and only then writes the new digest with who changed it and when.
 */
#include "PasswordChange.h"

#include "data/Md5.h"
#include "data/Process.h"
#include "data/TvdQuery.h"

#include <QDateTime>

namespace vd::session {

const QString PasswordChange::kNoCoincide = QStringLiteral("La nueva clave no coincide en los 2 campos de ingreso");
const QString PasswordChange::kEnBlanco = QStringLiteral("La nueva clave no puede estar en blanco");
const QString PasswordChange::kEspaciosEnExtremos =
    QStringLiteral("La nueva clave no puede comenzar ni terminar con espacios");
const QString PasswordChange::kClaveIncorrecta = QStringLiteral("La clave actual es incorrecta");
const QString PasswordChange::kCambiada = QStringLiteral("Su clave ha sido cambiada exitosamente");

PasswordChange::Outcome PasswordChange::Cambiar(const QString& claveActual, const QString& nuevaClave,
                                                const QString& repeticion) {
  // The order matters: an empty new password with a non-empty repetition reports Mismatch, while
  // both empty report Blank.
  if (nuevaClave != repeticion) return {Result::Mismatch, kNoCoincide, true, false};
  if (nuevaClave.isEmpty()) return {Result::Blank, kEnBlanco, true, false};
  // The login trims what is typed before taking its digest, so a password with blanks
  // at either end could never be typed again.
  if (nuevaClave.trimmed() != nuevaClave) return {Result::EdgeBlanks, kEspaciosEnExtremos, true, false};

  const int userId = process_.session.userId;
  vd::data::TvdQuery query(process_);
  query.EstablecerConexion(2);
  query.SetTableName(QStringLiteral("usuario"));
  query.AddField(QStringLiteral("Clave"));
  query.AddFilter(QStringLiteral("Id"), qint32(userId));
  query.Open();
  // A missing row for the session's user id counts the same as a wrong current password.
  const bool proven =
      !query.Eof() && query.FieldByName(QStringLiteral("Clave")).AsString() == vd::data::md5Hex(claveActual);
  query.Close();
  if (!proven) return {Result::WrongCurrent, kClaveIncorrecta, false, true};

  // The same query object is reused for the update after Close, with the table and the filter on
  // Id set again.
  query.SetTableName(QStringLiteral("usuario"));
  query.AddField(QStringLiteral("Clave"), vd::data::md5Hex(nuevaClave));
  query.AddField(QStringLiteral("vd_Usuario_modificacion"), qint32(userId));
  query.AddField(QStringLiteral("vd_Fecha_modificacion"), QDateTime::currentDateTime());
  query.AddFilter(QStringLiteral("Id"), qint32(userId));
  query.Update();
  return {Result::Changed, kCambiada, false, true};
}

}  // namespace vd::session
