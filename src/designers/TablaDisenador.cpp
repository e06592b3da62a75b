/*
 * Holds one table definition as a Qt table model whose rows are the fields, plus a list of
 * candidate source fields for automatic assignments. The constructor reads those candidates once.
 * SetTabla chooses the metadata table, and so the column that holds the text, so it must come
 * before SetActualId. SetActualId loads a row and hands its text to SetDefinicion, which rebuilds
 * the rows and matches the saved assignments against the candidates. definicion() builds a
 * DefinicionTabla back from the rows, and Grabar writes its XML form to the same row. sincronizar
 * appends rows for fields that MantenimientoTabla adds.
 */
#include "TablaDisenador.h"

#include "data/DefinicionTabla.h"
#include "data/FieldTypeNames.h"
#include "data/Process.h"
#include "data/TvdQuery.h"
#include "designers/MantenimientoTabla.h"

#include <QDateTime>

namespace vd::designers {

using vd::data::DefinicionTabla;
using vd::data::ReferenciaCampo;
using vd::data::TvdQuery;

// The text shown in the Referencia column: 1 gives "Tabla", 2 gives "Lista", and any other value
// gives an empty string.
QString TablaDisenador::Fila::tipoReferencia() const {
  return idTipoReferencia == 1 ? QStringLiteral("Tabla") : idTipoReferencia == 2 ? QStringLiteral("Lista") : QString();
}

const QStringList& TablaDisenador::tipos() {
  // Built once on the first call, so the returned reference stays valid afterwards; data() offers
  // it under ListaRole for the Tipo column.
  static const QStringList lista = {QStringLiteral("texto"),      QStringLiteral("entero"), QStringLiteral("real"),
                                    QStringLiteral("logico"),     QStringLiteral("fecha"),  QStringLiteral("hora"),
                                    QStringLiteral("fecha-hora"), QStringLiteral("memo"),   QStringLiteral("blob"),
                                    QStringLiteral("hexadecimal")};
  return lista;
}

TablaDisenador::TablaDisenador(vd::data::Process& process, QObject* parent)
    : QAbstractTableModel(parent), FProcess(process) {
  // Candidates are read only here. SetDefinicion later clears and refills campoDestino but never
  // this list, so a table defined after construction is not offered.
  leerCandidatos();
}

void TablaDisenador::leerCandidatos() {
  TvdQuery q(FProcess);
  q.EstablecerConexion(1);
  q.SetTableName(QStringLiteral("tabla"));
  q.AddField(QStringLiteral("Id"));
  q.AddField(QStringLiteral("Nombre"));
  q.AddField(QStringLiteral("Datos"));
  q.AddOrderBy(QStringLiteral("Nombre"));
  q.Open();
  for (; !q.Eof(); q.Next()) {
    const QString datos = q.FieldByName(QStringLiteral("Datos")).AsString();
    // Only texts carrying the XML declaration are parsed; definitions in the older form give no
    // candidates.
    if (!datos.contains(QLatin1String("<?xml"))) continue;
    // A damaged definition of another table offers nothing to assign from.
    try {
      // The parse completes before any candidate is appended, so a definition that throws adds
      // none of its fields.
      const DefinicionTabla otra = DefinicionTabla::leerXml(datos);
      // One candidate per field of the other table, starting unassigned (empty destination).
      for (const auto& campo : otra.campos)
        asignaciones_ << Asignacion{q.FieldByName(QStringLiteral("Nombre")).AsString(), campo.nombre, QString()};
    } catch (const std::exception&) {
    }
  }
}

QString TablaDisenador::columnaDefinicion() const {
  // Only "tabla" keeps its definition in Datos; any other table name, such as "conjunto_dato" or
  // "grafico", uses Parametros.
  return FTabla == QLatin1String("tabla") ? QStringLiteral("Datos") : QStringLiteral("Parametros");
}

void TablaDisenador::SetTabla(const QString& tabla) {
  // The rows do not change, but resetting makes attached views re-read everything that depends on
  // the table.
  beginResetModel();
  FTabla = tabla;
  endResetModel();
}

void TablaDisenador::SetActualId(int id) {
  FActualId = id;
  // Cleared first so that id 0 or a missing row leaves no name or connection from the previous
  // load.
  FNombreTabla.clear();
  FIdConexion = 0;
  if (id == 0) return SetDefinicion(QString());
  TvdQuery q(FProcess);
  q.EstablecerConexion(1);
  q.SetTableName(FTabla);
  q.AddField(columnaDefinicion());
  // Only "tabla" rows carry a name and a data source; sincronizar needs both.
  if (FTabla == QLatin1String("tabla")) {
    q.AddField(QStringLiteral("Nombre"));
    q.AddField(QStringLiteral("Id_origen_dato"));
  }
  q.AddFilter(QStringLiteral("Id"), qint32(id));
  q.Open();
  // A row that is gone loads as an empty definition, the same as id 0.
  if (q.Eof()) return SetDefinicion(QString());
  if (FTabla == QLatin1String("tabla")) {
    FNombreTabla = q.FieldByName(QStringLiteral("Nombre")).AsString();
    FIdConexion = int(q.FieldByName(QStringLiteral("Id_origen_dato")).AsLargeInt());
  }
  SetDefinicion(q.FieldByName(columnaDefinicion()).AsString());
}

void TablaDisenador::SetDefinicion(const QString& texto) {
  // The mode follows the presence of the XML declaration; it decides below whether keys, flags and
  // references are taken.
  FEnModoXML = texto.contains(QLatin1String("<?xml"));
  // Parsed before beginResetModel, so a throw leaves the rows untouched and no reset half open.
  const DefinicionTabla definicion = DefinicionTabla::leer(texto);
  beginResetModel();
  filas_.clear();
  expresionDescriptiva = definicion.expresionDescriptiva;
  expresionDescriptivaLarga = definicion.expresionDescriptivaLarga;
  for (const auto& campo : definicion.campos) {
    // RecId never becomes a row, and definicion() builds its fields only from rows.
    if (campo.nombre == QLatin1String("RecId")) continue;
    Fila f;
    f.nombre = campo.nombre;
    f.tipo = campo.tipo;
    f.largo = campo.largo;
    f.descripcion = campo.descripcion;
    f.formato = campo.formato;
    // The older form has no keys, flags nor references.
    if (FEnModoXML) {
      f.clave = campo.esLlave;
      f.obligatorio = campo.obligatorio;
      f.idTipoReferencia = campo.referencia.tipo;
      if (campo.referencia.tipo != 0) f.detalleReferencia = campo.referencia.detalleXml();
    }
    filas_ << f;
  }
  // Every destination is cleared first, so assignments from a previously loaded definition do not
  // linger.
  for (auto& a : asignaciones_) a.campoDestino.clear();
  // Each saved assignment goes to the first candidate with the same source table and field. One
  // with no candidate is dropped, and definicion() will not write it back.
  for (const auto& dada : definicion.asignaciones)
    for (auto& a : asignaciones_)
      if (a.tablaOrigen == dada.tablaOrigen && a.campoOrigen == dada.campoOrigen) {
        a.campoDestino = dada.campoDestino;
        break;
      }
  endResetModel();
}

QStringList TablaDisenador::destinos() const {
  // The leading empty entry stands for "not assigned", matching an empty campoDestino.
  QStringList lista{QString()};
  for (const auto& f : filas_) lista << f.nombre;
  return lista;
}

void TablaDisenador::agregar() {
  // Appends at the end: with 3 rows the new row is index 3, with the Fila defaults ("texto",
  // length 30).
  beginInsertRows({}, int(filas_.size()), int(filas_.size()));
  filas_ << Fila{};
  endInsertRows();
}

void TablaDisenador::eliminar(int fila) {
  // An out-of-range row is ignored without a signal.
  if (fila < 0 || fila >= filas_.size()) return;
  beginRemoveRows({}, fila, fila);
  filas_.removeAt(fila);
  endRemoveRows();
}

void TablaDisenador::cambiarTipoReferencia(int fila, int tipo) {
  // Only kinds 0 to 2 are accepted; only the Referencia cell is reported, since its text is the
  // only one that changes.
  if (fila < 0 || fila >= filas_.size() || tipo < 0 || tipo > 2) return;
  filas_[fila].idTipoReferencia = tipo;  // the detail stays: going back finds it again
  Q_EMIT dataChanged(index(fila, Referencia), index(fila, Referencia));
}

void TablaDisenador::setDetalleReferencia(int fila, const QString& detalle) {
  // No dataChanged is emitted, because no column shows the detail.
  if (fila < 0 || fila >= filas_.size()) return;
  filas_[fila].detalleReferencia = detalle;
}

QString TablaDisenador::sincronizar() {
  DefinicionTabla definicion;
  // Only the name, type and length of each row go to the synchronisation.
  for (const auto& f : filas_) definicion.campos << vd::data::CampoDefinicion::de(f.nombre, f.tipo, f.largo);
  // Fields from index antes onward are taken as new. For example, with 5 rows and 2 added, rows 5
  // and 6 are inserted.
  const int antes = int(definicion.campos.size());
  const int agregados = MantenimientoTabla(FProcess).sincronizar(definicion, FNombreTabla, FIdConexion);
  if (agregados > 0) {
    beginInsertRows({}, antes, antes + agregados - 1);
    for (int i = antes; i < definicion.campos.size(); ++i) {
      Fila f;
      f.nombre = definicion.campos[i].nombre;
      f.tipo = definicion.campos[i].tipo;
      f.largo = definicion.campos[i].largo;
      // idTipo is derived from the type word here only; rows loaded by SetDefinicion keep the
      // default 1.
      f.idTipo = int(vd::data::fieldTypeOfWord(f.tipo));
      filas_ << f;
    }
    endInsertRows();
  }
  return MantenimientoTabla::mensajeSincronizar(agregados);
}

QString TablaDisenador::Definicion() const { return definicion().escribirXml(); }

DefinicionTabla TablaDisenador::definicion() const {
  DefinicionTabla definicion;
  definicion.nombre = FTabla;
  definicion.expresionDescriptiva = expresionDescriptiva.trimmed();
  definicion.expresionDescriptivaLarga = expresionDescriptivaLarga.trimmed();
  for (const auto& f : filas_) {
    auto campo = vd::data::CampoDefinicion::de(f.nombre, f.tipo, f.largo);
    campo.formato = f.formato;
    campo.descripcion = f.descripcion;
    campo.esLlave = f.clave;
    campo.obligatorio = f.obligatorio;
    // A detail in either form is read; the kind chosen on the row is the one that counts.
    campo.referencia = ReferenciaCampo::leerDetalle(f.idTipoReferencia, f.detalleReferencia);
    campo.referencia.tipo = f.idTipoReferencia;
    if (f.idTipoReferencia != 1) campo.referencia.tabla.clear();
    if (f.idTipoReferencia != 2) campo.referencia.opciones.clear();
    definicion.campos << campo;
  }
  // Only candidates with a destination are written.
  for (const auto& a : asignaciones_)
    if (!a.campoDestino.isEmpty())
      definicion.asignaciones << vd::data::Asignacion{a.tablaOrigen, a.campoOrigen, a.campoDestino};
  return definicion;
}

bool TablaDisenador::Grabar() {
  const QString texto = Definicion();  // a detail that cannot be read stops here, before any write
  TvdQuery q(FProcess);
  q.EstablecerConexion(1);
  // The row is counted first; when it is gone, false returns before Update, so nothing is written.
  q.SetSQL(
      QStringLiteral("select count(*) as Total from %1%2 where Id = %3").arg(q.PrefijoTablas(), FTabla).arg(FActualId));
  q.Open();
  if (q.Eof() || q.FieldByName(QStringLiteral("Total")).AsLargeInt() == 0) return false;
  // The same query object is closed and reused for the update.
  q.Close();
  q.SetTableName(FTabla);
  q.AddField(QStringLiteral("vd_Usuario_modificacion"), qint32(FProcess.session.userId));
  q.AddField(QStringLiteral("vd_Fecha_modificacion"), QDateTime::currentDateTime());
  q.AddField(columnaDefinicion(), texto);
  q.AddFilter(QStringLiteral("Id"), qint32(FActualId));
  q.Update();
  return true;
}

// --- the grid ----------------------------------------------------------------------------

int TablaDisenador::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(filas_.size()); }
// A flat table: a valid parent has no children, so both counts are 0 for it.
int TablaDisenador::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : kColumnas; }

QVariant TablaDisenador::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= filas_.size()) return {};
  const Fila& f = filas_[index.row()];
  // ListaRole answers only for the Tipo column, with the fixed type list.
  if (role == ListaRole && index.column() == Tipo) return tipos();
  const bool marca = index.column() == Clave || index.column() == Obligatorio;
  // Check state is given only for the Clave and Obligatorio columns.
  if (role == Qt::CheckStateRole && marca)
    return (index.column() == Clave ? f.clave : f.obligatorio) ? Qt::Checked : Qt::Unchecked;
  // Roles other than display and edit give nothing, and the switch below has no case for Clave or
  // Obligatorio, so those cells show no text.
  if (role != Qt::DisplayRole && role != Qt::EditRole) return {};
  switch (index.column()) {
    case Nombre: return f.nombre;
    case Tipo: return f.tipo;
    case Largo: return f.largo;
    case Descripcion: return f.descripcion;
    case Referencia: return f.tipoReferencia();
    case Formato: return f.formato;
    default: return {};
  }
}

bool TablaDisenador::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (!index.isValid() || index.row() >= filas_.size()) return false;
  Fila& f = filas_[index.row()];
  if (role == Qt::CheckStateRole) {
    // The value is compared as an int with Qt::Checked, so a partially checked state counts as
    // unchecked.
    const bool marcado = value.toInt() == Qt::Checked;
    if (index.column() == Clave)
      f.clave = marcado;
    else if (index.column() == Obligatorio)
      f.obligatorio = marcado;
    else
      return false;
  } else if (role == Qt::EditRole) {
    switch (index.column()) {
      // The name is cut to 50 characters before trimming, so a name with outer spaces can end
      // shorter than 50.
      case Nombre: f.nombre = value.toString().left(50).trimmed(); break;
      // The type is stored as given; it is not checked against tipos(), and idTipo is not updated.
      case Tipo: f.tipo = value.toString(); break;
      // A negative length becomes 0.
      case Largo: f.largo = qMax(0, value.toInt()); break;
      case Descripcion: f.descripcion = value.toString().left(30); break;
      case Formato: f.formato = value.toString().left(20); break;
      // Clave, Obligatorio and Referencia reject EditRole.
      default: return false;
    }
  } else {
    return false;
  }
  // Only the edited cell is reported.
  Q_EMIT dataChanged(index, index);
  return true;
}

Qt::ItemFlags TablaDisenador::flags(const QModelIndex& index) const {
  Qt::ItemFlags f = QAbstractTableModel::flags(index);
  // Clave and Obligatorio are checkable but not editable. Referencia is neither, and changes only
  // through cambiarTipoReferencia.
  if (index.column() == Clave || index.column() == Obligatorio) return f | Qt::ItemIsUserCheckable;
  if (index.column() == Referencia) return f;
  return f | Qt::ItemIsEditable;
}

QVariant TablaDisenador::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
  static const char* const nombres[] = {"Nombre", "Tipo",       "Largo",       "Descripcion",
                                        "Clave",  "Referencia", "Obligatorio", "Formato"};
  // The names follow the Columna order; any section outside 0 to kColumnas-1 gives nothing.
  return section >= 0 && section < kColumnas ? QString::fromLatin1(nombres[section]) : QVariant();
}

}  // namespace vd::designers
