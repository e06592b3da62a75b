/*
 * Answers, for a logged-in vdtool command, whether the session's rights allow it. The constructor
 * reads the permission rows once into a PermissionTable. Each negativa method checks rights in
 * turn and returns the first refusal's message, or an empty string when everything passes, so
 * callers test isEmpty. permisos exposes the same table as a callable for the viewers.
 * negativaSentencia adds a text scan, alcanzaClaves, and refuses a statement that might reach
 * password digests unless the user is the administrator.
 */
#include "CommandRights.h"

#include "viewers/FormRuntime.h"

#include "data/Process.h"

#include <QRegularExpression>

namespace vd::tool {

using vd::app::ObjectKind;

CommandRights::CommandRights(vd::data::Process& process) : process_(process) { permisos_.LeerPermisos(process_); }

QString CommandRights::negativaConjunto(int idConjunto, bool exportar) {
  // Viewing is checked first; export is asked only when exportar is set, and needs the view right
  // as well.
  if (!permisos_.PermisoOtorgado(ObjectKind::Dataset, idConjunto, kFuncionalidadVisualizar))
    return QStringLiteral("No tiene permiso para ver el conjunto de datos %1.").arg(idConjunto);
  if (exportar && !permisos_.PermisoOtorgado(ObjectKind::Dataset, idConjunto, kFuncionalidadExportar))
    return QStringLiteral("No tiene permiso para exportar el conjunto de datos %1.").arg(idConjunto);
  return QString();
}

QString CommandRights::negativaFormulario(int idFormulario, bool grabar) {
  if (!permisos_.PermisoOtorgado(ObjectKind::Form, idFormulario, vd::viewers::kFormularioVisualizar))
    return QStringLiteral("No tiene permiso para ver el formulario %1.").arg(idFormulario);
  if (grabar && !permisos_.PermisoOtorgado(ObjectKind::Form, idFormulario, vd::viewers::kFormularioGrabar))
    return QStringLiteral("No tiene permiso para grabar en el formulario %1.").arg(idFormulario);
  return QString();
}

vd::app::PermisoOtorgado CommandRights::permisos() {
  // The lambda captures this, so it must not be called after this CommandRights is destroyed.
  return [this](ObjectKind tipo, int id, int codigo) { return permisos_.PermisoOtorgado(tipo, id, codigo); };
}

QString CommandRights::negativaConsultaDirecta(const QString& accion) {
  // The administrator passes without any permission row; everyone else needs the main-window
  // functionality row.
  if (process_.session.userId == kIdAdministrador ||
      permisos_.PermisoOtorgado(ObjectKind::None, kIdObjetoVentanaPrincipal, kFuncionalidadConsultaDirecta))
    return QString();
  return QStringLiteral(
             "No tiene permiso para %1: es solo del administrador y de los grupos con la funcionalidad %2 "
             "(Consultas directas) de la ventana principal.")
      .arg(accion)
      .arg(kFuncionalidadConsultaDirecta);
}

QString CommandRights::negativaSentencia(const QString& sentencia, const QStringList& prefijosTablas) const {
  // The administrator is never refused; for anyone else, only a statement that alcanzaClaves flags
  // is refused.
  if (process_.session.userId == kIdAdministrador || !alcanzaClaves(sentencia, prefijosTablas)) return QString();
  return QStringLiteral(
      "Solo el administrador puede leer o cambiar las claves de los usuarios: la sentencia nombra la columna "
      "Clave, toma todas las columnas (*) de la tabla de usuarios o arma su texto al ejecutarse.");
}

bool CommandRights::alcanzaClaves(const QString& sentencia, const QStringList& prefijosTablas) {
  // Lowercasing makes every test case-insensitive. A plain substring test for "clave" also catches
  // longer words and literals, such as "claves".
  const QString texto = sentencia.toLower();
  if (texto.contains(QLatin1String("clave"))) return true;
  // Words of the statement: an identifier character never touches them on either side.
  const auto nombra = [&texto](const QString& palabra) {
    // The lookarounds reject a letter, digit, underscore or $ on either side. So "execute stmt"
    // matches "execute", but "execute_log" and "myexecute" do not.
    const QRegularExpression re(QStringLiteral("(?<![\\w$])%1(?![\\w$])").arg(QRegularExpression::escape(palabra)));
    return re.match(texto).hasMatch();
  };
  for (const char* dinamico : {"execute", "prepare", "load_file"})
    if (nombra(QLatin1String(dinamico))) return true;
  // Without a "*", no whole-row read is possible, so naming the user table alone passes.
  if (!texto.contains(QLatin1Char('*'))) return false;
  QStringList prefijos = prefijosTablas;
  // The empty prefix makes the bare name be tested too: with prefixes {"vd_"}, both "vd_usuario"
  // and "usuario" are checked, and "select * from vd_usuario" is flagged.
  prefijos << QString();
  for (const QString& prefijo : std::as_const(prefijos))
    if (nombra(prefijo.toLower() + QLatin1String("usuario"))) return true;
  return false;
}

}  // namespace vd::tool
