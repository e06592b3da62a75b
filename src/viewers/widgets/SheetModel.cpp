/*
 * Presents one sheet of a Libro as a Qt table model and turns edits into cell writes. Reads go
 * through hoja().celda, which can return null for a position that was never written. Writes go
 * through celdaEditable, and a cell left with nothing in it is then removed with borrar. Every
 * change path (setData, escribirBloque, vaciar) ends in cambiado, which recalculates the whole
 * workbook, grows the grid, reports every cell as changed and calls alCambiar. The row and column
 * counts start at the used part plus a margin and only grow afterwards.
 */
#include "viewers/widgets/SheetModel.h"

#include "viewers/libro/CalculoLibro.h"
#include "viewers/libro/TextoCelda.h"

#include <QBrush>
#include <QColor>
#include <QFont>

namespace vd::viewers {

namespace {
// Caps used by crecerHasta and escribirBloque: the grid never grows past them, and pasted cells
// beyond them are never written.
constexpr int kMaxFilas = 1048576;
constexpr int kMaxColumnas = 16384;

// An explicit horizontal alignment wins; with General the value's type decides: numbers right,
// logical values and errors centred, any other type left. Vertical alignment is bottom in every
// case.
Qt::Alignment alineacion(const Celda& celda) {
  const Qt::Alignment vertical = Qt::AlignBottom;
  switch (celda.formato.alineacion) {
    case FormatoCelda::Alineacion::Izquierda: return Qt::AlignLeft | vertical;
    case FormatoCelda::Alineacion::Centro: return Qt::AlignHCenter | vertical;
    case FormatoCelda::Alineacion::Derecha: return Qt::AlignRight | vertical;
    case FormatoCelda::Alineacion::General: break;
  }
  switch (celda.valor.tipo) {
    case ValorCelda::Tipo::Numero: return Qt::AlignRight | vertical;
    case ValorCelda::Tipo::Logico:
    case ValorCelda::Tipo::Error: return Qt::AlignHCenter | vertical;
    default: return Qt::AlignLeft | vertical;
  }
}

// Puts '#' before the stored hex digits so that QColor parses them, e.g. "C00000" becomes
// "#C00000".
QColor color(const QString& rgb) { return QColor(QLatin1Char('#') + rgb); }
}  // namespace

SheetModel::SheetModel(Libro& libro, int hoja, QObject* parent)
    : QAbstractTableModel(parent), libro_(libro), hoja_(hoja) {
  // The grid shows 100 rows and 10 columns past the used part, but never fewer than 200 by 26;
  // e.g. 150 used rows give 250 rows, and 30 used rows give 200.
  filas_ = std::max(kFilasMinimas, this->hoja().filas() + 100);
  columnas_ = std::max(kColumnasMinimas, this->hoja().columnas() + 10);
}

// The table is flat, so a valid parent has no children.
int SheetModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : filas_; }

int SheetModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : columnas_; }

QVariant SheetModel::data(const QModelIndex& index, int role) const {
  const Celda* celda = hoja().celda(index.row(), index.column());
  // A position without a cell answers only alignment, so empty positions align like text.
  if (!celda) return role == Qt::TextAlignmentRole ? QVariant(int(Qt::AlignLeft | Qt::AlignBottom)) : QVariant();
  switch (role) {
    // DisplayRole is the value in its number format; EditRole is the text to retype, which setData
    // compares against.
    case Qt::DisplayRole: return textoCelda::mostrar(celda->valor, celda->formato.numero);
    case Qt::EditRole: return textoCelda::paraEditar(*celda);
    case Qt::TextAlignmentRole: return int(alineacion(*celda));
    case Qt::FontRole: {
      // No font is returned unless some style is set, so the view keeps its own font.
      if (!celda->formato.negrita && !celda->formato.cursiva && !celda->formato.subrayado) return QVariant();
      QFont f;
      f.setBold(celda->formato.negrita);
      f.setItalic(celda->formato.cursiva);
      f.setUnderline(celda->formato.subrayado);
      return f;
    }
    case Qt::ForegroundRole:
      // Error values are drawn dark red, whatever text colour the cell has.
      if (celda->valor.esError()) return QBrush(QColor(0xC0, 0x00, 0x00));
      return celda->formato.colorTexto.isEmpty() ? QVariant() : QBrush(color(celda->formato.colorTexto));
    case Qt::BackgroundRole:
      return celda->formato.colorFondo.isEmpty() ? QVariant() : QBrush(color(celda->formato.colorFondo));
    case Qt::ToolTipRole:
      if (!celda->tieneFormula()) return QVariant();
      if (celda->noEvaluada)
        return QStringLiteral("=%1\nEsta fórmula no se puede calcular aquí: muestra el valor guardado en el libro.")
            .arg(celda->formula);
      return QString(QLatin1Char('=') + celda->formula);
    // Read by SheetDelegate to paint the corner mark.
    case kRolNoEvaluada: return celda->noEvaluada;
    default: return QVariant();
  }
}

QVariant SheetModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role == Qt::TextAlignmentRole) return int(Qt::AlignCenter);
  if (role != Qt::DisplayRole) return QVariant();
  return orientation == Qt::Horizontal ? referencia::letrasDeColumna(section) : QString::number(section + 1);
}

Qt::ItemFlags SheetModel::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  return Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsEditable;
}

bool SheetModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (!index.isValid() || role != Qt::EditRole) return false;
  const QString texto = value.toString();
  const Celda* actual = hoja().celda(index.row(), index.column());
  // Closing an editor without changing anything must not recalculate or report a change, so
  // identical text returns before any write.
  if (actual && textoCelda::paraEditar(*actual) == texto) return false;  // nothing changed
  // Blank text on an absent cell would only create a cell and delete it again.
  if (!actual && texto.trimmed().isEmpty()) return false;
  Celda& celda = hoja().celdaEditable(index.row(), index.column());
  textoCelda::escribir(celda, texto);
  // A cell with neither value nor format is removed, so erasing text does not enlarge the sheet's
  // used part.
  if (celda.estaVacia()) hoja().borrar(index.row(), index.column());
  // Passes the 1-based extents so that crecerHasta keeps the margin past the cell; e.g. editing
  // row index 299 calls cambiado(300, …), which grows the grid to at least 400 rows.
  cambiado(index.row() + 1, index.column() + 1);
  return true;
}

void SheetModel::escribirBloque(int fila, int columna, const QList<QStringList>& textos) {
  int filaHasta = fila, columnaHasta = columna;
  // Rows past kMaxFilas and columns past kMaxColumnas are dropped; the rows may differ in length.
  for (int i = 0; i < textos.size() && fila + i < kMaxFilas; ++i) {
    for (int j = 0; j < textos[i].size() && columna + j < kMaxColumnas; ++j) {
      Celda& celda = hoja().celdaEditable(fila + i, columna + j);
      textoCelda::escribir(celda, textos[i][j]);
      if (celda.estaVacia()) hoja().borrar(fila + i, columna + j);
      // Tracks one past the furthest cell written, which cambiado uses for growth.
      filaHasta = std::max(filaHasta, fila + i + 1);
      columnaHasta = std::max(columnaHasta, columna + j + 1);
    }
  }
  // The workbook is recalculated once for the whole block, not once per cell.
  cambiado(filaHasta, columnaHasta);
}

void SheetModel::vaciar(const QList<RangoCeldas>& rangos) {
  bool algo = false;
  for (const RangoCeldas& r : rangos) {
    // Positions are collected first, because borrar removes entries from the collection being
    // iterated.
    QList<std::pair<int, int>> posiciones;
    for (const auto& [posicion, celda] : hoja().celdas())
      if (r.contiene(posicion.first, posicion.second)) posiciones << posicion;
    for (const auto& [f, c] : posiciones) {
      Celda& celda = hoja().celdaEditable(f, c);
      // Only the value, the formula and the flag are reset; formato stays, so a formatted cell
      // remains as an empty cell.
      celda.valor = ValorCelda();
      celda.formula.clear();
      celda.noEvaluada = false;
      if (celda.estaVacia()) hoja().borrar(f, c);
      algo = true;
    }
  }
  // Emptying never needs growth, hence extents 0; when no cell fell in any range, nothing is
  // recalculated or reported.
  if (algo) cambiado(0, 0);
}

void SheetModel::cambiado(int filaHasta, int columnaHasta) {
  // The whole workbook is recalculated because formulas anywhere, including other sheets, may
  // depend on the changed cells.
  CalculoLibro::recalcular(libro_);
  crecerHasta(filaHasta + 100, columnaHasta + 10);
  refrescar();
  if (alCambiar) alCambiar();
}

void SheetModel::crecerHasta(int filas, int columnas) {
  filas = std::min(filas, kMaxFilas);
  columnas = std::min(columnas, kMaxColumnas);
  if (filas > filas_) {
    // New rows are announced through beginInsertRows and endInsertRows so that attached views
    // learn of the larger range.
    beginInsertRows(QModelIndex(), filas_, filas - 1);
    filas_ = filas;
    endInsertRows();
  }
  if (columnas > columnas_) {
    beginInsertColumns(QModelIndex(), columnas_, columnas - 1);
    columnas_ = columnas;
    endInsertColumns();
  }
}

void SheetModel::refrescar() {
  // The guard avoids building invalid indexes for an empty grid.
  if (filas_ > 0 && columnas_ > 0) Q_EMIT dataChanged(index(0, 0), index(filas_ - 1, columnas_ - 1));
}

}  // namespace vd::viewers
