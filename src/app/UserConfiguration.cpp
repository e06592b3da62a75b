/*
 * Loads and saves the main window's record of user configuration. textoRegistro and leerRegistro
 * turn the window values and session preferences into ini text and back, and UserConfigurationRow
 * carries that text to and from configuracion_usuario. Reading always uses the session user's key
 * with object type 0, object 0 and an empty component, while saving takes its key from the caller.
 * The data source is chosen again at each call from the current local-model flag.
 */
#include "app/UserConfiguration.h"

#include "app/IniText.h"
#include "app/UserConfigurationRow.h"
#include "data/EDatabaseError.h"
#include "data/Process.h"

namespace vd::app {

namespace {
const QString kAccesoRapido = QStringLiteral("Acceso Rapido");
const QString kApariencia = QStringLiteral("Apariencia");
const QString kVendimar = QStringLiteral("Vendimar");
}  // namespace

// The flag is read on every call, so a read or write made after IniciarSesionCliente sets
// modeloLocal goes to source 1.
int UserConfiguration::origenDato() const { return FProcess.modeloLocal ? 1 : 2; }

QString UserConfiguration::textoRegistro(const Ventana& ventana, const vd::session::SessionPreferences& preferencias) {
  IniText ini;
  ini.writeBool(kAccesoRapido, QStringLiteral("Ocultar Automaticamente"), ventana.ocultarAutomaticamente);
  ini.writeInteger(kAccesoRapido, QStringLiteral("Ancho"), ventana.ancho);
  ini.write(kApariencia, QStringLiteral("Nombre"), ventana.apariencia);
  ini.write(kVendimar, QStringLiteral("NombreLetra"), preferencias.fontName);
  ini.writeInteger(kVendimar, QStringLiteral("TamanoLetra"), preferencias.fontSize);
  ini.writeBool(kVendimar, QStringLiteral("SeparacionCampos"), preferencias.fieldSpacing);
  return ini.text();
}

void UserConfiguration::leerRegistro(const QString& texto, Ventana& ventana,
                                     vd::session::SessionPreferences& preferencias) {
  const IniText ini = IniText::parse(texto);
  ventana.ocultarAutomaticamente = ini.readBool(kAccesoRapido, QStringLiteral("Ocultar Automaticamente"), false);
  // A record without Ancho yields 200 here, not the struct's default of 337.
  ventana.ancho = int(ini.readInteger(kAccesoRapido, QStringLiteral("Ancho"), 200));
  preferencias.fontName = ini.read(kVendimar, QStringLiteral("NombreLetra"), QStringLiteral("Arial"));
  preferencias.fontSize = int(ini.readInteger(kVendimar, QStringLiteral("TamanoLetra"), 10));
  preferencias.fieldSpacing = ini.readBool(kVendimar, QStringLiteral("SeparacionCampos"), true);
}

bool UserConfiguration::LeerConfiguracionUsuario(Ventana& ventana, vd::session::SessionPreferences& preferencias) {
  FError.clear();
  try {
    const std::optional<QString> texto =
        UserConfigurationRow(FProcess, origenDato(), {FProcess.session.userId, 0, 0, QString()}).leer();
    if (!texto) return false;
    // Reading into copies and assigning them only after leerRegistro returns means the caller's
    // values change as a whole or not at all.
    Ventana v = ventana;
    vd::session::SessionPreferences p = preferencias;
    leerRegistro(*texto, v, p);
    ventana = v;
    preferencias = p;
    return true;
  } catch (const std::exception& e) {
    // An EDatabaseError keeps its own message(). Any other exception leaves its what() text,
    // decoded as UTF-8.
    const auto* db = dynamic_cast<const vd::data::EDatabaseError*>(&e);
    FError = db ? db->message() : QString::fromUtf8(e.what());
    return false;
  }
}

void UserConfiguration::GrabarConfiguracionUsuario(int idUsuario, int tipoObjeto, int idObjeto,
                                                   const QString& componente, const Ventana& ventana,
                                                   const vd::session::SessionPreferences& preferencias) {
  // The key comes from the caller, so the record saved is the one LeerConfiguracionUsuario reads
  // back only when the caller passes type 0, object 0 and an empty component.
  UserConfigurationRow(FProcess, origenDato(), {idUsuario, tipoObjeto, idObjeto, componente})
      .grabar(textoRegistro(ventana, preferencias));
}

}  // namespace vd::app
