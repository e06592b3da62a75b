/*
 * Lays out and paints the row of tab headers beside the application button, and turns mouse and
 * arrow-key input into tabClicked and tabDoubleClicked signals. relayout keeps one rectangle per
 * tab in rects_, index-aligned with tabs_, with a null rectangle for a hidden or deleted tab. Hit
 * tests, painting and key steps all work from those rectangles. relayout reruns on resize, font
 * change, setTabs and any tab's headerChanged. The bar itself changes only its hover and focus
 * state; the current index and the collapsed flag are set from outside.
 */
#include "app/widgets/RibbonTabBar.h"

#include "app/widgets/RibbonApplicationButton.h"
#include "app/widgets/RibbonPalette.h"
#include "app/widgets/RibbonTab.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace vd::app {

namespace {
constexpr int kHeaderPadding = 11;  // left and right of a tab caption
// Space between neighbouring headers, added after each visible header's width.
constexpr int kHeaderGap = 2;
}  // namespace

RibbonTabBar::RibbonTabBar(const RibbonPalette* colors, QWidget* parent)
    : QWidget(parent), colors_(colors), appButton_(new RibbonApplicationButton(colors, this)) {
  setObjectName(QStringLiteral("ribbonTabBar"));
  setAccessibleName(QStringLiteral("Cinta"));
  // Tab focus only, so a mouse click does not take the focus; arrow-key navigation starts once the
  // user tabs into the row.
  setFocusPolicy(Qt::TabFocus);
  // Needed for the hover highlight, since moves without a pressed button are otherwise not
  // delivered.
  setMouseTracking(true);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void RibbonTabBar::setTabs(const QList<RibbonTab*>& tabs) {
  tabs_.clear();
  for (RibbonTab* tab : tabs) {
    tabs_.append(tab);
    // Each header change lays the rectangles out again, because a new caption changes a header's
    // width and hiding a tab shifts every header after it.
    connect(tab, &RibbonTab::headerChanged, this, [this] {
      relayout();
      update();
    });
  }
  relayout();
}

void RibbonTabBar::setCurrentIndex(int index) {
  // Only repaints. An index out of range or of a hidden tab gives a null rectangle in paint, so no
  // header is drawn as current and the panel edge runs unbroken.
  if (index == current_) return;
  current_ = index;
  update();
}

void RibbonTabBar::setCollapsed(bool collapsed) {
  // When collapsed, paint treats no tab as current.
  collapsed_ = collapsed;
  update();
}

// QList::value answers an empty rectangle for an out-of-range index instead of failing.
QRect RibbonTabBar::tabRect(int index) const { return rects_.value(index); }

// Headers start 8 pixels right of the application button's right edge, so relayout places the
// button before computing headers.
int RibbonTabBar::headerLeft() const { return appButton_->geometry().right() + 8; }

QSize RibbonTabBar::sizeHint() const {
  // Tall enough for the button plus one pixel and for a text line plus 10. For example, a 16-pixel
  // line and a 24-pixel button give max(25, 26) = 26.
  const int height = std::max(appButton_->sizeHint().height() + 1, fontMetrics().height() + 10);
  int width = headerLeft();
  // Reaches 8 pixels past the rightmost header; a null rectangle has right() of -1, so a hidden
  // tab never widens the hint.
  for (const QRect& r : rects_) width = std::max(width, r.right() + 8);
  return {width, height};
}

// Leaves room for the button and at least 40 pixels of headers.
QSize RibbonTabBar::minimumSizeHint() const { return {headerLeft() + 40, sizeHint().height()}; }

void RibbonTabBar::relayout() {
  const QSize app = appButton_->sizeHint();
  // Centres the button vertically 2 pixels from the left edge, using the bar's current height.
  appButton_->setGeometry(2, (height() - app.height()) / 2, app.width(), app.height());
  rects_.clear();
  const QFontMetrics metrics = fontMetrics();
  // Headers are 7 pixels taller than a text line and sit flush with the bar's bottom edge, where
  // the panel begins.
  const int headerHeight = metrics.height() + 7;
  int x = headerLeft();
  for (const auto& tab : tabs_) {
    // A hidden tab, or one whose page was deleted so that its QPointer reads null, keeps its slot
    // with a null rectangle, so indices still match the tab list.
    if (!tab || !tab->isTabVisible()) {
      rects_.append(QRect());
      continue;
    }
    // Example: a caption 50 pixels wide gives a header 72 wide, and the next header starts 74
    // pixels further right.
    const int width = metrics.horizontalAdvance(tab->caption()) + 2 * kHeaderPadding;
    rects_.append(QRect(x, height() - headerHeight, width, headerHeight));
    x += width + kHeaderGap;
  }
  // The size hint depends on the rectangles, so the parent layout is asked to query it again.
  updateGeometry();
}

void RibbonTabBar::resizeEvent(QResizeEvent*) { relayout(); }

void RibbonTabBar::changeEvent(QEvent* event) {
  // A font change alters caption widths and header height; the base class still receives the
  // event.
  if (event->type() == QEvent::FontChange) relayout();
  QWidget::changeEvent(event);
}

int RibbonTabBar::tabAt(const QPoint& point) const {
  // Null rectangles contain no point, so hidden tabs are never hit; -1 means no header lies under
  // the point.
  for (int i = 0; i < rects_.size(); ++i)
    if (rects_[i].contains(point)) return i;
  return -1;
}

void RibbonTabBar::mousePressEvent(QMouseEvent* event) {
  const int index = tabAt(event->position().toPoint());
  // Clicks that miss every header are ignored, and the bar leaves it to whoever handles tabClicked
  // to change the current tab.
  if (event->button() == Qt::LeftButton && index >= 0) Q_EMIT tabClicked(index);
}

void RibbonTabBar::mouseDoubleClickEvent(QMouseEvent* event) {
  const int index = tabAt(event->position().toPoint());
  if (event->button() == Qt::LeftButton && index >= 0) Q_EMIT tabDoubleClicked(index);
}

void RibbonTabBar::mouseMoveEvent(QMouseEvent* event) {
  const int index = tabAt(event->position().toPoint());
  // Repaints only when the pointer crosses into another header or off all of them.
  if (index != hover_) {
    hover_ = index;
    update();
  }
}

void RibbonTabBar::leaveEvent(QEvent*) {
  hover_ = -1;
  update();
}

void RibbonTabBar::keyPressEvent(QKeyEvent* event) {
  // Right steps +1 and Left -1. Any other key goes to the base class, so Tab still moves the focus
  // on.
  const int step = event->key() == Qt::Key_Right ? 1 : event->key() == Qt::Key_Left ? -1 : 0;
  if (step == 0) {
    QWidget::keyPressEvent(event);
    return;
  }
  // Walks from the current index in the step's direction, past hidden tabs, to the first visible
  // one. There is no wrap-around at either end, and with no current tab (-1) Right starts at index
  // 0.
  for (int i = current_ + step; i >= 0 && i < rects_.size(); i += step) {
    if (!rects_[i].isNull()) {
      Q_EMIT tabClicked(i);
      return;
    }
  }
}

void RibbonTabBar::focusInEvent(QFocusEvent* event) {
  const Qt::FocusReason reason = event->reason();
  // Window activation and a closing popup leave the keyboard flag as it was. Otherwise only Tab,
  // Backtab or a shortcut count as keyboard focus, so a mouse-focus reason clears the flag.
  if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
    keyboardFocus_ =
        reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason || reason == Qt::ShortcutFocusReason;
  update();
  QWidget::focusInEvent(event);
}

void RibbonTabBar::focusOutEvent(QFocusEvent* event) {
  // Another window taking the focus for a while does not end keyboard navigation.
  if (event->reason() != Qt::ActiveWindowFocusReason && event->reason() != Qt::PopupFocusReason) keyboardFocus_ = false;
  update();
  QWidget::focusOutEvent(event);
}

void RibbonTabBar::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const RibbonPalette& c = *colors_;
  const qreal base = height() - 0.5;  // the panel's top edge
  // When collapsed, nothing is current, so no header gets the panel fill.
  const QRect current = collapsed_ ? QRect() : rects_.value(current_);

  for (int i = 0; i < rects_.size(); ++i) {
    const QRect r = rects_[i];
    if (r.isNull()) continue;
    // Compares rectangles rather than indices; visible headers never overlap, so only the current
    // tab's header can match.
    const bool isCurrent = r == current && !current.isNull();
    // The bottom runs one unit past the header, so the side lines reach the bar's bottom edge
    // without a gap.
    const QRectF shape = QRectF(r).adjusted(0.5, 0.5, -0.5, 1);
    QPainterPath path;
    // The outline is open at the bottom: two sides and a top whose 3-pixel corners are rounded by
    // quadratic curves.
    path.moveTo(shape.bottomLeft());
    path.lineTo(shape.left(), shape.top() + 3);
    path.quadTo(shape.topLeft(), QPointF(shape.left() + 3, shape.top()));
    path.lineTo(shape.right() - 3, shape.top());
    path.quadTo(shape.topRight(), QPointF(shape.right(), shape.top() + 3));
    path.lineTo(shape.bottomRight());
    // Only the current and hovered headers are filled and outlined; the others show just their
    // caption on the background.
    if (isCurrent) {
      QLinearGradient fill(shape.topLeft(), shape.bottomLeft());
      fill.setColorAt(0, c.panelTop.lighter(108));
      fill.setColorAt(1, c.panelTop);
      p.fillPath(path, fill);
      p.setPen(QPen(c.panelBorder, 1));
      p.drawPath(path);
    } else if (i == hover_) {
      QLinearGradient fill(shape.topLeft(), shape.bottomLeft());
      fill.setColorAt(0, c.tabHoverTop);
      fill.setColorAt(1, c.tabHoverBottom);
      p.fillPath(path, fill);
      p.setPen(QPen(c.panelBorder.lighter(112), 1));
      p.drawPath(path);
    }
    // The dotted cue needs all three conditions: focus brought by the keyboard, focus still held,
    // and this header being current.
    if (keyboardFocus_ && hasFocus() && isCurrent) {
      p.setPen(QPen(c.focusBorder, 1, Qt::DotLine));
      p.setBrush(Qt::NoBrush);
      p.drawRect(QRectF(r).adjusted(3.5, 3.5, -3.5, -2.5));
    }
    p.setPen(isCurrent ? c.tabActiveText : c.tabText);
    p.drawText(r.adjusted(0, 1, 0, 0), Qt::AlignCenter | Qt::TextSingleLine, tabs_[i]->caption());
  }

  // The top edge of the panel, open under the current tab.
  p.setRenderHint(QPainter::Antialiasing, false);
  p.setPen(QPen(c.panelBorder, 1));
  const int left = 0, right = width() - 1;
  // Truncating base, which is height() - 0.5, gives height() - 1, the bar's bottom pixel row.
  const int y = int(base);
  if (current.isNull()) {
    p.drawLine(left, y, right, y);
  } else {
    // The line stops at the current header's left edge and resumes at its right, leaving the gap
    // through which the header opens into the panel.
    p.drawLine(left, y, current.left(), y);
    p.drawLine(current.right(), y, right, y);
  }
}

}  // namespace vd::app
