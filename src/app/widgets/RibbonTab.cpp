/*
 * Hosts one ribbon page's groups in a horizontal layout that ends in a stretch, and paints the
 * panel behind them from a shared palette. Changes to the caption or visibility are announced
 * through headerChanged, so the tab bar can lay its headers out again.
 */
#include "app/widgets/RibbonTab.h"

#include "app/widgets/RibbonGroup.h"
#include "app/widgets/RibbonPalette.h"

#include <QHBoxLayout>
#include <QLinearGradient>
#include <QPainter>

namespace vd::app {

// The palette is held by pointer and read on every paint, so it must outlive the tab; the id
// becomes the object name.
RibbonTab::RibbonTab(const QString& id, const QString& caption, const RibbonPalette* colors, QWidget* parent)
    : QWidget(parent), caption_(caption), colors_(colors), layout_(new QHBoxLayout(this)) {
  setObjectName(id);
  setAccessibleName(caption);
  layout_->setContentsMargins(4, 3, 4, 3);
  layout_->setSpacing(3);
  // The trailing stretch keeps the groups packed to the left, and addGroup relies on it staying
  // the last layout item.
  layout_->addStretch(1);
}

void RibbonTab::addGroup(RibbonGroup* group) {
  // Inserting at count() - 1 puts each group just before the stretch, so groups appear in the
  // order they were added.
  layout_->insertWidget(layout_->count() - 1, group, 0, Qt::AlignTop);
  groups_.append(group);
}

void RibbonTab::setCaption(const QString& caption) {
  caption_ = caption;
  setAccessibleName(caption);
  Q_EMIT headerChanged();
}

void RibbonTab::setTabVisible(bool visible) {
  // Returning on an unchanged value spares the tab bar a needless relayout and repaint.
  if (visible == tabVisible_) return;
  tabVisible_ = visible;
  Q_EMIT headerChanged();
}

void RibbonTab::paintEvent(QPaintEvent*) {
  // The panel under the tab row; its top edge belongs to the tab bar, which leaves it open
  // under the current tab.
  QPainter p(this);
  const RibbonPalette& c = *colors_;
  // The top is pushed one pixel above the widget, so the panel's top border is clipped away. The
  // half-pixel insets keep the 1-pixel pen on pixel centres.
  const QRectF panel = QRectF(rect()).adjusted(0.5, -1, -0.5, -0.5);
  QLinearGradient fill(panel.topLeft(), panel.bottomLeft());
  fill.setColorAt(0, c.panelTop);
  fill.setColorAt(0.82, c.panelBottom);
  fill.setColorAt(1, c.panelBottom.lighter(104));
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(c.panelBorder, 1));
  p.setBrush(fill);
  p.drawRoundedRect(panel, 3, 3);
}

}  // namespace vd::app
