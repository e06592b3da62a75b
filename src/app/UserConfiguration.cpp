#include "app/UserConfiguration.h"

#include "app/IniText.h"
#include "data/EDatabaseError.h"
#include "data/Process.h"
#include "data/TvdQuery.h"

namespace vd::app {

namespace {
const QString kAccesoRapido = QStringLiteral("Acceso Rapido");
const QString kApariencia = QStringLiteral("Apariencia");
const QString kVendimar = QStringLiteral("Vendimar");
const QString kTabla = QStringLiteral("configuracion_usuario");

void filtrarClave(vd::data::TvdQuery& query, int idUsuario, int tipoObjeto, int idObjeto, const QString& componente) {
  query.AddFilter(QStringLiteral("Id_empleado"), qint32(idUsuario));
  query.AddFilter(QStringLiteral("Tipo_objeto"), qint32(tipoObjeto));
  query.AddFilter(QStringLiteral("Id_objeto"), qint32(idObjeto));
  query.AddFilter(QStringLiteral("Componente"), componente);
}
}  // namespace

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
  ventana.ancho = int(ini.readInteger(kAccesoRapido, QStringLiteral("Ancho"), 200));
  preferencias.fontName = ini.read(kVendimar, QStringLiteral("NombreLetra"), QStringLiteral("Arial"));
  preferencias.fontSize = int(ini.readInteger(kVendimar, QStringLiteral("TamanoLetra"), 10));
  preferencias.fieldSpacing = ini.readBool(kVendimar, QStringLiteral("SeparacionCampos"), true);
}

bool UserConfiguration::LeerConfiguracionUsuario(Ventana& ventana, vd::session::SessionPreferences& preferencias) {
  FError.clear();
  try {
    vd::data::TvdQuery query(FProcess);
    query.EstablecerConexion(origenDato());
    query.SetTableName(kTabla);
    query.AddField(QStringLiteral("Datos"));
    filtrarClave(query, FProcess.session.userId, 0, 0, QString());
    query.Open();
    if (query.Eof()) return false;
    const vd::data::TField& datos = query.FieldByName(QStringLiteral("Datos"));
    // The cache declares Datos a blob; its bytes are the UTF-8 text that was written.
    const QString texto =
        datos.DataType() == vd::data::TFieldType::ftBlob ? QString::fromUtf8(datos.AsBytes()) : datos.AsString();
    Ventana v = ventana;
    vd::session::SessionPreferences p = preferencias;
    leerRegistro(texto, v, p);
    ventana = v;
    preferencias = p;
    return true;
  } catch (const std::exception& e) {
    const auto* db = dynamic_cast<const vd::data::EDatabaseError*>(&e);
    FError = db ? db->message() : QString::fromUtf8(e.what());
    return false;
  }
}

void UserConfiguration::GrabarConfiguracionUsuario(int idUsuario, int tipoObjeto, int idObjeto,
                                                   const QString& componente, const Ventana& ventana,
                                                   const vd::session::SessionPreferences& preferencias) {
  const QString texto = textoRegistro(ventana, preferencias);
  vd::data::TvdQuery query(FProcess);
  query.EstablecerConexion(origenDato());
  query.SetTableName(kTabla);
  query.AddField(QStringLiteral("count(*) as Total"));
  filtrarClave(query, idUsuario, tipoObjeto, idObjeto, componente);
  query.Open();
  if (query.FieldByName(QStringLiteral("Total")).AsInteger() == 0) {
    query.Close();
    query.SetTableName(kTabla);
    query.AddField(QStringLiteral("Id_empleado"), qint32(idUsuario));
    query.AddField(QStringLiteral("Tipo_objeto"), qint32(tipoObjeto));
    query.AddField(QStringLiteral("Id_objeto"), qint32(idObjeto));
    query.AddField(QStringLiteral("Componente"), componente);
    query.Insert();
  }
  query.Close();
  query.SetTableName(kTabla);
  query.AddField(QStringLiteral("Datos"), texto);
  filtrarClave(query, idUsuario, tipoObjeto, idObjeto, componente);
  query.Update();
}

}  // namespace vd::app
