#pragma once

#include "LoginExchange.h"

#include <QString>
#include <QStringList>

namespace vd::session {

// The rules of the login dialog that need no window.
class LoginRules {
 public:
  static const QString kEspanol;  // "Español", the language when none is chosen

  // The languages the dialog offers.
  static QStringList idiomas();
  // Trimmed; "Español" when empty.
  static QString idiomaNormalizado(const QString& idioma);
  // The stored language, except for the workspace that is always shown in English.
  static QString idiomaInicial(const QString& espacioDeTrabajo, const QString& idiomaGuardado);

  // What "Aceptar" finds missing: "" when the request may go, else the error text
  // ("Usuario o Clave" for the password login, "Usuario" for the system account).
  static QString faltante(const LoginRequest& request);

  // The request from the dialog's boxes: workspace, user, password and domain trimmed.
  static LoginRequest solicitud(int tipoDeSeguridad, const QString& espacioDeTrabajo, const QString& usuario,
                                const QString& clave, const QString& dominioNombre, const QString& dominioUsuario,
                                const QString& idioma);
};

}  // namespace vd::session
