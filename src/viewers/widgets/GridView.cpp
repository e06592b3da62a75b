/*
 * Builds the data grid widget: a group-by strip, a QTreeView whose header drives sorting, column
 * order, widths and visibility, a footer of totals and a bar naming the active filter. The
 * GridModel holds the state (sort keys, grouping, filter, summaries, display order, saved widths)
 * and the view mirrors it: each rebuilt signal re-applies hidden sections, the sort arrow, group
 * spans, widths and the filter bar, while header gestures are written back to the model. The
 * syncing_ flag marks header changes the view makes itself, so the sectionResized and sectionMoved
 * handlers do not write them back. Widths are stored relative to a reference font size and
 * converted both ways.
 */
#include "GridView.h"

#include "ColumnFilterDialog.h"

#include "GridFooter.h"
#include "GroupByArea.h"
#include "GroupRowDelegate.h"
#include "SummaryDialog.h"
#include "app/InterfaceTexts.h"
#include "app/widgets/ErrorReport.h"
#include "viewers/GridModel.h"

#include "data/TMemDataSet.h"

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QDrag>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QScrollBar>
#include <QStyle>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>
#include <algorithm>
#include <memory>

namespace vd::viewers {

using T = vd::app::InterfaceTexts::Texto;
using F = vd::app::InterfaceTexts::Frase;

// The session's texts travel with the grid's model; a grid outside a session has none.
const vd::app::InterfaceTexts* GridView::texts() const { return model_ ? model_->interfaceTexts() : nullptr; }

// Falls back to the built-in Spanish text when there is no session table or its entry is empty.
QString GridView::text(int which, const char* fallback) const {
  const QString t = texts() ? texts()->texto(T(which)) : QString();
  return t.isEmpty() ? QString::fromUtf8(fallback) : t;
}

QString GridView::frase(int which) const { return vd::app::InterfaceTexts::frase(texts(), F(which)); }

GridView::GridView(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("cxGrid1"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);

  groupBy_ = new GroupByArea(this);
  layout->addWidget(groupBy_);

  view_ = new QTreeView(this);
  view_->setObjectName(QStringLiteral("cxGrid1DBTableView1"));
  view_->setUniformRowHeights(true);
  view_->setAlternatingRowColors(true);
  view_->setSelectionBehavior(QAbstractItemView::SelectItems);
  view_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  view_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  view_->setRootIsDecorated(false);
  view_->setIndentation(14);
  view_->setSortingEnabled(false);  // the header click sorts through the model
  view_->setAllColumnsShowFocus(false);
  // Key presses on the view and resizes of its viewport reach eventFilter, which handles copying,
  // Enter and the placeholder's size.
  view_->installEventFilter(this);
  view_->viewport()->installEventFilter(this);
  QHeaderView* header = view_->header();
  view_->setItemDelegate(new GroupRowDelegate(header, view_));
  // The view's expanded groups and the model's stay the same.
  connect(view_, &QTreeView::expanded, this, [this](const QModelIndex& index) {
    if (model_) model_->setExpanded(index, true);
  });
  connect(view_, &QTreeView::collapsed, this, [this](const QModelIndex& index) {
    if (model_) model_->setExpanded(index, false);
  });
  header->setSectionsMovable(true);
  header->setSectionsClickable(true);
  header->setStretchLastSection(false);
  header->setSortIndicatorShown(true);
  header->setSortIndicator(-1, Qt::AscendingOrder);
  header->setContextMenuPolicy(Qt::CustomContextMenu);
  // Fitting through the header samples at most 300 rows; bestFit measures on its own sample
  // instead.
  header->setResizeContentsPrecision(300);
  // Mouse events on the header viewport are watched so a title dragged upward can be offered to
  // the group-by area.
  header->viewport()->installEventFilter(this);
  layout->addWidget(view_, 1);

  // A child of the viewport, so it lies over the rows; its size follows the viewport through
  // eventFilter and each rebuild.
  empty_ = new QLabel(view_->viewport());
  empty_->setObjectName(QStringLiteral("lblSinDatos"));
  empty_->setAlignment(Qt::AlignCenter);
  empty_->setForegroundRole(QPalette::PlaceholderText);
  empty_->hide();

  filterBar_ = new QWidget(this);
  filterBar_->setObjectName(QStringLiteral("pnlFiltro"));
  auto* filterLayout = new QHBoxLayout(filterBar_);
  filterLayout->setContentsMargins(6, 2, 6, 2);
  auto* clear = new QToolButton(filterBar_);
  clearFilter_ = clear;
  clear->setObjectName(QStringLiteral("btnQuitarFiltro"));
  clear->setText(QStringLiteral("✕"));
  filterText_ = new QLabel(filterBar_);
  filterText_->setObjectName(QStringLiteral("lblFiltroActivo"));
  filterLayout->addWidget(clear);
  filterLayout->addWidget(filterText_, 1);
  filterBar_->hide();
  connect(clear, &QToolButton::clicked, this, [this] {
    // Errors from the model while clearing are shown through reportErrors instead of leaving the
    // slot.
    if (model_) vd::app::reportErrors(this, [this] { model_->clearFilter(); });
  });

  footer_ = new GridFooter(header, this);
  footer_->onMenu = [this](int column, const QPoint& at) { showFooterMenu(column, at); };
  // The totals move with their columns when the grid scrolls sideways.
  connect(view_->horizontalScrollBar(), &QScrollBar::valueChanged, footer_, qOverload<>(&QWidget::update));
  layout->addWidget(footer_);
  layout->addWidget(filterBar_);

  connect(header, &QHeaderView::sectionClicked, this, [this](int column) {
    if (!model_) return;
    const auto& keys = model_->sortKeys();
    // Only a click on the column that is the single ascending key turns it descending; several
    // keys, another column or a descending key all sort ascending. Example: keys {column 2
    // ascending}, a click on 2 gives descending, the next click on 2 ascending again.
    const bool ascending =
        !(keys.size() == 1 && keys.front().column == column && keys.front().order == Qt::AscendingOrder);
    vd::app::reportErrors(this, [this, column, ascending] {
      model_->sort(column, ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
    });
  });
  connect(header, &QHeaderView::customContextMenuRequested, this, &GridView::showHeaderMenu);
  connect(header, &QHeaderView::sectionMoved, this, [this] { syncOrderFromHeader(); });
  connect(header, &QHeaderView::sectionResized, this, [this](int column, int, int size) {
    // Resizes made while syncing_ is set are the model's own widths coming back and are not saved;
    // the screen width is divided by the font scale before saving.
    if (model_ && !syncing_) model_->setColumnWidth(column, anchoGuardado(size));
  });
  connect(view_, &QTreeView::doubleClicked, this, [this](const QModelIndex& index) {
    // Only data rows are activated; a double click on a group row is left to the tree.
    if (model_ && model_->groupOfIndex(index) < 0) Q_EMIT rowActivated();
  });
  connect(view_, &QTreeView::expanded, this, [this](const QModelIndex& index) {
    if (!model_) return;
    // An opened group gets its child groups spanned and opened as the model keeps them, and the
    // first column widens for the deeper indentation.
    spanGroups(index);
    fitFirstColumn();
  });
}

// The session's grid texts once a session gives them (the language may have changed since
// the last run); a grid outside a session keeps its own hint.
void GridView::applyTexts() {
  groupBy_->setHint(model_->interfaceTexts()
                        ? model_->textoAgrupacion()
                        : QStringLiteral("Arrastre aquí el título de una columna para agrupar por ella"));
}

void GridView::setModel(GridModel* model) {
  model_ = model;
  // The view, strip and footer are all given the model before the early return, so a null model
  // clears each of them.
  view_->setModel(model);
  groupBy_->setModel(model);
  footer_->setModel(model);
  if (!model_) return;
  applyTexts();
  // Sorting, grouping or filtering a large result takes a moment: the hourglass says so.
  connect(model_, &QAbstractItemModel::modelAboutToBeReset, this, [this] {
    // Only results of at least kBusyRows records show the wait cursor; busy_ keeps it pushed once,
    // so the one restore in modelReset pairs with it.
    if (busy_ || !model_->dataSet() || model_->dataSet()->RecordCount() < kBusyRows) return;
    busy_ = true;
    QApplication::setOverrideCursor(Qt::WaitCursor);
  });
  connect(model_, &QAbstractItemModel::modelReset, this, [this] {
    if (!busy_) return;
    busy_ = false;
    QApplication::restoreOverrideCursor();
  });
  connect(model_, &GridModel::rebuilt, this, [this] {
    applyTexts();
    groupBy_->refresh();
    // The tree's expand decoration shows only while some column groups the rows.
    view_->setRootIsDecorated(!model_->groupColumns().empty());
    for (int c = 0; c < model_->columnCount(); ++c) {
      // syncing_ is set around each hide because hiding reports a resize to width 0, which must
      // not be saved as the column's width.
      syncing_ = true;
      // Columns in the grouping are hidden as well as columns the user hid.
      view_->header()->setSectionHidden(c, !model_->gridColumn(c).visible || model_->gridColumn(c).groupIndex >= 0);
      syncing_ = false;
    }
    showSortIndicator();
    // Group rows span the whole width and open as the model keeps them.
    spanGroups(QModelIndex());
    fitFirstColumn();
    fitSummaries();
    refreshFilterBar();
    empty_->setText(model_->textoSinDatos());
    // The placeholder shows only while the model has no data rows.
    empty_->setVisible(model_->dataRowCount() == 0);
    empty_->resize(view_->viewport()->size());
  });
  connect(model_, &GridModel::columnsChanged, this, [this] { applyColumnsFromModel(); });
  connect(model_, &QAbstractItemModel::dataChanged, this,
          [this](const QModelIndex& from, const QModelIndex&, const QList<int>& roles) {
            // Only changes of a group's open flag matter; spans and open state are re-applied
            // among that group's siblings and below.
            if (!roles.contains(GridModel::GroupExpandedRole)) return;
            spanGroups(from.parent());
          });
  // Columns and filter bar are applied at once instead of waiting for the first rebuilt signal.
  applyColumnsFromModel();
  refreshFilterBar();
}

// The first column also carries the indentation of the groups, so it widens with them.
void GridView::fitFirstColumn() {
  if (model_->groupColumns().empty()) return;
  // Finds the first visible column in display order; the loop returns after handling that one
  // column.
  for (int position = 0; position < view_->header()->count(); ++position) {
    const int logical = view_->header()->logicalIndex(position);
    if (view_->header()->isSectionHidden(logical)) continue;
    const int before = view_->columnWidth(logical);
    view_->resizeColumnToContents(logical);
    // Content fitting only widens: a user width of 200 with content needing 150 stays 200.
    if (view_->columnWidth(logical) < before) view_->setColumnWidth(logical, before);
    return;
  }
}

void GridView::spanGroups(const QModelIndex& parent) {
  const int rows = model_->rowCount(parent);
  for (int r = 0; r < rows; ++r) {
    const QModelIndex index = model_->index(r, 0, parent);
    if (model_->groupOfIndex(index) < 0) return;  // data rows: no deeper groups here
    // The span is set per row under parent, where r is the row among its siblings.
    view_->setFirstColumnSpanned(r, parent, true);
    const bool expanded = index.data(GridModel::GroupExpandedRole).toBool();
    // Only mismatches are set; the view's expanded or collapsed signal then writes the same state
    // back to the model.
    if (view_->isExpanded(index) != expanded) view_->setExpanded(index, expanded);
    // Recursion goes only into open groups; a closed group's children are spanned when it is
    // opened, through the expanded signal.
    if (expanded) spanGroups(index);
  }
}

void GridView::applyColumnsFromModel() {
  if (!model_) return;
  syncing_ = true;
  QHeaderView* header = view_->header();
  const auto& order = model_->displayOrder();
  for (int position = 0; position < int(order.size()); ++position) {
    const int from = header->visualIndex(order[size_t(position)]);
    // Sections are placed left to right: after each move positions 0 to position already match the
    // order, so later moves only shift sections to the right. Example: order {2,0,1} from visual
    // 0,1,2 moves column 2 from 2 to 0, after which 0 and 1 already sit at 1 and 2. A logical
    // index the header lacks gives -1 and is skipped.
    if (from != position && from >= 0) header->moveSection(from, position);
  }
  for (int c = 0; c < model_->columnCount(); ++c) {
    const auto& column = model_->gridColumn(c);
    header->setSectionHidden(c, !column.visible || column.groupIndex >= 0);
    // Saved widths are scaled to the current font; a width of 0 or less means none was saved.
    if (column.width > 0) header->resizeSection(c, anchoEnPantalla(column.width));
  }
  syncing_ = false;
  // bestFit runs after syncing_ is cleared because it writes its measured width into the model
  // itself.
  for (int c = 0; c < model_->columnCount(); ++c)
    if (model_->gridColumn(c).width <= 0) bestFit(c);
}

// Saved widths are pixels of the grid's reference font size; a session with a larger font
// gets proportionally wider columns, so values are not cut off.
double GridView::escalaDeFuente() const {
  const double size = view_->font().pointSizeF();
  // Example: a font twice the reference size gives 2.0, so a saved 100 shows as 200 pixels and 200
  // on screen saves as 100. A font set in pixels has pointSizeF -1 and gets scale 1.
  return size > 0 ? size / kTamanoDeReferencia : 1.0;
}

int GridView::anchoEnPantalla(int guardado) const { return qRound(guardado * escalaDeFuente()); }
int GridView::anchoGuardado(int enPantalla) const { return qRound(enPantalla / escalaDeFuente()); }

// The width the column's content needs, measured on rows from the whole result (its start,
// its end and a spread between), not only the rows on screen.
int GridView::contentWidth(int column) const {
  const QFontMetrics metrics(view_->font());
  // Two focus-frame margins plus 12 pixels of padding; the caption adds 16 more for the sort
  // arrow.
  const int margin = 2 * view_->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view_) + 12;
  int widest = 0;
  for (const quint32 row : model_->filasDeMuestra())
    widest = std::max(widest, metrics.horizontalAdvance(model_->cellDisplayText(column, row)));
  // The caption with room for the sort arrow.
  const QString caption = model_->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
  const int header = QFontMetrics(view_->header()->font()).horizontalAdvance(caption) + margin + 16;
  return std::max(widest + margin, header);
}

void GridView::bestFit(int column) {
  if (!model_) return;
  // Never under 24 pixels, and wide enough for the column's totals; what the view actually applied
  // is saved, converted back to the reference font.
  const int width = std::max({contentWidth(column), summaryWidth(column), 24});
  view_->setColumnWidth(column, width);
  model_->setColumnWidth(column, anchoGuardado(view_->columnWidth(column)));
}

// The width the totals of a column need: its footer lines and the totals of the top
// groups (the first thousand), so that no total shows with its leading digits cut off.
int GridView::summaryWidth(int column) const {
  QFont bold = font();
  bold.setBold(true);
  const QFontMetrics footerMetrics(bold);
  int widest = 0;
  for (const QString& text : model_->footerTexts(column))
    widest = std::max(widest, footerMetrics.horizontalAdvance(text));
  const QFontMetrics groupMetrics(view_->font());
  // Capped at 1000 top groups, so a grouping with very many values is not measured in full; nested
  // groups' totals are not measured.
  const int groups = std::min(model_->topGroupCount(), 1000);
  for (int r = 0; r < groups; ++r) {
    const QString text = model_->index(r, column).data(GridModel::GroupSummaryRole).toString();
    if (!text.isEmpty())
      widest =
          std::max(widest, groupMetrics.horizontalAdvance(text.split(QLatin1Char('\n')).join(QStringLiteral("  "))));
  }
  // Zero when there are no totals, so it drops out of bestFit's maximum; otherwise 12 pixels of
  // padding.
  return widest == 0 ? 0 : widest + 12;
}

// Columns only grow for their totals; the user's narrower choice of other columns stays.
void GridView::fitSummaries() {
  if (!model_) return;
  std::vector<int> measured;  // a column with several totals is measured once
  for (const GridSummary& s : model_->summaries()) {
    const int c = s.column;
    // A summary without a column, or on a hidden column, is skipped.
    if (c < 0 || view_->header()->isSectionHidden(c) ||
        std::find(measured.begin(), measured.end(), c) != measured.end())
      continue;
    measured.push_back(c);
    const int needed = summaryWidth(c);
    if (needed > view_->columnWidth(c)) view_->setColumnWidth(c, needed);
  }
}

void GridView::bestFitAll() {
  if (!model_) return;
  for (int c = 0; c < model_->columnCount(); ++c) bestFit(c);
}

void GridView::syncOrderFromHeader() {
  // syncing_ is also set while the model takes the order, so header moves that this causes are not
  // sent back again.
  if (!model_ || syncing_) return;
  std::vector<int> order;
  for (int position = 0; position < view_->header()->count(); ++position)
    order.push_back(view_->header()->logicalIndex(position));
  syncing_ = true;
  model_->setDisplayOrder(order);
  syncing_ = false;
}

// The header shows the model's first sort key, whatever changed the order (a click, the
// menu, a saved view, a new run). Qt draws Qt::AscendingOrder as a downward arrow; grids
// show ascending with the arrow up, so the header is given the opposite order.
void GridView::showSortIndicator() {
  const auto& keys = model_->sortKeys();
  if (keys.empty()) {
    // Column -1 removes the arrow.
    view_->header()->setSortIndicator(-1, Qt::DescendingOrder);
    return;
  }
  // Example: an ascending key on column 3 sets the header to (3, descending), which Qt draws as an
  // upward arrow.
  const Qt::SortOrder drawn = keys.front().order == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
  view_->header()->setSortIndicator(keys.front().column, drawn);
}

void GridView::refreshFilterBar() {
  const bool filtered = model_ && !model_->filter().isEmpty();
  filterBar_->setVisible(filtered);
  if (!filtered) return;
  filterText_->setText(model_->filterDescription());
  // The tooltip is set on every refresh, so a language changed since the last run shows.
  clearFilter_->setToolTip(frase(int(F::QuitarFiltro)));
}

void GridView::showHeaderMenu(const QPoint& position) {
  // While rows still come only a click on a title sorts; the menu's filters and totals
  // would work on part of the result.
  if (!model_ || model_->cargando()) return;
  // The column under the click, or -1 outside any section, where only the entries that need no
  // column are shown; unique_ptr deletes the menu after exec returns.
  std::unique_ptr<QMenu> menu(menuDeEncabezado(view_->header()->logicalIndexAt(position)));
  // The chosen action runs inside exec, so its errors are shown through reportErrors.
  vd::app::reportErrors(this, [&] { menu->exec(view_->header()->mapToGlobal(position)); });
}

QMenu* GridView::menuDeEncabezado(int column) {
  auto* m = new QMenu(this);
  QMenu& menu = *m;
  if (column >= 0) {
    menu.addAction(text(int(T::OrdenarAscendente), "Ordenar Ascendente"), this,
                   [this, column] { model_->sort(column, Qt::AscendingOrder); });
    menu.addAction(text(int(T::OrdenarDescendente), "Ordenar Descendente"), this,
                   [this, column] { model_->sort(column, Qt::DescendingOrder); });
    menu.addAction(text(int(T::DesactivarOrdenamiento), "Desactivar Ordenamiento"), this,
                   [this] { model_->setSortKeys({}); });
    menu.addSeparator();
    menu.addAction(text(int(T::AgruparPorCampo), "Agrupar Por Este Campo"), this,
                   [this, column] { model_->groupByColumn(column); });
    if (!model_->groupColumns().empty())
      menu.addAction(text(int(T::RemoverAgrupamiento), "Remover Desde Agrupamiento"), this,
                     [this] { model_->setGrouping({}); });
    // showFilterMenu does not use the menu's position.
    menu.addAction(frase(int(F::Filtrar)), this, [this, column, m] { showFilterMenu(column, m->pos()); });
    // Offered only while this column has a condition in the filter.
    if (model_->filter().conditionOf(column))
      menu.addAction(frase(int(F::QuitarFiltroColumna)), this, [this, column] { model_->clearFilter(column); });
    menu.addSeparator();
    menu.addAction(text(int(T::OcultarColumna), "Ocultar esta Columna"), this,
                   [this, column] { model_->setColumnVisible(column, false); });
  }
  QMenu* hidden = menu.addMenu(text(int(T::MostrarOcultos), "Mostrar Campos Ocultos"));
  for (int c = 0; c < model_->columnCount(); ++c)
    if (!model_->gridColumn(c).visible)
      hidden->addAction(model_->gridColumn(c).caption, this, [this, c] { model_->setColumnVisible(c, true); });
  // The submenu is disabled when no column is hidden.
  hidden->setEnabled(!hidden->isEmpty());
  if (column >= 0)
    menu.addAction(text(int(T::AjustarColumna), "Ajustar columna"), this, [this, column] { bestFit(column); });
  menu.addAction(text(int(T::AjustarTodas), "Ajustar todas las columnas"), this, [this] { bestFitAll(); });
  if (column >= 0) {
    menu.addSeparator();
    menu.addAction(text(int(T::TotalGeneral), "Total General") + QStringLiteral("…"), this,
                   [this, column, m] { showFooterMenu(column, m->pos()); });
  }
  return m;
}

// The header had started moving the pressed section and draws its moving picture; once the
// drag takes over it never sees the button go up. A release where the press was ends the
// move without moving anything, so no picture stays drawn over the header.
void GridView::endHeaderMove() {
  QWidget* viewport = view_->header()->viewport();
  // headerPressAt_ is in header-viewport coordinates, as recorded by eventFilter on the press.
  QMouseEvent release(QEvent::MouseButtonRelease, headerPressAt_, viewport->mapToGlobal(headerPressAt_), Qt::LeftButton,
                      Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(viewport, &release);
}

void GridView::showFooterMenu(int column, const QPoint& globalPosition) {
  if (!model_) return;
  QMenu menu(this);
  // One entry for the grand total and one for the per-group total, each with its localized title.
  for (const SummaryPlace place : {SummaryPlace::General, SummaryPlace::Agrupamiento}) {
    const QString titulo = place == SummaryPlace::General ? text(int(T::TotalGeneral), "Total General")
                                                          : text(int(T::TotalAgrupamiento), "Total de agrupamiento");
    menu.addAction(titulo + QStringLiteral("…"), this,
                   [this, place, titulo, column] { elegirTotal(place, titulo, column); });
  }
  menu.addSeparator();
  menu.addAction(frase(int(F::QuitarTotalesColumna)), this, [this, column] {
    // Keeps every summary of the other columns; all of this column's summaries, in both places,
    // are dropped.
    std::vector<GridSummary> kept;
    for (const auto& s : model_->summaries())
      if (s.column != column) kept.push_back(s);
    model_->setSummaries(kept);
  });
  vd::app::reportErrors(this, [&] { menu.exec(globalPosition); });
}

void GridView::elegirTotal(SummaryPlace place, const QString& titulo, int column) {
  SummaryDialog dialog(titulo, model_->gridColumn(column).caption, model_->puntoDecimal(), model_->separadorDeMiles(),
                       texts(), this);
  // ElegirTotal, when set, answers in place of running the dialog; either way a summary is added
  // only on a true answer.
  if (ElegirTotal ? ElegirTotal(dialog) : dialog.exec() == QDialog::Accepted)
    model_->addSummary(GridSummary{place, dialog.funcion(), dialog.formato(), column});
}

void GridView::showFilterMenu(int column, const QPoint& globalPosition) {
  Q_UNUSED(globalPosition);
  ColumnFilterDialog dialog(*model_, column, this);
  if (dialog.exec() != QDialog::Accepted) return;
  // An accepted dialog with no condition removes this column's filter.
  if (const auto condition = dialog.condicion())
    model_->setCondition(*condition);
  else
    model_->clearFilter(column);
}

QString GridView::selectedText() const {
  if (!model_) return QString();
  QModelIndexList selected = view_->selectionModel()->selectedIndexes();
  // Without a selection the current cell is copied alone.
  if (selected.isEmpty() && view_->currentIndex().isValid()) selected << view_->currentIndex();
  // Rows in view order, cells in display order.
  std::sort(selected.begin(), selected.end(), [this](const QModelIndex& a, const QModelIndex& b) {
    const QRect ra = view_->visualRect(a), rb = view_->visualRect(b);
    return ra.y() != rb.y() ? ra.y() < rb.y()
                            : view_->header()->visualIndex(a.column()) < view_->header()->visualIndex(b.column());
  });
  QStringList lines;
  QStringList current;
  int lastY = std::numeric_limits<int>::min();
  for (const QModelIndex& index : selected) {
    const int y = view_->visualRect(index).y();
    // A change of y closes the line; cells join with tabs and lines with newlines, the layout
    // spreadsheets paste.
    if (y != lastY && !current.isEmpty()) {
      lines << current.join(QLatin1Char('\t'));
      current.clear();
    }
    lastY = y;
    // Tabs and newlines inside a value become spaces so they cannot split cells or rows.
    current << index.data(Qt::DisplayRole)
                   .toString()
                   .replace(QLatin1Char('\t'), QLatin1Char(' '))
                   .replace(QLatin1Char('\n'), QLatin1Char(' '));
  }
  if (!current.isEmpty()) lines << current.join(QLatin1Char('\t'));
  return lines.join(QLatin1Char('\n'));
}

void GridView::copySelection() const { QApplication::clipboard()->setText(selectedText()); }

bool GridView::eventFilter(QObject* watched, QEvent* event) {
  if (watched == view_ && event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    // The platform's copy key is taken before the view handles it.
    if (key->matches(QKeySequence::Copy)) {
      copySelection();
      return true;
    }
    if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && model_ &&
        model_->groupOfIndex(view_->currentIndex()) < 0) {
      Q_EMIT rowActivated();
      return true;
    }
  }
  // Keeps the placeholder covering the whole viewport.
  if (watched == view_->viewport() && event->type() == QEvent::Resize) empty_->resize(view_->viewport()->size());
  // Dragging a header up out of the header row offers the column to the group-by area.
  if (watched == view_->header()->viewport() && model_) {
    if (event->type() == QEvent::MouseButtonPress) {
      auto* mouse = static_cast<QMouseEvent*>(event);
      // -1 when the press is outside any section, which keeps any later move from starting a drag.
      headerPressed_ = view_->header()->logicalIndexAt(mouse->pos());
      headerPressAt_ = mouse->pos();
    } else if (event->type() == QEvent::MouseMove && headerPressed_ >= 0) {
      auto* mouse = static_cast<QMouseEvent*>(event);
      // A drag starts only with the left button held, the pointer more than 4 pixels above the
      // header's top and moved past the drag distance. Example: a press at (50,10) and a move to
      // (52,-6) give y -6 < -4 and a distance of 18, over Qt's default of 10.
      if ((mouse->buttons() & Qt::LeftButton) && mouse->pos().y() < -4 &&
          (mouse->pos() - headerPressAt_).manhattanLength() > QApplication::startDragDistance()) {
        const int section = headerPressed_;
        // Cleared first, so moves during the drag start no second drag.
        headerPressed_ = -1;
        endHeaderMove();
        auto* drag = new QDrag(this);
        auto* mime = new QMimeData;
        // The payload is the logical column number as text, under the group-by area's MIME type;
        // the drop there is what groups.
        mime->setData(QLatin1String(GroupByArea::kMimeType), QByteArray::number(section));
        drag->setMimeData(mime);
        // exec blocks until the drop or cancel; returning true keeps the header from seeing this
        // move.
        drag->exec(Qt::CopyAction);
        return true;
      }
    } else if (event->type() == QEvent::MouseButtonRelease) {
      // Any release ends the chance of a drag until the next press.
      headerPressed_ = -1;
    }
  }
  return QWidget::eventFilter(watched, event);
}

void GridView::setGroupByAreaVisible(bool visible) { groupBy_->setVisible(visible); }

}  // namespace vd::viewers
