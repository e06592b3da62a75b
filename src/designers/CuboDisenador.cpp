/*
 * Backs the cube designer's grid with a table model whose rows are the definition's own Dimension
 * records, so what the grid edits is exactly what Datos writes. SetActualId reads a cube's row and
 * its dataset, opens the dataset's statement to get one row per result column, and then hands the
 * stored text to SetDatos, which overlays the XML form or the older key=value record onto those
 * rows. SetCubo instead builds the rows from a live pivot's fields, and CamposAceptados writes the
 * rows back onto a copy of those fields. Every full reload goes through reiniciar, so attached
 * views get a model reset.
 */
#include "CuboDisenador.h"

#include "data/DataSourceLookup.h"
#include "data/Process.h"
#include "data/TvdQuery.h"
#include "data/VariableSubstitution.h"

#include <QDateTime>
#include <algorithm>
#include <exception>

namespace vd::designers {

using vd::viewers::PivotArea;
using vd::viewers::PivotField;
using vd::viewers::PivotTotales;

namespace {

// A name of a fixed list as the list writes it ("fila" is "Fila"); any other text as it came.
QString comoEnLaLista(const QString& texto, const QStringList& lista) {
  // This is a linear, case-insensitive scan where the first match wins. For example, "FILA"
  // becomes "Fila", while "Arriba" is returned unchanged, so an unknown name is kept and shown as
  // it was typed.
  for (const QString& nombre : lista)
    if (nombre.compare(texto, Qt::CaseInsensitive) == 0) return nombre;
  return texto;
}

// Places the fields of an area one after the other from 0, in the order they had.
void numerarArea(std::vector<PivotField>& campos, PivotArea area) {
  // Pointers into campos stay valid here because the vector is never resized while they are held.
  std::vector<PivotField*> enArea;
  for (PivotField& c : campos)
    if (c.area == area) enArea.push_back(&c);
  // The sort is stable, so fields with equal posicion keep their vector order. For example, an
  // area holding positions 0, 1 and a moved field at 5 becomes 0, 1, 2.
  std::stable_sort(enArea.begin(), enArea.end(),
                   [](const PivotField* a, const PivotField* b) { return a->posicion < b->posicion; });
  int posicion = 0;
  for (PivotField* c : enArea) c->posicion = posicion++;
}

}  // namespace

// FProcess is held by reference, so the Process must outlive the model.
CuboDisenador::CuboDisenador(vd::data::Process& process, QObject* parent)
    : QAbstractTableModel(parent), FProcess(process) {}

// The list is built once, on the first call. Its alphabetical order is the order the grid's editor
// offers through ListaRole.
const QStringList& CuboDisenador::ubicaciones() {
  static const QStringList lista{QStringLiteral("Columna"), QStringLiteral("Dato"), QStringLiteral("Fila"),
                                 QStringLiteral("Filtro")};
  return lista;
}

const QStringList& CuboDisenador::tiposDeTotal() {
  static const QStringList lista{QStringLiteral("Contar"), QStringLiteral("Maximo"), QStringLiteral("Minimo"),
                                 QStringLiteral("Promedio"), QStringLiteral("Suma")};
  return lista;
}

void CuboDisenador::reiniciar(std::vector<Fila> filas) {
  // Replacing the rows between beginResetModel and endResetModel makes views drop every index they
  // cached. Assigning filas_ alone would leave them pointing at rows that may no longer exist.
  beginResetModel();
  filas_ = std::move(filas);
  endResetModel();
}

void CuboDisenador::SetActualId(int id) {
  // All state is cleared before any query runs, so an id of 0, or an exception from a later query,
  // leaves on-screen mode off, no pivot fields and no rows.
  FActualId = id;
  FSentenciaSQL.clear();
  FParametrosConexion.clear();
  enPantalla_ = false;
  cubo_.clear();
  reiniciar({});
  if (id == 0) return;

  vd::data::TvdQuery query(FProcess);
  query.EstablecerConexion(1);
  query.SetTableName(QStringLiteral("cubo"));
  query.AddField(QStringLiteral("Datos"));
  query.AddField(QStringLiteral("Id_conjunto_dato"));
  query.AddFilter(QStringLiteral("Id"), qint32(id));
  query.Open();
  QString datos;
  int conjunto = 0;
  // A missing cube row leaves datos empty and conjunto at 0. The dataset lookup then finds no row,
  // which leaves the statement empty and origen at 0.
  if (!query.Eof()) {
    datos = query.FieldByName(QStringLiteral("Datos")).AsString();
    conjunto = query.FieldByName(QStringLiteral("Id_conjunto_dato")).AsInteger();
  }
  query.Close();
  // The same query object is reused for the dataset row, with the new table, fields and filter.
  query.SetTableName(QStringLiteral("conjunto_dato"));
  query.AddField(QStringLiteral("Sentencias"));
  query.AddField(QStringLiteral("Id_origen_dato"));
  query.AddFilter(QStringLiteral("Id"), qint32(conjunto));
  query.Open();
  int origen = 0;
  if (!query.Eof()) {
    FSentenciaSQL = query.FieldByName(QStringLiteral("Sentencias")).AsString();
    origen = query.FieldByName(QStringLiteral("Id_origen_dato")).AsInteger();
  }
  FParametrosConexion = vd::data::registroDeOrigenDato(FProcess, origen);

  // Every column starts as a hidden filter row with totals on and no format or summary. SetDatos
  // then fills these rows from the stored text; an empty text makes them visible with "Suma".
  std::vector<Fila> filas;
  for (const QString& columna : columnasDeLaSentencia())
    filas.push_back({columna, false, QStringLiteral("Filtro"), true, QString(), QString()});
  reiniciar(std::move(filas));
  // SetDatos must run after reiniciar because it only updates rows that already exist, matched by
  // column name.
  SetDatos(datos);
}

// The columns of the dataset's result. The statement runs as stored, without the values of
// a search or a form, so only the table prefix every statement is written with is put in.
QStringList CuboDisenador::columnasDeLaSentencia() {
  vd::data::TvdQuery sentencia(FProcess);
  sentencia.SetParametrosConexion(FParametrosConexion);
  sentencia.SetSQL(vd::data::ponerPrefijoTablas(FSentenciaSQL, sentencia.PrefijoTablas()));
  sentencia.Open();
  // Only the field names of the result are kept. A column that the stored definition names but
  // that the result no longer has therefore gets no row.
  return sentencia.DataSet().FieldNames();
}

bool CuboDisenador::Grabar() {
  vd::data::TvdQuery query(FProcess);
  query.EstablecerConexion(1);
  query.SetTableName(QStringLiteral("cubo"));
  query.AddField(QStringLiteral("count(*) as Total"));
  query.AddFilter(QStringLiteral("Id"), qint32(FActualId));
  query.Open();
  // A count of 0 means the cube's row is gone, so nothing is written.
  if (query.FieldByName(QStringLiteral("Total")).AsInteger() == 0) return false;
  query.Close();
  query.SetTableName(QStringLiteral("cubo"));
  // Datos always produces the XML form, so saving a cube read from the older key=value record
  // stores it as XML from then on.
  query.AddField(QStringLiteral("Datos"), Datos());
  query.AddField(QStringLiteral("vd_Usuario_modificacion"), qint32(FProcess.session.userId));
  query.AddField(QStringLiteral("vd_Fecha_modificacion"), QDateTime::currentDateTime());
  query.AddFilter(QStringLiteral("Id"), qint32(FActualId));
  query.Update();
  return true;
}

void CuboDisenador::SetCubo(const std::vector<PivotField>& campos, bool totalGeneralFilas, bool totalGeneralColumnas) {
  // Setting the id to 0 turns Grabar's target off; PuedeAceptar stays true through enPantalla_.
  FActualId = 0;
  enPantalla_ = true;
  cubo_ = campos;
  std::vector<Fila> filas;
  for (const PivotField& c : campos) {
    // A summary name outside the five becomes an empty tipoTotal. An empty tipoTotal makes
    // CamposAceptados leave the field's own summary untouched.
    const auto resumen = vd::viewers::nombreResumen(c.resumen);
    filas.push_back({c.rotulo(), c.visible, vd::viewers::nombreArea(c.area), c.totales == PivotTotales::Automatico,
                     c.formato, tiposDeTotal().contains(resumen) ? resumen : QString()});
  }
  reiniciar(std::move(filas));
  // Each setter emits its signal only when its value actually changes.
  SetTotalGeneralFilas(totalGeneralFilas);
  SetTotalGeneralColumnas(totalGeneralColumnas);
}

std::vector<PivotField> CuboDisenador::CamposAceptados() const {
  // The work starts from a copy of the pivot's fields, so a field that no row names comes back
  // exactly as it was.
  std::vector<PivotField> campos = cubo_;
  for (const Fila& fila : filas_) {
    // Only the first field whose caption equals the row's name is updated; a later field with the
    // same caption is left untouched.
    const auto campo =
        std::find_if(campos.begin(), campos.end(), [&fila](const PivotField& c) { return c.rotulo() == fila.campo; });
    if (campo == campos.end()) continue;
    campo->visible = fila.visible;
    campo->formato = fila.formato;
    campo->totales = fila.totales ? PivotTotales::Automatico : PivotTotales::Ninguno;
    if (const auto resumen = resumenDeTipoTotal(fila.tipoTotal)) campo->resumen = *resumen;
    // Whoever changes a field's area expects it to move there: last in its new area.
    const auto area = areaDeUbicacion(fila.ubicacion);
    // An ubicacion text that names no area leaves the field in its current area.
    if (area && *area != campo->area) {
      const PivotArea anterior = campo->area;
      campo->area = *area;
      // The new posicion starts at the field count so that it sorts after the area's existing
      // fields. For example, with 4 fields, moving one from Fila (positions 0 and 1) to Dato
      // (position 0) gives it 4; renumbering then makes Dato 0 and 1, and Fila 0.
      campo->posicion = int(campos.size());
      // The old area is renumbered too, which closes the gap the moved field left.
      numerarArea(campos, anterior);
      numerarArea(campos, *area);
    }
  }
  return campos;
}

QString CuboDisenador::Datos() const {
  return CuboDefinicion::escribirXml(totalGeneralFilas_, totalGeneralColumnas_, filas_);
}

void CuboDisenador::SetDatos(const QString& texto) {
  // An empty text touches only visibility, totals and summary; each row keeps its ubicacion (a
  // fresh one is "Filtro") and its formato.
  if (texto.isEmpty()) {
    for (Fila& fila : filas_) {
      fila.visible = fila.totales = true;
      fila.tipoTotal = QStringLiteral("Suma");
    }
    SetTotalGeneralFilas(true);
    SetTotalGeneralColumnas(true);
  } else {
    // A definition the designer cannot read keeps what it applied: the list shows the
    // user what will be stored.
    try {
      // leerXml parses the whole text before any row changes, so malformed XML leaves the rows and
      // both switches as they were.
      if (CuboDefinicion::esXml(texto))
        aplicarDefinicion(texto);
      else
        aplicarRegistroAntiguo(texto);
    } catch (const std::exception&) {
    }
  }
  // A single dataChanged covers every cell, since any of them may have changed. It is skipped for
  // an empty list, where index(-1, …) would be invalid.
  if (!filas_.empty()) Q_EMIT dataChanged(index(0, 0), index(rowCount() - 1, kColumnas - 1));
}

void CuboDisenador::aplicarDefinicion(const QString& texto) {
  const CuboDefinicion definicion = CuboDefinicion::leerXml(texto);
  // A text without a Cubo element leaves both switches as they already were.
  if (definicion.totalGeneralFilas) SetTotalGeneralFilas(*definicion.totalGeneralFilas);
  if (definicion.totalGeneralColumnas) SetTotalGeneralColumnas(*definicion.totalGeneralColumnas);
  // Each Dimension is applied to every row with its name. If two Dimensions name the same column,
  // the later one wins.
  for (const CuboDefinicion::Dimension& d : definicion.dimensiones)
    for (Fila& fila : filas_) {
      if (fila.campo != d.campo) continue;
      fila.visible = d.visible;
      fila.ubicacion = comoEnLaLista(d.ubicacion, ubicaciones());
      fila.totales = d.totales;
      fila.formato = d.formato;
      // An empty TIPO_TOTAL reads as "Suma". A name outside the list is kept as written.
      fila.tipoTotal = d.tipoTotal.isEmpty() ? QStringLiteral("Suma") : comoEnLaLista(d.tipoTotal, tiposDeTotal());
    }
}

// The older key=value definition, read as the viewer reads it, so that the list shows what
// the cube showed and the first save keeps it.
void CuboDisenador::aplicarRegistroAntiguo(const QString& texto) {
  // Rows that the record does not list, including the data entry "Dias" that camposDelCubo skips,
  // keep their initial hidden filter state.
  for (const PivotField& campo : camposDelCubo(texto).campos)
    for (Fila& fila : filas_) {
      if (fila.campo != campo.campo) continue;
      fila.visible = campo.visible;
      fila.ubicacion = vd::viewers::nombreArea(campo.area);
      fila.totales = campo.totales == PivotTotales::Automatico;
      fila.formato = campo.formato;
      fila.tipoTotal = vd::viewers::nombreResumen(campo.resumen);
    }
}

void CuboDisenador::SetTotalGeneralFilas(bool valor) {
  // The single signal serves both switches, so listeners should re-read both getters when it
  // fires.
  if (totalGeneralFilas_ == valor) return;
  totalGeneralFilas_ = valor;
  Q_EMIT totalesGeneralesCambiados();
}

void CuboDisenador::SetTotalGeneralColumnas(bool valor) {
  if (totalGeneralColumnas_ == valor) return;
  totalGeneralColumnas_ = valor;
  Q_EMIT totalesGeneralesCambiados();
}

// --- QAbstractTableModel ------------------------------------------------------------------

int CuboDisenador::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(filas_.size()); }

int CuboDisenador::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : kColumnas; }

// The row check also rejects indexes left over from before a reset that removed rows.
QVariant CuboDisenador::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= rowCount()) return {};
  const Fila& fila = filas_[size_t(index.row())];
  const auto marca = [](bool valor) { return valor ? Qt::Checked : Qt::Unchecked; };
  switch (index.column()) {
    // The check-box columns answer only CheckStateRole and show no text.
    case Visible: return role == Qt::CheckStateRole ? QVariant(marca(fila.visible)) : QVariant();
    case Totales: return role == Qt::CheckStateRole ? QVariant(marca(fila.totales)) : QVariant();
    case Ubicacion:
      // ListaRole hands a combo-box editor its fixed choices; the cell's own text may still be
      // outside the list.
      if (role == ListaRole) return ubicaciones();
      break;
    case TipoTotal:
      if (role == ListaRole) return tiposDeTotal();
      break;
    default: break;
  }
  // Only Campo, Ubicacion, Formato and TipoTotal have display or edit text.
  if (role != Qt::DisplayRole && role != Qt::EditRole) return {};
  switch (index.column()) {
    case Campo: return fila.campo;
    case Ubicacion: return fila.ubicacion;
    case Formato: return fila.formato;
    case TipoTotal: return fila.tipoTotal;
    default: return {};
  }
}

bool CuboDisenador::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (!index.isValid() || index.row() >= rowCount()) return false;
  Fila& fila = filas_[size_t(index.row())];
  const int columna = index.column();
  // Any check state other than Qt::Checked, including partially checked, stores false.
  if (role == Qt::CheckStateRole && (columna == Visible || columna == Totales)) {
    (columna == Visible ? fila.visible : fila.totales) = value.toInt() == Qt::Checked;
  } else if (role == Qt::EditRole && (columna == Ubicacion || columna == Formato || columna == TipoTotal)) {
    // Typed texts are stored without checking them against the fixed lists. Campo cannot be set by
    // any role.
    QString& texto = columna == Ubicacion ? fila.ubicacion : columna == Formato ? fila.formato : fila.tipoTotal;
    texto = value.toString();
  } else {
    return false;
  }
  // Only the edited cell is reported as changed.
  Q_EMIT dataChanged(index, index);
  return true;
}

Qt::ItemFlags CuboDisenador::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  const Qt::ItemFlags base = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
  switch (index.column()) {
    case Campo: return base;
    case Visible:
    case Totales: return base | Qt::ItemIsUserCheckable;
    // Ubicacion, Formato and TipoTotal are editable; Campo is read-only.
    default: return base | Qt::ItemIsEditable;
  }
}

QVariant CuboDisenador::headerData(int section, Qt::Orientation orientation, int role) const {
  // The header names follow the order of the Columna enum.
  static const char* const nombres[kColumnas] = {"Campo", "Visible", "Totales", "Ubicacion", "Formato", "Tipo_total"};
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= kColumnas) return {};
  return QLatin1String(nombres[section]);
}

}  // namespace vd::designers
