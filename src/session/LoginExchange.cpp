/*
 * Runs one login attempt: finds the workspace in the table, points the session at its connection
 * record, prepares demo databases when the entry asks for them, then reads the user row from data
 * source 2 and fills the session. Every rejecting or throwing path puts the previous record back,
 * so only an accepted login changes it.
 */
#include "LoginExchange.h"

#include "DemoWorkspace.h"
#include "data/EDatabaseError.h"
#include "data/Md5.h"
#include "data/Process.h"
#include "data/TvdQuery.h"
#include "modules/WorkspaceProfile.h"

namespace vd::session {

namespace {
const QString kErrorDeUsuario = QStringLiteral("Error de usuario");
}  // namespace

LoginExchange::LoginExchange(vd::data::Process& process, WorkspaceTable table, QString demoSeedDir, QString demoDataDir)
    : process_(process),
      table_(std::move(table)),
      demoSeedDir_(std::move(demoSeedDir)),
      demoDataDir_(std::move(demoDataDir)) {}

LoginExchange::Result LoginExchange::run(const LoginRequest& request) {
  const auto entry = table_.find(request.workspace);
  // An unknown workspace gets the same answer as a wrong user or password.
  if (!entry) return {Outcome::UserError, kErrorDeUsuario};

  // The session record is what every data source lookup goes through; it is only
  // kept when the user is accepted, so a failed attempt leaves the session as it was.
  const QString previousRecord = process_.session.record;
  process_.session.record = entry->record;
  using vd::modules::WorkspaceProfile;
  const bool datosCrm = WorkspaceProfile::of(request.workspace).tiene(WorkspaceProfile::Rasgo::DatosCrmDelUsuario);
  try {
    // The demo kind picks the builder and its subfolder; the tunnel builder also gets the record
    // so it can point its data sources at the tunnel again on every login.
    if (entry->demo == QLatin1String("sqlite")) DemoWorkspace(demoSeedDir_).ensureSqlite(demoDataDir_);
    if (entry->demo == QLatin1String("sqlite-cliente"))
      DemoWorkspace(demoSeedDir_).ensureSqliteCliente(demoDataDir_ + QStringLiteral("/cliente"));
    if (entry->demo == QLatin1String("sqlite-tunel"))
      DemoWorkspace(demoSeedDir_).ensureSqliteTunnel(demoDataDir_ + QStringLiteral("/tunel"), entry->record);

    // A database the workspace cannot reach is said as such, not as a wrong password.
    vd::data::TvdQuery metadatos(process_);
    metadatos.SetParametrosConexion(entry->record);
    // The reply calls this an unknown connection type and quotes the text TipoConexion() returns.
    if (!metadatos.TieneBackend()) {
      process_.session.record = previousRecord;
      return {Outcome::Exception, QStringLiteral("El espacio de trabajo %1 tiene un tipo de conexión desconocido: '%2'")
                                      .arg(request.workspace.trimmed(), metadatos.TipoConexion())};
    }
    vd::data::TvdQuery query(process_);
    query.EstablecerConexion(2);
    if (!query.TieneBackend()) {
      process_.session.record = previousRecord;
      return {Outcome::Exception,
              QStringLiteral("El espacio de trabajo %1 no tiene un origen de datos 2 (usuarios) al que conectarse")
                  .arg(request.workspace.trimmed())};
    }
    query.SetTableName(QStringLiteral("usuario"));
    query.AddField(QStringLiteral("Id"));
    query.AddField(QStringLiteral("Nombre"));
    if (datosCrm) {
      query.AddField(QStringLiteral("Cargo"));
      query.AddField(QStringLiteral("Correo"));
      query.AddField(QStringLiteral("Id_empleado_pivotal"));
    }
    // The domain login matches only the upper-cased domain user; the password login matches the
    // upper-cased user and the MD5 hex of the trimmed password.
    if (request.securityType == 2) {
      query.AddFilter(QStringLiteral("Usuario"), request.domainUser.toUpper());
    } else {
      query.AddFilter(QStringLiteral("Usuario"), request.user.toUpper());
      query.AddFilter(QStringLiteral("Clave"), vd::data::md5Hex(request.password.trimmed()));
    }
    query.Open();
    // No matching row means the credentials failed; the reply does not say which part was wrong.
    if (query.Eof()) {
      process_.session.record = previousRecord;
      return {Outcome::UserError, kErrorDeUsuario};
    }
    auto& s = process_.session;
    s.userId = query.FieldByName(QStringLiteral("Id")).AsInteger();
    s.userName = query.FieldByName(QStringLiteral("Nombre")).AsString();
    s.workspace = request.workspace.trimmed().toUpper();
    s.language = request.language;
    // These columns are read only when they were added to the field list above, for a workspace
    // with the CRM trait.
    if (datosCrm) {
      s.position = query.FieldByName(QStringLiteral("Cargo")).AsString();
      s.crmEmployeeId = query.FieldByName(QStringLiteral("Id_empleado_pivotal")).AsInteger();
    }
  } catch (const vd::data::EClientError& e) {
    process_.session.record = previousRecord;
    return {Outcome::Exception, QStringLiteral("Excepcion: %1").arg(e.message())};
  } catch (const std::exception& e) {
    process_.session.record = previousRecord;
    return {Outcome::Exception, QStringLiteral("Excepcion: %1").arg(QString::fromUtf8(e.what()))};
  }
  // The callback is optional and runs outside the try, so a throw from it is not turned into an
  // Exception result.
  if (CallBackPrincipal) CallBackPrincipal(QStringLiteral("accion=CargarPermisos;"));
  return {Outcome::Accepted, QString()};
}

}  // namespace vd::session
