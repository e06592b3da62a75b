/*
 * Backs a form bound to one record. SetActualId loads the form definition and its table
 * definition, then builds a one-row in-memory dataset with the defined fields. It fills that row
 * from the stored record named by the IdRegistro parameter, or from the parent form's record, and
 * publishes the field values as process parameters. SetTabla must run before SetActualId, because
 * the table and field names it sets drive the load. State shared with other forms goes through
 * SharedFormRecords: the last campaign id and the record of the form this one was opened from.
 */
#include "RegistroFormulario.h"

#include "ReferenciaTabla.h"
#include "data/DataSourceLookup.h"
#include "data/EDatabaseError.h"
#include "data/FieldTypeNames.h"
#include "data/Process.h"
#include "data/SqlDialect.h"
#include "data/TOParser.h"
#include "data/TvdQuery.h"
#include "modules/WorkspaceProfile.h"

namespace vd::viewers {

using vd::data::TFieldType;
using Rasgo = vd::modules::WorkspaceProfile::Rasgo;

namespace {

// A field the query lacks gives empty text rather than an error.
QString texto(vd::data::TvdQuery& query, const char* field) {
  const vd::data::TField* f = query.DataSet().FindField(QLatin1String(field));
  return f ? f->AsString() : QString();
}
// A missing field reads as 0.
int numero(vd::data::TvdQuery& query, const char* field) {
  const vd::data::TField* f = query.DataSet().FindField(QLatin1String(field));
  return f ? f->AsInteger() : 0;
}

bool esFecha(TFieldType t) { return t == TFieldType::ftDate || t == TFieldType::ftTime || t == TFieldType::ftDateTime; }
bool esTexto(TFieldType t) { return t == TFieldType::ftString || t == TFieldType::ftMemo; }

}  // namespace

RegistroFormulario::RegistroFormulario(vd::data::Process& process, SharedFormRecords& compartidos)
    : FProcess(process), FCompartidos(compartidos) {}

void RegistroFormulario::SetTabla(const QString& tabla) {
  FTabla = tabla;
  // Forms stored in the formulario table keep their layout in Datos; any other table keeps it in
  // Formulario.
  FNombreCampo = tabla == QLatin1String("formulario") ? QStringLiteral("Datos") : QStringLiteral("Formulario");
}

void RegistroFormulario::CrearCamposDeTabla(vd::data::TMemDataSet& registro,
                                            const vd::data::DefinicionTabla& definicion) {
  for (const vd::data::CampoDefinicion& c : definicion.campos) {
    // RecId is skipped, and so is any field whose type word maps to no known field type.
    if (c.nombre == QLatin1String("RecId")) continue;
    const TFieldType type = vd::data::fieldTypeOfWord(c.tipo);
    if (type == TFieldType::ftUnknown) continue;
    // Only text fields take a size from the definition.
    vd::data::TField& field = registro.AddField(c.nombre, type, type == TFieldType::ftString ? c.largo : 0);
    field.SetDisplayLabel(c.descripcion.trimmed().isEmpty() ? c.nombre : c.descripcion);
    field.SetVisible(true);
  }
}

void RegistroFormulario::SetActualId(int id) {
  FProcess.runLog().write(QStringLiteral("*** Formulario: %1").arg(FNombreFormulario));
  // All state is reset before loading, so an id of 0 or a missing row leaves a form with no fields
  // and no record.
  FActualId = id;
  FNombreFormulario.clear();
  FIdTabla = 0;
  FTablaRegistros.clear();
  FConexionRegistros = 0;
  FCampoClave.clear();
  FIdRegistro = 0;
  FTipoDeRegistro = Ninguno;
  FNombreRegistro.clear();
  FCodigoScript.clear();
  FTextoLayout.clear();
  FDefinicion = {};
  FRegistro.Close();
  if (id == 0) return;

  vd::data::TvdQuery fila(FProcess);
  fila.EstablecerConexion(1);
  fila.SetTableName(FTabla);
  fila.AddFilter(QStringLiteral("Id"), qint32(id));
  fila.Open();
  QString definicion;
  if (!fila.Eof()) {
    FCodigoScript = texto(fila, "Codigo_script");
    // A formulario row points to a tabla row that gives the records' table, data source and
    // definition; any other table carries its definition in Parametros and uses data source 1 with
    // no records table.
    if (FTabla == QLatin1String("formulario")) {
      FTextoLayout = texto(fila, "Datos_layout");
      FNombreFormulario = texto(fila, "Nombre");
      FIdTabla = numero(fila, "Id_tabla");
      vd::data::TvdQuery tabla(FProcess);
      tabla.EstablecerConexion(1);
      tabla.SetTableName(QStringLiteral("tabla"));
      tabla.AddFilter(QStringLiteral("Id"), qint32(FIdTabla));
      tabla.Open();
      if (!tabla.Eof()) {
        FTablaRegistros = texto(tabla, "Nombre");
        FConexionRegistros = numero(tabla, "Id_origen_dato");
        definicion = texto(tabla, "Datos");
      }
    } else {
      FTextoLayout = texto(fila, "Formulario");
      FConexionRegistros = 1;
      definicion = texto(fila, "Parametros");
    }
  }
  // A definition that cannot be read leaves the form without fields.
  try {
    // A blank definition is not parsed and leaves the empty default.
    if (!definicion.trimmed().isEmpty()) FDefinicion = vd::data::DefinicionTabla::leer(definicion);
  } catch (const vd::data::EDatabaseError& e) {
    FProcess.runLog().write(e.message(), true);
  }
  CrearCamposDeTabla(FRegistro, FDefinicion);
  CrearRegistroEnMemoria();
  ActualizarVariables();
}

void RegistroFormulario::CrearRegistroEnMemoria() {
  // The record id comes from the IdRegistro parameter; the parameters are then replaced by that
  // entry alone.
  FIdRegistro = FProcess.parametros.FieldByName(QStringLiteral("IdRegistro")).AsInteger();
  FProcess.parametros.setText(QStringLiteral("IdRegistro=%1").arg(FIdRegistro));
  FRegistro.Open();
  // The dataset holds the one row appended here.
  FRegistro.Append();
  const bool campana = FProcess.perfil().tiene(Rasgo::CampanasDeMarketing);
  FParametrosRegistros =
      FConexionRegistros == 0 ? QString() : vd::data::registroDeOrigenDato(FProcess, FConexionRegistros);
  // A stored record is read only when there is a records table, a data source, a key field and a
  // non-zero id.
  if (!FTablaRegistros.isEmpty() && FConexionRegistros != 0) {
    const int llave = FDefinicion.indiceLlave();
    FCampoClave = llave >= 0 ? FDefinicion.campos[llave].nombre : QString();
    if (FIdRegistro != 0 && !FCampoClave.isEmpty()) {
      vd::data::TvdQuery leido(FProcess);
      conectarRegistros(leido);
      FTipoBaseDatosRegistros = leido.TipoBaseDatos();
      leido.SetSQL(QStringLiteral("select * from %1%2 where %3=%4")
                       .arg(leido.PrefijoTablas(), FTablaRegistros, FCampoClave)
                       .arg(FIdRegistro));
      leido.Open();
      // When the id is not found, the row stays blank and the record type stays Ninguno.
      if (!leido.Eof()) {
        FNombreRegistro = nombreDelRegistro(leido);
        // Values are copied by field name; fields that are absent or null in the stored row stay
        // empty.
        for (int i = 0; i < FRegistro.FieldCount(); ++i) {
          vd::data::TField& destino = FRegistro.Field(i);
          const vd::data::TField* origen = leido.DataSet().FindField(destino.FieldName());
          if (!origen || origen->IsNull()) continue;
          if (esFecha(destino.DataType())) {
            // The zero date-time stands for no date: the field stays empty.
            const QDateTime value = origen->AsDateTime();
            if (value.isValid() && !vd::data::dialect::isZeroDateTime(value))
              destino.SetAsDateTime(value);
            else
              destino.Clear();
          } else if (destino.DataType() == TFieldType::ftBoolean) {
            destino.SetAsBoolean(origen->AsBoolean());
          } else {
            destino.SetValue(origen->Value());
          }
        }
        FTipoDeRegistro = Existente;
        // Under the campaign trait the campaign id is remembered for later new records.
        if (campana && FCampoClave == QLatin1String("Marketing_Campaign_Id")) FCompartidos.ultimaCampana = FIdRegistro;
      }
    } else if (FIdRegistro == 0) {
      // An id of 0 with a records table makes the record new.
      FTipoDeRegistro = Nuevo;
    }
  }
  // When no record was read, the database type still comes from the records' connection, or from
  // data source 1 when there is none, because ActualizarVariables needs it for date literals.
  if (FTipoBaseDatosRegistros.isEmpty()) {
    vd::data::TvdQuery conexion(FProcess);
    if (FConexionRegistros == 0)
      conexion.EstablecerConexion(1);
    else
      conectarRegistros(conexion);
    FTipoBaseDatosRegistros = conexion.TipoBaseDatos();
  }
  // The appended row is posted and reopened for editing, so the form edits it in place.
  FRegistro.Post();
  FRegistro.Edit();

  // A new record takes the values its definition assigns from the form it is opened from.
  const auto& padre = FCompartidos.formRecord;
  // Assignments apply only to a new record whose parent form has a non-empty record, and only
  // where the source table matches the parent's table name, ignoring case.
  if (FIdRegistro == 0 && padre.data && !padre.data->IsEmpty()) {
    for (const vd::data::Asignacion& a : FDefinicion.asignaciones) {
      if (a.tablaOrigen.compare(padre.table, Qt::CaseInsensitive) != 0) continue;
      vd::data::TField* destino = FRegistro.FindField(a.campoDestino);
      if (!destino) continue;
      // Under the campaign trait the campaign field takes the remembered campaign id instead of
      // the parent's value.
      if (campana && a.campoDestino == QLatin1String("Marketing_Campaign_Id")) {
        destino->SetAsInteger(FCompartidos.ultimaCampana);
        continue;
      }
      const vd::data::TField* origen = padre.data->FindField(a.campoOrigen);
      if (origen) destino->SetAsString(origen->AsString());
    }
  }
  // Null text fields become empty strings.
  for (int i = 0; i < FRegistro.FieldCount(); ++i) {
    vd::data::TField& f = FRegistro.Field(i);
    if (f.IsNull() && esTexto(f.DataType())) f.SetAsString(QString());
  }
}

QString RegistroFormulario::nombreDelRegistro(vd::data::TvdQuery& fila) const {
  const auto perfil = FProcess.perfil();
  // Under either of two profile traits, records of certain tables get a caption built from their
  // fields; every other case gives empty text.
  if (perfil.tiene(Rasgo::NombresDeRegistroNorvik)) {
    if (FTablaRegistros == QLatin1String("persona")) return QStringLiteral("Cliente: %1").arg(texto(fila, "Nombre"));
    if (FTablaRegistros == QLatin1String("incidente")) return QStringLiteral("Incidente: %1").arg(texto(fila, "Id"));
  } else if (perfil.tiene(Rasgo::NombresDeRegistroCrm)) {
    if (FTablaRegistros == QLatin1String("Company"))
      return QStringLiteral("Companía: %1").arg(texto(fila, "Company_Name"));
    if (FTablaRegistros == QLatin1String("Contact"))
      return QStringLiteral("Contacto: %1 %2").arg(texto(fila, "First_name"), texto(fila, "Last_name"));
  }
  return QString();
}

QString RegistroFormulario::ActualizarVariables() {
  // Pending edits are posted first, so the values read below are the current ones.
  if (FRegistro.Active() && FRegistro.GetState() != vd::data::TMemDataSet::State::Browse) FRegistro.Post();
  QString text = QStringLiteral("IdRegistro=%1;").arg(FIdRegistro);
  // Dates go out as literals of the record's database, to be put into statements as they
  // are; every other value stays a text that the substitution quotes.
  QList<std::pair<QString, QString>> literales;
  for (int i = 0; i < FRegistro.FieldCount(); ++i) {
    const vd::data::TField& f = FRegistro.Field(i);
    // A field named ID, in any case, is skipped, since IdRegistro already leads the text.
    if (f.FieldName().compare(QLatin1String("ID"), Qt::CaseInsensitive) == 0) continue;
    QString value;
    switch (f.DataType()) {
      case TFieldType::ftDate:
        value = f.IsNull() ? QString() : vd::data::dialect::dateLiteral(FTipoBaseDatosRegistros, f.AsDateTime().date());
        // Only non-null dates are marked, so MarkLiteral always receives a literal ready to put
        // into a statement.
        if (!value.isEmpty()) literales.append({f.FieldName(), value});
        break;
      case TFieldType::ftTime:
      case TFieldType::ftDateTime:
        value = f.IsNull() ? QString() : vd::data::dialect::dateTimeLiteral(FTipoBaseDatosRegistros, f.AsDateTime());
        if (!value.isEmpty()) literales.append({f.FieldName(), value});
        break;
      case TFieldType::ftBoolean:
        value = f.IsNull() ? QString() : (f.AsBoolean() ? QStringLiteral("1") : QStringLiteral("0"));
        break;
      // Floats keep 15 significant digits; blobs give an empty value.
      case TFieldType::ftFloat: value = f.IsNull() ? QString() : QString::number(f.AsFloat(), 'g', 15); break;
      case TFieldType::ftBlob: break;
      default: value = f.AsString(); break;
    }
    // Example: IdRegistro 7 with Nombre and Activo true gives "IdRegistro=7;Nombre=…;Activo=1;",
    // with each value as TOParser::EscapeValue returns it.
    text += QStringLiteral("%1=%2;").arg(f.FieldName(), vd::data::TOParser::EscapeValue(value));
  }
  FProcess.parametros.setText(text);
  for (const auto& [campo, literal] : literales) FProcess.parametros.MarkLiteral(campo, literal);
  // The record goes back into edit mode so the form can keep changing it.
  if (FRegistro.Active() && !FRegistro.IsEmpty()) FRegistro.Edit();
  return text;
}

QString RegistroFormulario::AsignarReferencia(const QString& campo, int valor) {
  const vd::data::CampoDefinicion* definicion = FDefinicion.campo(campo);
  vd::data::TField* field = FRegistro.FindField(campo);
  // Only fields whose definition has a reference of tipo 1 and that exist in the record are set;
  // otherwise nothing changes and the result is empty.
  if (!definicion || definicion->referencia.tipo != 1 || !field) return QString();
  FRegistro.Edit();
  field->SetAsInteger(valor);
  const ReferenciaTabla referida(FProcess, definicion->referencia.tabla);
  // The key is read as an integer only under the profile trait, and only when the records live on
  // data source 1.
  const bool castKey = FProcess.perfil().tiene(Rasgo::DescripcionConClaveDeTexto) && FConexionRegistros == 1;
  return referida.Descripcion(valor, castKey);
}

// The pointer is to this object's own dataset, so it is usable only while this object lives.
void RegistroFormulario::ActualizarConjuntoDeDatosGlobal() { FCompartidos.formRecord = {FTablaRegistros, &FRegistro}; }

QString RegistroFormulario::Funcionalidades() {
  return QStringLiteral("Codigo1=1;Nombre1=Visualizar;Codigo2=2;Nombre2=Grabar;Items=2;");
}

// Sizes step through 8, 10, 12 and 14; at either end, or for any other size, the size comes back
// unchanged, e.g. 14 with mas stays 14 and 9 stays 9.
int RegistroFormulario::siguienteTamano(int actual, bool mas) {
  if (mas) {
    if (actual == 8) return 10;
    if (actual == 10) return 12;
    if (actual == 12) return 14;
  } else {
    if (actual == 14) return 12;
    if (actual == 12) return 10;
    if (actual == 10) return 8;
  }
  return actual;
}

}  // namespace vd::viewers
