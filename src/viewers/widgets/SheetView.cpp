/*
 * Shows a SheetModel as a spreadsheet grid and handles its keyboard editing, its clipboard and its
 * frozen panes. Frozen rows, frozen columns and their corner are extra QTableViews, laid as
 * children over the main view and sharing its model and selection model. colocarFijas sizes them,
 * and scroll-bar connections keep them aligned with the main view. aplicarHoja applies the sheet's
 * widths, heights and merges to each view, and a column width dragged by hand is written back into
 * the sheet in character units. Copy, cut, paste and delete go through textoSeleccion and the
 * model's escribirBloque and vaciar.
 */
#include "viewers/widgets/SheetView.h"

#include "viewers/widgets/SheetModel.h"

#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>

namespace vd::viewers {

// Draws the mark of a formula kept at its stored value, and starts an editor empty when
// editing began with a typed key (the key then becomes its first character).
class SheetDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  // True only during one edit() call that was started by a typed key.
  bool empezarVacio = false;

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QStyledItemDelegate::paint(painter, option, index);
    // Only cells the model flags with kRolNoEvaluada get the mark.
    if (!index.data(SheetModel::kRolNoEvaluada).toBool()) return;
    const QRect r = option.rect;
    // The triangle's side is at most 7 px and at most half the row height; e.g. a 10 px row gives
    // 5.
    const int lado = std::min(7, r.height() / 2);
    // The top-right corner, plus points one side's length along the top edge and down the right
    // edge, form a small triangle in that corner.
    const QPolygon marca(
        {QPoint(r.right() - lado, r.top()), QPoint(r.right(), r.top()), QPoint(r.right(), r.top() + lado)});
    // Saving and restoring keeps the pen, brush and antialiasing from carrying over to later
    // items.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    painter->setBrush(QColor(0xE0, 0x7B, 0x00));
    painter->drawPolygon(marca);
    painter->restore();
  }

  void setEditorData(QWidget* editor, const QModelIndex& index) const override {
    // The line edit is left empty so that the typed key that opened it becomes its first
    // character; F2 or a double click leaves the flag false and loads the cell's edit text.
    if (auto* line = qobject_cast<QLineEdit*>(editor); line && empezarVacio) {
      line->clear();
      return;
    }
    QStyledItemDelegate::setEditorData(editor, index);
  }
};

namespace {

// Characters of a column's width in pixels, as spreadsheet programs measure it (the
// width of "0" in the sheet's font, plus padding).
int pixelesDeAncho(double caracteres, const QFontMetrics& fm) {
  // With the default 8.43 characters and a 7 px "0", this gives int(59.01 + 5 + 0.5) = 64 px; the
  // added 0.5 rounds to the nearest pixel.
  return int(caracteres * fm.horizontalAdvance(QLatin1Char('0')) + 5 + 0.5);
}

}  // namespace

SheetView::SheetView(SheetModel* model, QWidget* parent) : QTableView(parent), model_(model) {
  setModel(model);
  delegate_ = new SheetDelegate(this);
  setItemDelegate(delegate_);
  // AnyKeyPressed makes typing start editing; edit() below decides whether the editor starts
  // empty.
  setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                  QAbstractItemView::AnyKeyPressed);
  setSelectionMode(QAbstractItemView::ExtendedSelection);
  setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
  setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
  setWordWrap(true);
  setStyleSheet(
      QStringLiteral("QTableView { gridline-color: #d4d4d4; selection-background-color: #cfe3f6; "
                     "selection-color: black; }"));
  verticalHeader()->setDefaultSectionSize(20);
  verticalHeader()->setSectionResizeMode(QHeaderView::Interactive);
  // 8.43 characters is the width of columns for which the sheet stores none.
  horizontalHeader()->setDefaultSectionSize(pixelesDeAncho(8.43, fontMetrics()));
  aplicarHoja(this);
  const Hoja& hoja = model_->hoja();
  // Frozen views are made after the main view's sizes are set, because nuevaFija copies its
  // default section sizes and its header width.
  if (hoja.filasFijas > 0) filasFijas_ = nuevaFija();
  if (hoja.columnasFijas > 0) columnasFijas_ = nuevaFija();
  // The corner is created last, so as the newest sibling it lies above both strips.
  if (hoja.filasFijas > 0 && hoja.columnasFijas > 0) esquina_ = nuevaFija();
  // A width or height changed by hand is the sheet's from then on.
  connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this](int columna, int, int ancho) {
    // This inverts pixelesDeAncho and rounds to two decimals; e.g. 64 px with a 7 px "0" gives
    // (64-5)/7 = 8.4286, stored as 8.43, and never below 0.
    const double caracteres = (ancho - 5.0) / fontMetrics().horizontalAdvance(QLatin1Char('0'));
    model_->hoja().anchoColumnas.insert(columna, std::max(0.0, std::round(caracteres * 100) / 100));
    // The frozen views' headers are Fixed, so their widths follow the main view's here.
    for (QTableView* v : {filasFijas_, columnasFijas_, esquina_})
      if (v) v->setColumnWidth(columna, ancho);
    colocarFijas();
  });
  if (filasFijas_ || columnasFijas_) {
    // Only the main view's scroll bars are used: frozen columns follow it vertically and frozen
    // rows follow it horizontally, so each frozen part moves only along the axis it is not frozen
    // on.
    if (columnasFijas_)
      connect(verticalScrollBar(), &QScrollBar::valueChanged, columnasFijas_->verticalScrollBar(),
              &QScrollBar::setValue);
    if (filasFijas_)
      connect(horizontalScrollBar(), &QScrollBar::valueChanged, filasFijas_->horizontalScrollBar(),
              &QScrollBar::setValue);
    colocarFijas();
  }
  setCurrentIndex(model_->index(0, 0));
}

// Sizes for positions beyond the model's current counts are skipped. Row heights are in points,
// converted at 96/72 pixels per point, e.g. 15 pt becomes 20 px. Merged ranges become spans.
void SheetView::aplicarHoja(QTableView* vista) {
  const Hoja& hoja = model_->hoja();
  const QFontMetrics fm(font());
  for (auto it = hoja.anchoColumnas.cbegin(); it != hoja.anchoColumnas.cend(); ++it)
    if (it.key() < model_->columnCount()) vista->setColumnWidth(it.key(), pixelesDeAncho(it.value(), fm));
  for (auto it = hoja.altoFilas.cbegin(); it != hoja.altoFilas.cend(); ++it)
    if (it.key() < model_->rowCount()) vista->setRowHeight(it.key(), int(it.value() * 96.0 / 72.0 + 0.5));
  for (const RangoCeldas& r : hoja.combinadas)
    vista->setSpan(r.fila1, r.columna1, r.fila2 - r.fila1 + 1, r.columna2 - r.columna1 + 1);
}

QTableView* SheetView::nuevaFija() {
  auto* v = new QTableView(this);
  v->setModel(model_);
  // With a shared selection model, the current cell and the selection are the same in every part.
  v->setSelectionModel(selectionModel());
  v->setItemDelegate(new SheetDelegate(v));  // a delegate serves one view's editors
  v->setFocusPolicy(Qt::NoFocus);
  v->setAutoScroll(false);  // the current cell moving below must not scroll the frozen part
  // Editing happens only in the main view, whose delegate_ receives the empezarVacio setting.
  v->setEditTriggers(QAbstractItemView::NoEditTriggers);
  v->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  v->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  v->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
  v->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
  v->setStyleSheet(styleSheet() + QStringLiteral(" QTableView { border: none; border-bottom: 1px solid #8a8a8a; "
                                                 "border-right: 1px solid #8a8a8a; }"));
  v->verticalHeader()->setDefaultSectionSize(verticalHeader()->defaultSectionSize());
  v->horizontalHeader()->setDefaultSectionSize(horizontalHeader()->defaultSectionSize());
  // Matching the header width lines the frozen columns up with the main view's columns;
  // colocarFijas matches it again each time it runs.
  v->verticalHeader()->setFixedWidth(verticalHeader()->sizeHint().width());
  v->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  v->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  aplicarHoja(v);
  v->show();
  return v;
}

// The frozen views lie over the scrolling one: rows across the top, columns down the
// left, the corner over both.
void SheetView::colocarFijas() {
  const Hoja& hoja = model_->hoja();
  // Geometry is relative to the main view, inside its frame. Each frozen view includes its own
  // headers, so its size starts from the header width or height.
  const int x0 = frameWidth(), y0 = frameWidth();
  const int cabeceraV = verticalHeader()->width(), cabeceraH = horizontalHeader()->height();
  int alto = cabeceraH, ancho = cabeceraV;
  // E.g. 2 frozen rows of 20 px under a 20 px header give alto = 60; the strip is made 61 px tall,
  // one more than its contents.
  for (int f = 0; f < hoja.filasFijas; ++f) alto += rowHeight(f);
  for (int c = 0; c < hoja.columnasFijas; ++c) ancho += columnWidth(c);
  // The row strip spans the whole visible width and the column strip the whole visible height,
  // headers included.
  const int anchoVista = viewport()->width() + cabeceraV, altoVista = viewport()->height() + cabeceraH;
  for (QTableView* v : {filasFijas_, columnasFijas_, esquina_})
    if (v) v->verticalHeader()->setFixedWidth(cabeceraV);
  if (filasFijas_) {
    filasFijas_->setGeometry(x0, y0, anchoVista, alto + 1);
    // The scroll positions are set again here because the valueChanged connections act only when a
    // value changes.
    filasFijas_->horizontalScrollBar()->setValue(horizontalScrollBar()->value());
  }
  if (columnasFijas_) {
    columnasFijas_->setGeometry(x0, y0, ancho + 1, altoVista);
    columnasFijas_->verticalScrollBar()->setValue(verticalScrollBar()->value());
  }
  if (esquina_) esquina_->setGeometry(x0, y0, ancho + 1, alto + 1);
}

void SheetView::resizeEvent(QResizeEvent* event) {
  QTableView::resizeEvent(event);
  // The strips are sized from the viewport, so they are placed again after every resize.
  colocarFijas();
}

// Moving with the keys into the part under the frozen rows or columns scrolls it back into view.
QModelIndex SheetView::moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) {
  const QModelIndex actual = QTableView::moveCursor(cursorAction, modifiers);
  const Hoja& hoja = model_->hoja();
  // The base move keeps a cell visible in the whole viewport, part of which the frozen strip
  // covers. Moving left can therefore stop under the strip; this scrolls back by the overlap, e.g.
  // a frozen width of 64 and a cell at x = 30 scroll 34 px left.
  if (hoja.columnasFijas > 0 && cursorAction == MoveLeft && actual.column() >= hoja.columnasFijas) {
    int ancho = 0;
    for (int c = 0; c < hoja.columnasFijas; ++c) ancho += columnWidth(c);
    if (visualRect(actual).topLeft().x() < ancho)
      horizontalScrollBar()->setValue(horizontalScrollBar()->value() + visualRect(actual).topLeft().x() - ancho);
  }
  // The same for moving up under frozen rows, using their total height.
  if (hoja.filasFijas > 0 && cursorAction == MoveUp && actual.row() >= hoja.filasFijas) {
    int alto = 0;
    for (int f = 0; f < hoja.filasFijas; ++f) alto += rowHeight(f);
    if (visualRect(actual).topLeft().y() < alto)
      verticalScrollBar()->setValue(verticalScrollBar()->value() + visualRect(actual).topLeft().y() - alto);
  }
  return actual;
}

void SheetView::scrollTo(const QModelIndex& index, ScrollHint hint) {
  // Frozen cells are always in view: scrolling to them would only move the rest.
  const Hoja& hoja = model_->hoja();
  // A cell frozen on both axes is always in view, so no scrolling is done.
  if (index.row() < hoja.filasFijas && index.column() < hoja.columnasFijas) return;
  if (index.row() < hoja.filasFijas || index.column() < hoja.columnasFijas) {
    // On a frozen axis the row or column at the middle of the viewport is kept, so only the other
    // axis scrolls.
    const int fila = index.row() < hoja.filasFijas ? rowAt(viewport()->height() / 2) : index.row();
    const int columna = index.column() < hoja.columnasFijas ? columnAt(viewport()->width() / 2) : index.column();
    // rowAt and columnAt return -1 where there is no section, so the values are raised to 0.
    QTableView::scrollTo(model_->index(std::max(fila, 0), std::max(columna, 0)), hint);
    return;
  }
  QTableView::scrollTo(index, hint);
}

bool SheetView::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) {
  // setEditorData reads the flag during the base call; it is reset afterwards so that later edits
  // load the cell's text.
  delegate_->empezarVacio = trigger == AnyKeyPressed;
  const bool editando = QTableView::edit(index, trigger, event);
  delegate_->empezarVacio = false;
  return editando;
}

void SheetView::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) {
  // The hint for Enter does not carry Shift, so the modifiers are read from the application.
  const bool atras = QApplication::keyboardModifiers() & Qt::ShiftModifier;
  switch (hint) {
    case QAbstractItemDelegate::SubmitModelCache:  // Enter
      // Closing with NoHint keeps the base class from acting on the hint itself; mover then moves
      // as a spreadsheet does, leaving merged ranges.
      QTableView::closeEditor(editor, QAbstractItemDelegate::NoHint);
      mover(atras ? -1 : 1, 0);
      break;
    case QAbstractItemDelegate::EditNextItem:  // Tab
      QTableView::closeEditor(editor, QAbstractItemDelegate::NoHint);
      mover(0, 1);
      break;
    case QAbstractItemDelegate::EditPreviousItem:  // Shift+Tab
      QTableView::closeEditor(editor, QAbstractItemDelegate::NoHint);
      mover(0, -1);
      break;
    default: QTableView::closeEditor(editor, hint);
  }
}

void SheetView::mover(int filas, int columnas) {
  const QModelIndex actual = currentIndex();
  if (!actual.isValid()) return;
  // Out of a merged range, down from its last row and right from its last column.
  const RangoCeldas* combinada = model_->hoja().combinadaEn(actual.row(), actual.column());
  int fila = actual.row(), columna = actual.column();
  if (combinada) {
    // E.g. in a merge A1:B3 with A1 current, moving down starts from row index 2 and lands on row
    // index 3, just below the merge.
    fila = filas > 0 ? combinada->fila2 : filas < 0 ? combinada->fila1 : combinada->fila1;
    columna = columnas > 0 ? combinada->columna2 : columnas < 0 ? combinada->columna1 : combinada->columna1;
  }
  // Clamped to the grid, so moving at an edge stays on the edge cell.
  fila = std::clamp(fila + filas, 0, model_->rowCount() - 1);
  columna = std::clamp(columna + columnas, 0, model_->columnCount() - 1);
  setCurrentIndex(model_->index(fila, columna));
}

void SheetView::keyPressEvent(QKeyEvent* event) {
  // These keys act on the grid only; while an editor is open, the base class handles every key.
  if (state() != EditingState) {
    if (event->matches(QKeySequence::Copy)) return copiar();
    if (event->matches(QKeySequence::Cut)) return cortar();
    if (event->matches(QKeySequence::Paste)) return pegar();
    if (event->key() == Qt::Key_Delete || event->key() == Qt::Key_Backspace) return vaciarSeleccion();
    const bool atras = event->modifiers() & Qt::ShiftModifier;
    // The same movement as after an edit, without opening an editor.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) return mover(atras ? -1 : 1, 0);
    if (event->key() == Qt::Key_Tab) return mover(0, 1);
    if (event->key() == Qt::Key_Backtab) return mover(0, -1);
  }
  QTableView::keyPressEvent(event);
}

QString SheetView::textoSeleccion() const {
  const QModelIndexList indices = selectionModel()->selectedIndexes();
  if (indices.isEmpty()) return QString();
  // The bounding rectangle of all selected indexes, even when the selection has several ranges.
  int f1 = INT_MAX, c1 = INT_MAX, f2 = -1, c2 = -1;
  for (const QModelIndex& i : indices) {
    f1 = std::min(f1, i.row());
    c1 = std::min(c1, i.column());
    f2 = std::max(f2, i.row());
    c2 = std::max(c2, i.column());
  }
  // A whole column or row selected stops at the sheet's used part.
  f2 = std::min(f2, std::max(f1, model_->hoja().filas() - 1));
  c2 = std::min(c2, std::max(c1, model_->hoja().columnas() - 1));
  QStringList filas;
  for (int f = f1; f <= f2; ++f) {
    QStringList celdas;
    for (int c = c1; c <= c2; ++c)
      celdas << (selectionModel()->isSelected(model_->index(f, c)) ? model_->index(f, c).data().toString() : QString());
    filas << celdas.join(QLatin1Char('\t'));
  }
  // The trailing newline is stripped again by pegar.
  return filas.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

void SheetView::copiar() { QApplication::clipboard()->setText(textoSeleccion()); }

void SheetView::cortar() {
  copiar();
  vaciarSeleccion();
}

void SheetView::pegar() {
  QString texto = QApplication::clipboard()->text();
  if (texto.isEmpty() || !currentIndex().isValid()) return;
  // Line endings are normalized, so text from other programs splits into the same rows.
  texto.replace(QLatin1String("\r\n"), QLatin1String("\n"));
  // Dropping one trailing newline avoids an extra empty row.
  if (texto.endsWith(QLatin1Char('\n'))) texto.chop(1);
  QList<QStringList> bloque;
  // E.g. "1\t2\n3" becomes the rows [1, 2] and [3].
  for (const QString& fila : texto.split(QLatin1Char('\n'))) bloque << fila.split(QLatin1Char('\t'));
  model_->escribirBloque(currentIndex().row(), currentIndex().column(), bloque);
  int columnas = 0;
  for (const auto& fila : bloque) columnas = std::max(columnas, int(fila.size()));
  // The pasted block is selected, clamped to the model (which escribirBloque may have grown); e.g.
  // 3 rows by 2 columns pasted at B2 select B2:C4.
  const QModelIndex fin = model_->index(std::min(currentIndex().row() + int(bloque.size()) - 1, model_->rowCount() - 1),
                                        std::min(currentIndex().column() + columnas - 1, model_->columnCount() - 1));
  selectionModel()->select(QItemSelection(currentIndex(), fin), QItemSelectionModel::ClearAndSelect);
}

void SheetView::vaciarSeleccion() {
  QList<RangoCeldas> rangos;
  // Each selection range becomes one rectangle for vaciar.
  for (const QItemSelectionRange& r : selectionModel()->selection()) {
    RangoCeldas rango;
    rango.fila1 = r.top();
    rango.columna1 = r.left();
    rango.fila2 = r.bottom();
    rango.columna2 = r.right();
    rangos << rango;
  }
  // With nothing selected, the current cell alone is emptied.
  if (rangos.isEmpty() && currentIndex().isValid()) {
    RangoCeldas rango;
    rango.fila1 = rango.fila2 = currentIndex().row();
    rango.columna1 = rango.columna2 = currentIndex().column();
    rangos << rango;
  }
  model_->vaciar(rangos);
}

}  // namespace vd::viewers
