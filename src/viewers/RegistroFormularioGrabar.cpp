// Saving the record of a form: the mandatory check, insert and update with the platform's
// audit columns, or with the CRM's own conventions on its data source.
#include "RegistroFormulario.h"

#include "data/EDatabaseError.h"
#include "data/Process.h"
#include "data/SqlDialect.h"
#include "data/TvdQuery.h"
#include "modules/WorkspaceProfile.h"

#include <QDateTime>

namespace vd::viewers {

using vd::data::TFieldType;

namespace {

// Compared with FConexionRegistros. Only records on this connection can follow the CRM
// conventions, and then only when the workspace profile also asks for them.
constexpr int kOrigenCrm = 3;

// Columns a form never writes from its record (its key neither).
bool columnaReservada(const QString& name) {
  // Keys and the audit columns of both conventions. AsignarCampos skips them, so an insert or
  // update sets them itself or leaves them alone. The match ignores case.
  static const char* const reservadas[] = {"Id",
                                           "RecId",
                                           "vd_Estado",
                                           "vd_Usuario_creacion",
                                           "vd_Fecha_creacion",
                                           "vd_Usuario_modificacion",
                                           "vd_Fecha_modificacion",
                                           "Rn_Create_User",
                                           "Rn_Create_Date",
                                           "Rn_Edit_User",
                                           "Rn_Edit_Date"};
  for (const char* r : reservadas)
    if (name.compare(QLatin1String(r), Qt::CaseInsensitive) == 0) return true;
  return false;
}

// Whether a mandatory field counts as unfilled. A number equal to zero counts as missing, so 0 in
// a mandatory integer field blocks the save. A boolean is never missing. A date is missing when
// null, invalid or the dialect's zero date. Any type not listed always counts as missing.
bool vacio(const vd::data::TField& f) {
  switch (f.DataType()) {
    case TFieldType::ftString:
    case TFieldType::ftMemo: return f.AsString().isEmpty();
    case TFieldType::ftSmallint:
    case TFieldType::ftInteger:
    case TFieldType::ftWord: return f.AsInteger() == 0;
    case TFieldType::ftFloat: return f.AsFloat() == 0;
    case TFieldType::ftDate:
    case TFieldType::ftTime:
    case TFieldType::ftDateTime: {
      const QDateTime value = f.AsDateTime();
      return f.IsNull() || !value.isValid() || vd::data::dialect::isZeroDateTime(value);
    }
    case TFieldType::ftBoolean: return false;
    case TFieldType::ftBlob: return f.AsBytes().isEmpty();
    default: return true;
  }
}

}  // namespace

QStringList RegistroFormulario::camposFaltantes() const {
  QStringList faltan;
  for (const QString& nombre : CamposObligatorios) {
    const vd::data::TField* f = FRegistro.FindField(nombre);
    // A mandatory name the record has no field for is reported as missing too, in its place in the
    // list.
    if (!f || vacio(*f)) faltan << nombre;
  }
  return faltan;
}

QString RegistroFormulario::mensajeCamposFaltantes() const {
  return QStringLiteral("Falta ingresar valor a los campos obligatorios: %1")
      .arg(camposFaltantes().join(QStringLiteral(", ")));
}

RegistroFormulario::Grabacion RegistroFormulario::GrabarRegistro() {
  // Pending edits are posted first so the script, the mandatory check and AsignarCampos all read
  // the values the user typed.
  if (FRegistro.Active() && FRegistro.GetState() != vd::data::TMemDataSet::State::Browse) FRegistro.Post();
  // The record stays open for editing whatever the outcome.
  struct SigueEditando {
    vd::data::TMemDataSet& registro;
    ~SigueEditando() {
      if (registro.Active() && !registro.IsEmpty()) registro.Edit();
    }
  } sigue{FRegistro};
  // The script runs before the check, so it can fill mandatory fields or ask to cancel before
  // anything is tested.
  if (EjecutarEvento) EjecutarEvento(QStringLiteral("AntesDeGrabarFormulario"));
  // Missing fields win over a cancel request: when both apply, the answer is FaltanCampos.
  if (!camposFaltantes().isEmpty()) return Grabacion::FaltanCampos;
  if (GrabacionCancelada && GrabacionCancelada()) return Grabacion::Cancelado;
  // A nonzero IdRegistro means the record already exists in its table; zero means it is new.
  if (FIdRegistro != 0)
    ModificarRegistro();
  else
    AgregarRegistro();
  if (EjecutarEvento) EjecutarEvento(QStringLiteral("DespuesDeGrabarFormulario"));
  return Grabacion::Grabado;
}

bool RegistroFormulario::convencionesCrm(bool insertar) const {
  // The connection must be the CRM one, and the profile must have the trait for this operation
  // (adding or modifying).
  if (FConexionRegistros != kOrigenCrm) return false;
  using Rasgo = vd::modules::WorkspaceProfile::Rasgo;
  return FProcess.perfil().tiene(insertar ? Rasgo::ConvencionesCrmAlAgregar : Rasgo::ConvencionesCrmAlModificar);
}

void RegistroFormulario::conectarRegistros(vd::data::TvdQuery& query) const {
  // Connection 0 is the default connection. Any other goes through the connection record read when
  // the record loaded.
  if (FConexionRegistros == 0)
    query.EstablecerConexion(0);
  else
    query.SetParametrosConexion(FParametrosRegistros);
}

QDateTime RegistroFormulario::ObtenerFechaServidor() const {
  vd::data::TvdQuery query(FProcess);
  conectarRegistros(query);
  query.SetSQL(vd::data::dialect::serverTimeQuery(query.TipoBaseDatos()));
  query.Open();
  // With no row from the server query, the local clock answers instead.
  return query.Eof() ? QDateTime::currentDateTime() : query.FieldByName(QStringLiteral("Fecha")).AsDateTime();
}

void RegistroFormulario::AsignarCampos(vd::data::TvdQuery& query) const {
  for (int i = 0; i < FRegistro.FieldCount(); ++i) {
    const vd::data::TField& f = FRegistro.Field(i);
    // The key column is never written from the record; updates filter on it and inserts get it
    // from the database.
    if (columnaReservada(f.FieldName()) || f.FieldName().compare(FCampoClave, Qt::CaseInsensitive) == 0) continue;
    const vd::data::CampoDefinicion* campo = FDefinicion.campo(f.FieldName());
    const QString tipo = campo ? campo->tipo : QString();
    // The column type comes from the table definition, not from the dataset field. A field without
    // a definition, or with an unlisted type, is left out of the statement. A "logico" field goes
    // in as 1 or 0, and a null date goes in as an invalid QDateTime.
    if (tipo == QLatin1String("entero"))
      query.AddField(f.FieldName(), qint32(f.AsInteger()));
    else if (tipo == QLatin1String("real"))
      query.AddField(f.FieldName(), f.AsFloat());
    else if (tipo == QLatin1String("fecha") || tipo == QLatin1String("hora") || tipo == QLatin1String("fecha-hora"))
      query.AddField(f.FieldName(), f.IsNull() ? QDateTime() : f.AsDateTime());
    else if (tipo == QLatin1String("logico"))
      query.AddField(f.FieldName(), qint32(f.AsBoolean() ? 1 : 0));
    else if (tipo == QLatin1String("memo") || tipo == QLatin1String("texto"))
      query.AddField(f.FieldName(), f.AsString());
    else if (tipo == QLatin1String("blob"))
      query.AddField(f.FieldName(), f.AsBytes());
  }
}

void RegistroFormulario::ModificarRegistro() {
  vd::data::TvdQuery query(FProcess);
  conectarRegistros(query);
  query.SetTableName(FTablaRegistros);
  // On the CRM's tables an edit stamps the server's time and the CRM user, and is written to the
  // run log with the session user.
  if (convencionesCrm(false)) {
    query.AddField(QStringLiteral("Rn_Edit_Date"), ObtenerFechaServidor());
    query.AddField(QStringLiteral("Rn_Edit_User"), qint32(FProcess.session.crmUserId));
    FProcess.runLog().write(QStringLiteral("MODIFICAR REGISTRO PIVOTAL: IdUsuario[%1] Tabla[%2] IdPivotal[%3]")
                                .arg(FProcess.session.userId)
                                .arg(FTablaRegistros)
                                .arg(FIdRegistro),
                            true);
  }
  AsignarCampos(query);
  // Only the row whose key equals IdRegistro is updated.
  query.AddFilter(FCampoClave, qint32(FIdRegistro));
  query.Update();
  // Published only after Update returns; a database error leaves the shared record as it was.
  FCompartidos.ultimoRegistroGrabado = {FTablaRegistros, FIdRegistro};
  if (EjecutarEvento) EjecutarEvento(QStringLiteral("ModificarRegistroFormulario"));
}

void RegistroFormulario::AgregarRegistro() {
  vd::data::TvdQuery query(FProcess);
  conectarRegistros(query);
  query.SetTableName(FTablaRegistros);
  const bool crm = convencionesCrm(true);
  // Stores the new key in IdRegistro and in the record's key field (when the record has one), then
  // publishes it as the last saved record.
  const auto fijarClave = [this](int id) {
    FIdRegistro = id;
    if (vd::data::TField* clave = FRegistro.FindField(FCampoClave)) {
      FRegistro.Edit();
      clave->SetAsInteger(id);
      FRegistro.Post();
    }
    FCompartidos.ultimoRegistroGrabado = {FTablaRegistros, id};
  };
  if (!crm) {
    // One local time is used for both creation and modification, so a new row shows the two as
    // equal.
    const QDateTime ahora = QDateTime::currentDateTime();
    query.AddField(QStringLiteral("vd_Estado"), qint32(1));
    query.AddField(QStringLiteral("vd_Usuario_creacion"), qint32(FProcess.session.userId));
    query.AddField(QStringLiteral("vd_Usuario_modificacion"), qint32(FProcess.session.userId));
    query.AddField(QStringLiteral("vd_Fecha_creacion"), ahora);
    query.AddField(QStringLiteral("vd_Fecha_modificacion"), ahora);
    AsignarCampos(query);
    query.Insert();
    // The key comes from the insert itself.
    fijarClave(int(query.LlaveInsertada()));
    return;
  }
  // The CRM's rows take the next key of the table and its own audit columns.
  const QString columnaClave = FTablaRegistros + QStringLiteral("_Id");
  vd::data::TvdQuery llave(FProcess);
  conectarRegistros(llave);
  // The next key is one more than the largest key already in the table.
  llave.SetSQL(
      QStringLiteral("select (max(cast(%1 as int)) + 1) as Nueva_llave from %2").arg(columnaClave, FTablaRegistros));
  llave.Open();
  const int nueva = llave.Eof() ? 0 : llave.FieldByName(QStringLiteral("Nueva_llave")).AsInteger();
  // When the query gives no row or a zero, nothing is inserted and the error reaches the caller.
  if (nueva == 0) {
    FProcess.runLog().write(QStringLiteral("Error: No se ha podido crear el registro"), true);
    throw vd::data::EDatabaseError(QStringLiteral("Error: No se ha podido crear el registro, intente nuevamente."));
  }
  vd::data::TvdQuery alta(FProcess);
  conectarRegistros(alta);
  // The row is created with only its key and the CRM's audit columns. Both dates use the server's
  // own time expression and both users are the CRM user. The record's values then go in by the
  // update below.
  alta.SetSQL(QStringLiteral("insert into %1 (%2, Rn_Create_Date, Rn_Edit_Date, Rn_Create_User, Rn_Edit_User) "
                             "values (%3, %5, %5, %4, %4)")
                  .arg(FTablaRegistros, columnaClave)
                  .arg(nueva)
                  .arg(FProcess.session.crmUserId)
                  .arg(vd::data::dialect::serverTimeExpression(alta.TipoBaseDatos())));
  alta.ExecSQL();
  AsignarCampos(query);
  // The update finds the new row by FCampoClave with the key just inserted.
  query.AddFilter(FCampoClave, qint32(nueva));
  query.Update();
  fijarClave(nueva);
}

}  // namespace vd::viewers
