/*
 * Edits one permission row as indices into four option lists (group, object type, object and
 * functionality), plus two grants, and copies the activity log between two data sources. Abrir
 * fills the groups and, for an existing row, maps its stored Ids and codes back to indices.
 * SetTipo refills the objects from a metadata table and the functionalities from the type's viewer
 * class. Grabar checks the choices, then updates the matching active rows or inserts one.
 * Sincronizar wraps copiar, which reads the log in batches above the highest Idb already copied
 * and inserts the rows one at a time.
 */
#include "PermisoEditor.h"

#include "app/ObjectKind.h"
#include "data/EDatabaseError.h"
#include "data/FieldTypeNames.h"
#include "data/Process.h"
#include "data/SecretMask.h"
#include "data/SqlDialect.h"
#include "data/TOParser.h"
#include "data/TvdQuery.h"
#include "viewers/ConjuntoDeDatos.h"
#include "viewers/CuboRuntime.h"
#include "viewers/PaginaWeb.h"
#include "viewers/RegistroFormulario.h"

#include <QDateTime>
#include <algorithm>

namespace vd::designers {

using vd::data::TvdQuery;

const QString PermisoEditor::kFaltaGrupo = QStringLiteral("Elija el grupo");
const QString PermisoEditor::kFaltaTipo = QStringLiteral("Elija el tipo de objeto");
const QString PermisoEditor::kFaltaObjeto = QStringLiteral("Elija el objeto");
const QString PermisoEditor::kFaltaFuncionalidad = QStringLiteral("Elija la funcionalidad");

namespace {

// Data source Ids: permissions and groups live on 2, the object tables on 1 and the log copy on 8.
constexpr int kOrigenPermisos = 2;
constexpr int kOrigenMetadatos = 1;
constexpr int kOrigenCopiaBitacora = 8;

using vd::app::ObjectKind;
using vd::app::tipoObjeto;

// The object types a permission is given on, as the editor shows them, and the metadata
// table that lists the objects of each.
struct TipoObjeto {
  const char* nombre;
  ObjectKind tipo;
  const char* tabla;
};
// Type codes come from tipoObjeto; a type absent from this table has no object table, and Tipos()
// offers only these six.
constexpr TipoObjeto kTiposObjeto[] = {{"Conjunto de Datos", ObjectKind::Dataset, "conjunto_dato"},
                                       {"Cubo", ObjectKind::Cube, "cubo"},
                                       {"Reporte", ObjectKind::Report, "reporte"},
                                       {"Formulario", ObjectKind::Form, "formulario"},
                                       {"Pagina Web", ObjectKind::WebPage, "pagina_web"},
                                       {"Grafico", ObjectKind::Chart, "grafico"}};

// The combo boxes of the editor are sorted by the text they show, without regard to case.
void ordenar(QList<PermisoEditor::Opcion>& lista) {
  // stable_sort keeps the order the database returned among names that differ only in case.
  std::stable_sort(lista.begin(), lista.end(), [](const PermisoEditor::Opcion& a, const PermisoEditor::Opcion& b) {
    return a.nombre.compare(b.nombre, Qt::CaseInsensitive) < 0;
  });
}

// Id and Nombre of the active rows of a table, sorted by name.
QList<PermisoEditor::Opcion> leerNombres(vd::data::Process& process, int idOrigenDato, const QString& tabla) {
  TvdQuery q(process);
  q.EstablecerConexion(idOrigenDato);
  q.SetTableName(tabla);
  q.AddField(QStringLiteral("Id"));
  q.AddField(QStringLiteral("Nombre"));
  q.AddFilter(QStringLiteral("vd_Estado"), qint32(1));
  q.AddOrderBy(QStringLiteral("Nombre"));
  q.Open();
  QList<PermisoEditor::Opcion> lista;
  for (; !q.Eof(); q.Next())
    lista << PermisoEditor::Opcion{q.FieldByName(QStringLiteral("Nombre")).AsString(),
                                   q.FieldByName(QStringLiteral("Id")).AsInteger()};
  // The list is sorted again here so it follows the case-insensitive rule of ordenar, whatever
  // order the database returned.
  ordenar(lista);
  return lista;
}

}  // namespace

PermisoEditor::PermisoEditor(vd::data::Process& process) : FProcess(process) {}

const QList<PermisoEditor::Opcion>& PermisoEditor::Tipos() {
  // Built once, on the first call. Sorted by name, index 0 is "Conjunto de Datos" and index 3 is
  // "Grafico", so a choice must be turned into a type code through codigo.
  static const QList<Opcion> tipos = [] {
    QList<Opcion> lista;
    for (const auto& t : kTiposObjeto) lista << Opcion{QLatin1String(t.nombre), tipoObjeto(t.tipo)};
    ordenar(lista);
    return lista;
  }();
  return tipos;
}

QString PermisoEditor::TablaDeObjetos(int tipo) {
  for (const auto& t : kTiposObjeto)
    if (tipoObjeto(t.tipo) == tipo) return QLatin1String(t.tabla);
  return QString();
}

QString PermisoEditor::ListaFuncionalidades(int tipo) {
  // These case labels require tipoObjeto to be usable in constant expressions.
  switch (tipo) {
    case tipoObjeto(ObjectKind::Dataset): return vd::viewers::ConjuntoDeDatos::Funcionalidades();
    case tipoObjeto(ObjectKind::Cube): return vd::viewers::CuboRuntime::Funcionalidades();
    case tipoObjeto(ObjectKind::Form): return vd::viewers::RegistroFormulario::Funcionalidades();
    case tipoObjeto(ObjectKind::WebPage): return vd::viewers::PaginaWeb::Funcionalidades();
    // Reports have no viewer in this client; their codes are numbered only.
    case tipoObjeto(ObjectKind::Report):
      return QStringLiteral(
          "Codigo1=1;Nombre1=001;Codigo2=2;Nombre2=002;Codigo3=3;Nombre3=003;Codigo4=4;Nombre4=004;Items=4;");
    default: return QString();  // a chart tab offers nothing to grant
  }
}

QList<PermisoEditor::Opcion> PermisoEditor::LeerFuncionalidades(const QString& lista) {
  vd::data::TOParser registro(lista);
  // For the report list, Items is 4, so the loop reads Codigo1..Codigo4 and Nombre1..Nombre4 and
  // gives codes 1 to 4 named 001 to 004.
  const int items = registro.FieldByName(QStringLiteral("Items")).AsInteger();
  QList<Opcion> opciones;
  for (int k = 1; k <= items; ++k) {
    const int codigo = registro.FieldByName(QStringLiteral("Codigo%1").arg(k)).AsInteger();
    opciones << Opcion{registro.FieldByName(QStringLiteral("Nombre%1").arg(k)).AsString(), codigo};
  }
  return opciones;
}

QString PermisoEditor::TipoSinFuncionalidades(const QString& tipo) {
  return QStringLiteral(
             "Un permiso necesita una funcionalidad y el tipo de objeto \"%1\" no ofrece ninguna: "
             "el permiso no se puede grabar")
      .arg(tipo);
}

int PermisoEditor::valido(int indice, const QList<Opcion>& lista) {
  // Any index outside the list, negative ones included, becomes kSinEleccion; with the six types,
  // index 6 yields -1.
  return indice >= 0 && indice < lista.size() ? indice : kSinEleccion;
}

// Linear search by code where the first match wins; a code that is not listed, such as 0 from a
// row that is gone, gives kSinEleccion.
int PermisoEditor::indiceDe(const QList<Opcion>& lista, qint64 codigo) {
  for (int i = 0; i < lista.size(); ++i)
    if (lista[i].codigo == codigo) return i;
  return kSinEleccion;
}

// --- opening -----------------------------------------------------------------------------

void PermisoEditor::Abrir() {
  // Every choice and list is reset before reading, so reopening never keeps the values of a
  // previous row.
  FIdRegistro = FProcess.parametros.FieldByName(QStringLiteral("IdRegistro")).AsInteger();
  FGrupo = FTipo = FObjeto = FFuncionalidad = kSinEleccion;
  FObjetos.clear();
  FFuncionalidades.clear();
  FHabilitado = FHabilitadoWeb = true;
  // Groups must be loaded before leerRegistro maps the row's Id_grupo to an index.
  leerGrupos();
  if (FIdRegistro != 0) leerRegistro();
}

void PermisoEditor::leerGrupos() { FGrupos = leerNombres(FProcess, kOrigenPermisos, QStringLiteral("grupo")); }

void PermisoEditor::leerRegistro() {
  TvdQuery q(FProcess);
  q.EstablecerConexion(kOrigenPermisos);
  q.SetTableName(QStringLiteral("permiso"));
  const QStringList columnas = {QStringLiteral("Id_grupo"),   QStringLiteral("Tipo_objeto"),
                                QStringLiteral("Id_objeto"),  QStringLiteral("Codigo_funcionalidad"),
                                QStringLiteral("Habilitado"), QStringLiteral("Habilitado_Web")};
  for (const QString& columna : columnas) q.AddField(columna);
  q.AddFilter(QStringLiteral("Id"), qint32(FIdRegistro));
  q.Open();
  // A row that is gone reads as all zeros: nothing matches and both boxes are clear.
  auto valor = [&q](const QString& columna) { return q.Eof() ? 0 : q.FieldByName(columna).AsLargeInt(); };
  FGrupo = indiceDe(FGrupos, valor(columnas[0]));
  // SetTipo must run before the object and functionality are matched, because it refills FObjetos
  // and FFuncionalidades and clears both choices. For example, a stored Tipo_objeto of Cubo
  // selects index 1 of Tipos() and loads the names of the cubo table, and Id_objeto is then looked
  // up among them.
  SetTipo(indiceDe(Tipos(), valor(columnas[1])));
  FObjeto = indiceDe(FObjetos, valor(columnas[2]));
  FFuncionalidad = indiceDe(FFuncionalidades, valor(columnas[3]));
  // Any non-zero value counts as ticked; a row that is gone unticks both grants.
  FHabilitado = valor(columnas[4]) != 0;
  FHabilitadoWeb = valor(columnas[5]) != 0;
}

void PermisoEditor::SetTipo(int indice) {
  // An invalid index clears the type and leaves both dependent lists empty.
  FTipo = valido(indice, Tipos());
  FObjeto = FFuncionalidad = kSinEleccion;
  FObjetos.clear();
  FFuncionalidades.clear();
  if (FTipo == kSinEleccion) return;
  const int tipo = Tipos()[FTipo].codigo;
  FFuncionalidades = LeerFuncionalidades(ListaFuncionalidades(tipo));
  FObjetos = leerNombres(FProcess, kOrigenMetadatos, TablaDeObjetos(tipo));
}

// --- saving ------------------------------------------------------------------------------

QString PermisoEditor::Grabar() {
  if (FGrupo == kSinEleccion) return kFaltaGrupo;
  if (FTipo == kSinEleccion) return kFaltaTipo;
  // A type without functionalities can never be completed: say so before asking for more.
  if (FFuncionalidades.isEmpty()) return TipoSinFuncionalidades(Tipos()[FTipo].nombre);
  if (FObjeto == kSinEleccion) return kFaltaObjeto;
  if (FFuncionalidad == kSinEleccion) return kFaltaFuncionalidad;

  // The indices are turned into stored Ids and codes here; the checks above keep every index in
  // range.
  const qint32 grupo = FGrupos[FGrupo].codigo;
  const qint32 tipo = Tipos()[FTipo].codigo;
  const qint32 objeto = FObjetos[FObjeto].codigo;
  const qint32 funcionalidad = FFuncionalidades[FFuncionalidad].codigo;
  // The count and the update use the same five filters. Inactive rows never match, so a permission
  // whose only row is inactive gets a new row.
  auto filtrar = [&](TvdQuery& q) {
    q.AddFilter(QStringLiteral("vd_Estado"), qint32(1));
    q.AddFilter(QStringLiteral("Id_grupo"), grupo);
    q.AddFilter(QStringLiteral("Tipo_objeto"), tipo);
    q.AddFilter(QStringLiteral("Id_objeto"), objeto);
    q.AddFilter(QStringLiteral("Codigo_funcionalidad"), funcionalidad);
  };

  TvdQuery q(FProcess);
  q.EstablecerConexion(kOrigenPermisos);
  q.SetTableName(QStringLiteral("permiso"));
  // count(*) is passed as a field expression and read back through its alias Total.
  q.AddField(QStringLiteral("count(*) as Total"));
  filtrar(q);
  q.Open();
  const bool existe = !q.Eof() && q.FieldByName(QStringLiteral("Total")).AsLargeInt() > 0;
  q.Close();

  const QDateTime ahora = QDateTime::currentDateTime();
  const qint32 usuario = FProcess.session.userId;
  q.SetTableName(QStringLiteral("permiso"));
  // The grants and the modification audit go into both the update and the insert; the creation
  // audit and the four key values go only into the insert.
  q.AddField(QStringLiteral("Habilitado"), qint32(FHabilitado ? 1 : 0));
  q.AddField(QStringLiteral("Habilitado_Web"), qint32(FHabilitadoWeb ? 1 : 0));
  q.AddField(QStringLiteral("vd_Usuario_modificacion"), usuario);
  q.AddField(QStringLiteral("vd_Fecha_modificacion"), ahora);
  if (existe) {
    filtrar(q);
    q.Update();
    return QString();
  }
  q.AddField(QStringLiteral("vd_Estado"), qint32(1));
  q.AddField(QStringLiteral("vd_Usuario_creacion"), usuario);
  q.AddField(QStringLiteral("vd_Fecha_creacion"), ahora);
  q.AddField(QStringLiteral("Id_grupo"), grupo);
  q.AddField(QStringLiteral("Tipo_objeto"), tipo);
  q.AddField(QStringLiteral("Id_objeto"), objeto);
  q.AddField(QStringLiteral("Codigo_funcionalidad"), funcionalidad);
  q.Insert();
  return QString();
}

// --- the activity log copy ---------------------------------------------------------------

QString PermisoEditor::Sincronizar(const std::function<void(const QString&)>& estado) {
  // Only std::exception is caught. Its message goes through enmascararSecretos before it reaches
  // the run log, and the caller sees only "Error".
  try {
    copiar(estado);
    return QString();
  } catch (const std::exception& e) {
    FProcess.runLog().write(
        QStringLiteral("Sincronizar: %1").arg(vd::data::enmascararSecretos(QString::fromUtf8(e.what()))));
    return QStringLiteral("Error");
  }
}

void PermisoEditor::copiar(const std::function<void(const QString&)>& estado) {
  TvdQuery origen(FProcess);
  origen.EstablecerConexion(kOrigenPermisos);
  TvdQuery destino(FProcess);
  destino.EstablecerConexion(kOrigenCopiaBitacora);
  // A data source without a connection would take the rows and write them nowhere.
  if (!origen.TieneBackend() || !destino.TieneBackend())
    throw vd::data::EDatabaseError(QStringLiteral("El origen de datos %1 no tiene conexión")
                                       .arg(origen.TieneBackend() ? kOrigenCopiaBitacora : kOrigenPermisos));

  destino.SetSQL(
      QStringLiteral("select max(Idb) as Maximo from %1actividad_bitacora_copy").arg(destino.PrefijoTablas()));
  destino.Open();
  // This is where the read resumes: if 250 is the highest copied Idb, the first batch asks for
  // Idb>250. When no row comes back, the copy starts from 0.
  qint64 ultimo = destino.Eof() ? 0 : destino.FieldByName(QStringLiteral("Maximo")).AsLargeInt();

  int copiados = 0;
  bool errorEnDestino = false;
  // The loop ends when a batch comes back empty or the target reports an error; a short batch is
  // followed by one more read that finds nothing.
  while (!errorEnDestino) {
    // The log of the users database carries its own fixed name, whatever the connection's prefix.
    const QString lote = vd::data::dialect::firstRows(
        origen.TipoBaseDatos(),
        QStringLiteral("select * from de_actividad_bitacora where Idb>%1 order by Idb").arg(ultimo), kTamanoLote);
    // firstRows answers empty for a database type it cannot limit, which stops the copy before
    // anything is read.
    if (lote.isEmpty())
      throw vd::data::EDatabaseError(
          QStringLiteral("No se puede leer por lotes una base de datos de tipo '%1'").arg(origen.TipoBaseDatos()));
    origen.SetSQL(lote);
    origen.Open();
    if (origen.Eof()) break;
    const vd::data::TMemDataSet& filas = origen.DataSet();
    for (; !origen.Eof(); origen.Next()) {
      // ultimo follows each row as it is read, so a batch that ends at Idb 370 makes the next
      // batch ask for Idb>370.
      ultimo = origen.FieldByName(QStringLiteral("Idb")).AsLargeInt();
      // Each row gets its own insert: the target is closed and its table is named again before the
      // row's fields are added.
      destino.Close();
      destino.SetTableName(QStringLiteral("actividad_bitacora_copy"));
      for (int c = 0; c < filas.FieldCount(); ++c) {
        const vd::data::TField& campo = filas.Field(c);
        // A null stays null in the copy: the column is left to its default.
        if (campo.FieldName().compare(QLatin1String("RecId"), Qt::CaseInsensitive) == 0 || campo.IsNull()) continue;
        // Columns are added according to their type word; a type that none of these branches names
        // is left out of the inserted row.
        const QString tipo = vd::data::fieldTypeWord(campo.DataType());
        if (tipo == QLatin1String("entero") || tipo == QLatin1String("logico"))
          destino.AddField(campo.FieldName(), qint32(campo.AsInteger()));
        else if (tipo == QLatin1String("real"))
          destino.AddField(campo.FieldName(), campo.AsFloat());
        else if (tipo == QLatin1String("fecha") || tipo == QLatin1String("hora") || tipo == QLatin1String("fecha-hora"))
          destino.AddField(campo.FieldName(), campo.AsDateTime());
        else if (tipo == QLatin1String("texto") || tipo == QLatin1String("memo"))
          destino.AddField(campo.FieldName(), campo.AsString());
        else if (tipo == QLatin1String("blob"))
          destino.AddField(campo.FieldName(), campo.AsBytes());
      }
      destino.Insert();
      // A failed insert shows up as an error message on the target, not as an exception. It stops
      // the copy after that row and copiar returns normally, so Sincronizar answers empty.
      if (!destino.MensajeError().isEmpty()) {
        errorEnDestino = true;
        break;
      }
      ++copiados;
      // copiados counts rows across all batches, so the numbers in the messages keep rising from
      // 1.
      if (estado) estado(QStringLiteral("Grabando registro %1").arg(copiados));
    }
  }
}

}  // namespace vd::designers
