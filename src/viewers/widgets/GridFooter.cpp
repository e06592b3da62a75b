/*
 * Paints the grid's footer totals: each column's footer texts are drawn right-aligned, one per
 * line, inside the strip under that column's header section. All geometry comes from the header at
 * paint time, so any change to a section's size, position or count, or to the header's layout,
 * repaints the footer. The model's rebuilt signal recomputes the height and repaints. The height
 * follows the column with the most footer lines, and a right click is mapped back to a header
 * section and passed to onMenu.
 */
#include "GridFooter.h"

#include "viewers/GridModel.h"

#include <QContextMenuEvent>
#include <QHeaderView>
#include <QPainter>

namespace vd::viewers {

GridFooter::GridFooter(QHeaderView* header, QWidget* parent) : QWidget(parent), header_(header) {
  setObjectName(QStringLiteral("pnlTotales"));
  connect(header_, &QHeaderView::sectionResized, this, qOverload<>(&QWidget::update));
  connect(header_, &QHeaderView::sectionMoved, this, qOverload<>(&QWidget::update));
  connect(header_, &QHeaderView::geometriesChanged, this, qOverload<>(&QWidget::update));
  connect(header_, &QHeaderView::sectionCountChanged, this, qOverload<>(&QWidget::update));
}

QRect GridFooter::visibleArea() const {
  const QWidget* viewport = header_->viewport();
  // The header viewport's left edge in footer coordinates; going through global coordinates works
  // whatever parents the two widgets have.
  const int left = mapFromGlobal(viewport->mapToGlobal(QPoint(0, 0))).x();
  return QRect(left, 0, viewport->width(), height()).intersected(rect());
}

QRect GridFooter::columnRect(int column) const {
  if (column < 0 || column >= header_->count() || header_->isSectionHidden(column)) return {};
  // Section positions are in the header viewport's coordinates, which already take the
  // horizontal scroll into account.
  const QPoint origin = header_->viewport()->mapToGlobal(QPoint(header_->sectionViewportPosition(column), 0));
  // The section's viewport x is mapped the same way, so the rect lines up with the column on
  // screen even when the grid is scrolled sideways.
  return QRect(mapFromGlobal(origin).x(), 0, header_->sectionSize(column), height());
}

void GridFooter::setModel(GridModel* model) {
  model_ = model;
  if (model_)
    connect(model_, &GridModel::rebuilt, this, [this] {
      updateGeometry();
      update();
    });
  updateGeometry();
  update();
}

int GridFooter::lines() const {
  int most = 1;
  if (model_)
    for (int c = 0; c < model_->columnCount(); ++c) most = std::max<int>(most, int(model_->footerTexts(c).size()));
  return most;
}

// Example: a font height of 13 gives lines of 17 pixels, so three lines need 3*17+6 = 57 pixels;
// the width of 100 is only a minimum hint.
QSize GridFooter::sizeHint() const { return {100, lines() * (fontMetrics().height() + 4) + 6}; }

void GridFooter::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), palette().color(QPalette::Button));
  p.setPen(palette().color(QPalette::Mid));
  p.drawLine(0, 0, width(), 0);
  if (!model_) return;
  QFont bold = font();
  bold.setBold(true);
  p.setFont(bold);
  p.setPen(palette().color(QPalette::ButtonText));
  const int lineHeight = fontMetrics().height() + 4;
  const QRect area = visibleArea();
  // The clip keeps texts of partly scrolled columns from painting over the footer outside the
  // header viewport.
  p.setClipRect(area);
  for (int c = 0; c < model_->columnCount(); ++c) {
    const QRect column = columnRect(c);
    if (!column.isValid() || !column.intersects(area)) continue;
    const QStringList texts = model_->footerTexts(c);
    for (int i = 0; i < texts.size(); ++i) {
      // Each text sits 3 pixels below the border line and 4 pixels in from each side; with lines
      // of 17 pixels the second text starts at y = 20.
      const QRect cell(column.left() + 4, 3 + i * lineHeight, column.width() - 8, lineHeight);
      // Eliding on the left keeps the end of a too-long total visible.
      p.drawText(cell, Qt::AlignRight | Qt::AlignVCenter,
                 fontMetrics().elidedText(texts[i], Qt::ElideLeft, cell.width()));
    }
  }
}

void GridFooter::contextMenuEvent(QContextMenuEvent* event) {
  // The click is mapped into the header viewport so logicalIndexAt sees the same scroll offset as
  // the header; outside any section it answers -1 and no menu is asked for.
  const int x = header_->viewport()->mapFromGlobal(event->globalPos()).x();
  const int column = header_->logicalIndexAt(x);
  if (column >= 0 && onMenu) onMenu(column, event->globalPos());
}

}  // namespace vd::viewers
