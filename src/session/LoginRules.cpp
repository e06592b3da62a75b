/*
 * Holds the window-free rules of the login dialog: the offered languages, the starting language
 * per workspace, the check for empty boxes and the building of the LoginRequest that LoginExchange
 * receives.
 */
#include "LoginRules.h"

#include "modules/WorkspaceProfile.h"

namespace vd::session {

const QString LoginRules::kEspanol = QStringLiteral("Español");

QStringList LoginRules::idiomas() { return {kEspanol, QStringLiteral("English"), QStringLiteral("Português")}; }

QString LoginRules::idiomaNormalizado(const QString& idioma) {
  const QString trimmed = idioma.trimmed();
  return trimmed.isEmpty() ? kEspanol : trimmed;
}

QString LoginRules::idiomaInicial(const QString& espacioDeTrabajo, const QString& idiomaGuardado) {
  using vd::modules::WorkspaceProfile;
  // A workspace whose profile has the InicioEnIngles trait starts in English whatever was stored.
  if (WorkspaceProfile::of(espacioDeTrabajo.trimmed()).tiene(WorkspaceProfile::Rasgo::InicioEnIngles))
    return QStringLiteral("English");
  return idiomaNormalizado(idiomaGuardado);
}

QString LoginRules::faltante(const LoginRequest& r) {
  // Fields are tested trimmed, so boxes holding only spaces count as empty.
  if (r.securityType == 2)
    return r.workspace.trimmed().isEmpty() || r.domainUser.trimmed().isEmpty() ? QStringLiteral("Usuario") : QString();
  return r.workspace.trimmed().isEmpty() || r.user.trimmed().isEmpty() || r.password.trimmed().isEmpty()
             ? QStringLiteral("Usuario o Clave")
             : QString();
}

LoginRequest LoginRules::solicitud(int tipoDeSeguridad, const QString& espacioDeTrabajo, const QString& usuario,
                                   const QString& clave, const QString& dominioNombre, const QString& dominioUsuario,
                                   const QString& idioma) {
  LoginRequest r;
  r.securityType = tipoDeSeguridad;
  r.workspace = espacioDeTrabajo.trimmed();
  r.user = usuario.trimmed();
  r.password = clave.trimmed();
  r.domain = dominioNombre.trimmed();
  // The domain user is kept as typed; faltante trims it only for the emptiness test and
  // LoginExchange upper-cases it.
  r.domainUser = dominioUsuario;
  r.language = idiomaNormalizado(idioma);
  return r;
}

}  // namespace vd::session
