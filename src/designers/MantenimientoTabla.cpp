/*
 * Maintains a table's field definitions in the metadata store. sincronizar appends to a definition
 * the columns that a live table has but the definition lacks. transformar replaces the table's
 * campo and campo_detalle rows with those of a definition. crearTriggers installs insert and
 * update triggers on the designer tables that log to bitacora_general. Metadata queries use the
 * session's own connection record through enMetadatos; sincronizar uses the data source it is
 * given.
 */
#include "MantenimientoTabla.h"

#include "data/DefinicionTabla.h"
#include "data/EDatabaseError.h"
#include "data/FieldTypeNames.h"
#include "data/Process.h"
#include "data/SqlDialect.h"
#include "data/TvdQuery.h"

namespace vd::designers {

using vd::data::EDatabaseError;
using vd::data::TvdQuery;

const QString MantenimientoTabla::kPreguntaTransformar =
    QStringLiteral("Ya existen registros para esta tabla. ¿Desea continuar de todas formas?");

namespace {

// A query on the metadata store: the session's own record.
void enMetadatos(TvdQuery& q, vd::data::Process& process) { q.SetParametrosConexion(process.session.record); }

}  // namespace

QString MantenimientoTabla::sentenciaSincronizar(const QString& tipoBaseDatos, const QString& prefijo,
                                                 const QString& tabla) {
  const QString t = prefijo + tabla;
  // Database type names must match in upper case exactly; any other type gives an empty text,
  // which sincronizar turns into an error. For example, MYSQL with prefix "vd_" and table
  // "cliente" gives "select * from vd_cliente limit 0,1".
  if (tipoBaseDatos == QLatin1String("MSSQL")) return QStringLiteral("select top 1 * from %1").arg(t);
  if (tipoBaseDatos == QLatin1String("MYSQL")) return QStringLiteral("select * from %1 limit 0,1").arg(t);
  if (tipoBaseDatos == QLatin1String("ORACLE")) return QStringLiteral("select * from %1 where rownum<=1").arg(t);
  if (tipoBaseDatos == QLatin1String("SQLITE")) return QStringLiteral("select * from %1 limit 1").arg(t);
  return QString();
}

int MantenimientoTabla::sincronizar(vd::data::DefinicionTabla& definicion, const QString& tabla, int idOrigenDato) {
  TvdQuery q(process_);
  q.EstablecerConexion(idOrigenDato);
  const QString sentencia = sentenciaSincronizar(q.TipoBaseDatos(), q.PrefijoTablas(), tabla);
  if (sentencia.isEmpty())
    throw EDatabaseError(
        QStringLiteral("No se pueden leer las columnas de una base de datos de tipo '%1'").arg(q.TipoBaseDatos()));
  q.SetSQL(sentencia);
  // Only the result's columns are read, so a table with no rows serves as well.
  q.Open();
  int agregados = 0;
  const vd::data::TMemDataSet& resultado = q.DataSet();
  for (int c = 0; c < resultado.FieldCount(); ++c) {
    const vd::data::TField& columna = resultado.Field(c);
    // RecId is never added to a definition.
    if (columna.FieldName() == QLatin1String("RecId")) continue;
    bool existe = false;
    // Names are compared case-sensitively, so "Nombre" and "nombre" count as different fields.
    // Existing fields are never changed or removed; new ones are appended in the result's column
    // order.
    for (const auto& campo : definicion.campos) existe |= campo.nombre == columna.FieldName();
    if (existe) continue;
    vd::data::CampoDefinicion nuevo;
    nuevo.nombre = columna.FieldName();
    nuevo.tipo = vd::data::fieldTypeWord(columna.DataType());
    nuevo.largo = columna.Size();
    definicion.campos << nuevo;
    ++agregados;
  }
  return agregados;
}

QString MantenimientoTabla::mensajeSincronizar(int agregados) {
  return agregados > 0 ? QStringLiteral("Los campos fueron sincronizados")
                       : QStringLiteral("No existen diferencias que sincronizar");
}

// This maps a definition's type word to the Tipo_campo category stored with the field. Any other
// word stores an empty category.
QString MantenimientoTabla::tipoCampo(const QString& tipo) {
  if (tipo == QLatin1String("entero") || tipo == QLatin1String("logico")) return QStringLiteral("entero");
  if (tipo == QLatin1String("real")) return QStringLiteral("real");
  if (tipo == QLatin1String("texto") || tipo == QLatin1String("memo")) return QStringLiteral("caracter");
  if (tipo == QLatin1String("fecha") || tipo == QLatin1String("hora") || tipo == QLatin1String("fecha-hora"))
    return QStringLiteral("fecha-hora");
  if (tipo == QLatin1String("blob")) return QStringLiteral("blob");
  return QString();
}

int MantenimientoTabla::camposExistentes(int idTabla) {
  TvdQuery q(process_);
  enMetadatos(q, process_);
  q.SetSQL(
      QStringLiteral("select count(*) as Cantidad from %1campo where Id_tabla=%2").arg(q.PrefijoTablas()).arg(idTabla));
  q.Open();
  // The count is read as a large integer and narrowed to int.
  return q.Eof() ? 0 : int(q.FieldByName(QStringLiteral("Cantidad")).AsLargeInt());
}

void MantenimientoTabla::transformar(const vd::data::DefinicionTabla& definicion, int idTabla,
                                     const std::function<void(const QString&)>& alCampo) {
  TvdQuery q(process_);
  enMetadatos(q, process_);
  const QString p = q.PrefijoTablas();
  // Detail rows are deleted first, because their subquery finds them through the campo rows of
  // this table.
  q.SetSQL(QStringLiteral("delete from %1campo_detalle where Id_campo in (select Id from %1campo where Id_tabla=%2)")
               .arg(p)
               .arg(idTabla));
  q.ExecSQL();
  q.SetSQL(QStringLiteral("delete from %1campo where Id_tabla=%2").arg(p).arg(idTabla));
  q.ExecSQL();

  for (const auto& campo : definicion.campos) {
    // The callback runs before each field is written, for progress reporting.
    if (alCampo) alCampo(campo.nombre);
    const int tipoReferencia = campo.referencia.tipo;
    QString tablaReferida;
    qint32 idReferida = 0;
    // A table reference stores at most 500 characters of the name and the lowest Id of a tabla row
    // with that name. When no such row exists, the Id stays 0.
    if (tipoReferencia == 1) {
      tablaReferida = campo.referencia.tabla.left(500);
      TvdQuery buscar(process_);
      enMetadatos(buscar, process_);
      buscar.SetTableName(QStringLiteral("tabla"));
      buscar.AddField(QStringLiteral("Id"));
      buscar.AddFilter(QStringLiteral("Nombre"), tablaReferida);
      buscar.AddOrderBy(QStringLiteral("Id"));
      buscar.Open();
      if (!buscar.Eof()) idReferida = qint32(buscar.FieldByName(QStringLiteral("Id")).AsLargeInt());
    }
    q.Close();
    q.SetTableName(QStringLiteral("campo"));
    q.AddField(QStringLiteral("vd_Estado"), qint32(1));
    q.AddField(QStringLiteral("Id_tabla"), qint32(idTabla));
    q.AddField(QStringLiteral("Clave"), qint32(campo.esLlave ? 1 : 0));
    q.AddField(QStringLiteral("Nombre"), campo.nombre);
    q.AddField(QStringLiteral("Tipo"), campo.tipo);
    q.AddField(QStringLiteral("Largo"), qint32(campo.largo));
    // Reference type 1 is written as "Tabla", 2 as "Lista", and any other as empty.
    q.AddField(QStringLiteral("Tipo_referencia"), tipoReferencia == 1   ? QStringLiteral("Tabla")
                                                  : tipoReferencia == 2 ? QStringLiteral("Lista")
                                                                        : QString());
    q.AddField(QStringLiteral("Tipo_campo"), tipoCampo(campo.tipo));
    q.AddField(QStringLiteral("Detalle_referencia"), tablaReferida);
    q.AddField(QStringLiteral("Id_tabla_referencia"), idReferida);
    q.Insert();
    if (tipoReferencia != 2) continue;
    // The key of the campo row just inserted must be read before q is reused for the detail rows.
    const qint32 idCampo = qint32(q.LlaveInsertada());
    for (const auto& opcion : campo.referencia.opciones) {
      q.Close();
      q.SetTableName(QStringLiteral("campo_detalle"));
      q.AddField(QStringLiteral("vd_Estado"), qint32(1));
      q.AddField(QStringLiteral("Id_campo"), idCampo);
      q.AddField(QStringLiteral("Valor_entero"), qint32(opcion.valor));
      q.AddField(QStringLiteral("Valor_cadena"), opcion.texto);
      q.Insert();
    }
  }
}

QStringList MantenimientoTabla::tablasConBitacora(const QString& prefijo) {
  QStringList tablas;
  // These are the seven designer tables whose changes are logged.
  for (const char* t : {"origen_dato", "tabla", "conjunto_dato", "cubo", "formulario", "pagina_web", "reporte"})
    tablas << prefijo + QLatin1String(t);
  return tablas;
}

QStringList MantenimientoTabla::sentenciasTriggers(const QString& tipoBaseDatos, const QString& prefijo,
                                                   const QString& tabla) {
  const QString bitacora = prefijo + QStringLiteral("bitacora_general");
  QStringList sentencias;
  // For each action, the trigger is dropped if it exists and then created, so running it again
  // replaces the triggers. For example, table "vd_cubo" with update gives the trigger
  // "vd_cubo_bitacora_general_despues_update" AFTER UPDATE, which logs the table name, "update"
  // and the row's Id.
  for (const char* accion : {"insert", "update"}) {
    const QString nombre = QStringLiteral("%1_bitacora_general_despues_%2").arg(tabla, QLatin1String(accion));
    const QString cuando = QStringLiteral("AFTER ") + QString::fromLatin1(accion).toUpper();
    if (tipoBaseDatos == QLatin1String("MSSQL")) {
      // Here the existing trigger is looked up in sys.objects by name and type before it is
      // dropped.
      sentencias << QStringLiteral(
                        "IF EXISTS(\r\n  SELECT *\r\n  FROM sys.objects\r\n  WHERE [name] = '%1'\r\n"
                        "  AND [type] = 'TR'\r\n)\r\n  DROP TRIGGER %1\r\n")
                        .arg(nombre);
      sentencias << QStringLiteral(
                        "CREATE TRIGGER %1\r\n  ON %2\r\n  %3\r\nAS\r\nBEGIN\r\n"
                        "  insert into %4(Tabla,Accion,Id_registro)\r\n"
                        "  select '%2','%5',Inserted.Id from Inserted\r\nEND\r\n")
                        .arg(nombre, tabla, cuando, bitacora, QLatin1String(accion));
    } else if (tipoBaseDatos == QLatin1String("MYSQL")) {
      sentencias << QStringLiteral("DROP TRIGGER IF EXISTS %1").arg(nombre);
      sentencias << QStringLiteral(
                        "CREATE TRIGGER %1 %3 ON %2 FOR EACH ROW "
                        "insert into %4(Tabla,Accion,Id_registro) values ('%2','%5',NEW.Id)")
                        .arg(nombre, tabla, cuando, bitacora, QLatin1String(accion));
    } else if (tipoBaseDatos == QLatin1String("SQLITE")) {
      sentencias << QStringLiteral("DROP TRIGGER IF EXISTS %1").arg(nombre);
      sentencias << QStringLiteral(
                        "CREATE TRIGGER %1 %3 ON %2 FOR EACH ROW BEGIN "
                        "insert into %4(Tabla,Accion,Id_registro) values ('%2','%5',NEW.Id); END")
                        .arg(nombre, tabla, cuando, bitacora, QLatin1String(accion));
    } else {
      // This throws on the first action, so an unsupported type yields no statements at all.
      throw EDatabaseError(
          QStringLiteral("Los triggers de la bitácora no están disponibles para una base de datos de tipo '%1'")
              .arg(tipoBaseDatos));
    }
  }
  return sentencias;
}

void MantenimientoTabla::crearTriggers(const std::function<void(const QString&)>& alAvanzar) {
  TvdQuery q(process_);
  enMetadatos(q, process_);
  // Each table's statements run in order. A failure stops the run, leaving the earlier tables'
  // triggers in place.
  for (const QString& tabla : tablasConBitacora(q.PrefijoTablas())) {
    if (alAvanzar) alAvanzar(QStringLiteral("Procesando tabla [%1]").arg(tabla));
    for (const QString& sentencia : sentenciasTriggers(q.TipoBaseDatos(), q.PrefijoTablas(), tabla)) {
      q.SetSQL(sentencia);
      q.ExecSQL();
    }
  }
  if (alAvanzar) alAvanzar(QStringLiteral("Proceso Finalizado"));
}

}  // namespace vd::designers
