/*
 * Lays out and paints one ribbon group. columns() packs the visible buttons into columns,
 * arrange() places them, and sizeHint() reports the width those columns and the caption need. Each
 * added button is watched through an event filter, so showing, hiding or resizing it runs
 * arrange() and updateGeometry(), and the enclosing layout then gives the group its new fixed
 * size. The content height equals a large button's height, so groups that share a font share a
 * height.
 */
#include "app/widgets/RibbonGroup.h"

#include "app/widgets/RibbonButton.h"
#include "app/widgets/RibbonPalette.h"

#include <QEvent>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace vd::app {

namespace {
constexpr int kPadding = 3;  // inside the panel, around the buttons
constexpr int kSpacing = 1;  // between columns
constexpr int kSmallRows = 3;
}  // namespace

RibbonGroup::RibbonGroup(const QString& id, const QString& caption, const RibbonPalette* colors, QWidget* parent)
    : QWidget(parent), colors_(colors) {
  setObjectName(id);
  // A fixed policy makes the enclosing layout use sizeHint exactly and never stretch or shrink the
  // panel.
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  setCaption(caption);
}

void RibbonGroup::setCaption(const QString& caption) {
  caption_ = caption;
  setAccessibleName(caption);
  updateGeometry();
  update();
}

void RibbonGroup::addButton(RibbonButton* button) {
  // The group becomes the button's parent, and the filter is what lets a later show or hide of the
  // button rearrange the columns.
  button->setParent(this);
  button->installEventFilter(this);
  buttons_.append(button);
  arrange();
  updateGeometry();
}

int RibbonGroup::contentHeight() const { return RibbonButton::largeHeight(fontMetrics()); }
int RibbonGroup::captionHeight() const { return fontMetrics().height() + 4; }

QList<RibbonGroup::Column> RibbonGroup::columns() const {
  QList<Column> result;
  bool smallColumnOpen = false;
  for (RibbonButton* button : buttons_) {
    if (button->isHidden()) continue;
    // A new column starts for a large button, for a small one after a large one, and when the open
    // small column already holds three. Short-circuit evaluation keeps result.last() from being
    // reached while result is empty, because smallColumnOpen is false then. Example: L, S, S, S,
    // S, L gives [L], [S S S], [S], [L].
    if (button->isLarge() || !smallColumnOpen || result.last().buttons.size() == kSmallRows) {
      result.append(Column{});
      smallColumnOpen = !button->isLarge();
    }
    result.last().buttons.append(button);
    // A column is as wide as its widest button, and arrange stretches the narrower buttons in it
    // to that width.
    result.last().width = std::max(result.last().width, button->sizeHint().width());
  }
  return result;
}

QSize RibbonGroup::sizeHint() const {
  int width = 0;
  for (const Column& column : columns()) width += column.width + kSpacing;
  // Drops the spacing after the last column and adds padding on both sides: columns of 52 and 80
  // give 52+1+80+1 = 134, then 133 + 6 = 139. The result is then raised to the caption width plus
  // 16 and to at least 36, which also covers a group with no visible button.
  width = std::max(width - kSpacing, 0) + 2 * kPadding;
  width = std::max({width, fontMetrics().horizontalAdvance(caption_) + 16, 36});
  // Padding, the button row, a 2-pixel gap, the caption band and 1 pixel for the border: with a
  // font height of 16 this is 3 + 74 + 2 + 20 + 1 = 100.
  return {width, kPadding + contentHeight() + 2 + captionHeight() + 1};
}

void RibbonGroup::arrange() {
  const QList<Column> all = columns();
  int used = 0;
  for (const Column& column : all) used += column.width + kSpacing;
  used = std::max(used - kSpacing, 0);
  // A caption wider than the buttons centres them.
  int x = std::max(kPadding, (width() - used) / 2);
  const int content = contentHeight();
  for (const Column& column : all) {
    // A column holding only a large button gets the full content height. Any other column is split
    // into three equal rows, even when it holds fewer than three buttons.
    if (column.buttons.size() == 1 && column.buttons.first()->isLarge()) {
      column.buttons.first()->setGeometry(x, kPadding, column.width, content);
    } else {
      // Integer division: 74 / 3 gives rows of 24 and leaves 2 pixels unused under the third row.
      const int rowHeight = content / kSmallRows;
      int y = kPadding;
      for (RibbonButton* button : column.buttons) {
        button->setGeometry(x, y, column.width, rowHeight);
        y += rowHeight;
      }
    }
    x += column.width + kSpacing;
  }
}

// The centring in arrange depends on width(), so a new width needs a new arrangement.
void RibbonGroup::resizeEvent(QResizeEvent*) { arrange(); }

bool RibbonGroup::event(QEvent* event) {
  // A button whose size changed (a new caption or font) asks its group to lay out again.
  if (event->type() == QEvent::LayoutRequest) {
    arrange();
    updateGeometry();
  }
  return QWidget::event(event);
}

void RibbonGroup::changeEvent(QEvent* event) {
  if (event->type() == QEvent::FontChange) {
    arrange();
    updateGeometry();
  }
  QWidget::changeEvent(event);
}

bool RibbonGroup::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    // Showing or hiding a button changes what columns() returns, because it skips hidden buttons.
    case QEvent::ShowToParent:
    case QEvent::HideToParent:
    case QEvent::LayoutRequest:
      arrange();
      updateGeometry();
      break;
    default: break;
  }
  // The event is passed on, not consumed, so the button still handles it.
  return QWidget::eventFilter(watched, event);
}

void RibbonGroup::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const RibbonPalette& c = *colors_;
  const QRectF panel = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
  const qreal radius = 3;

  QLinearGradient body(panel.topLeft(), panel.bottomLeft());
  body.setColorAt(0, c.groupTop);
  body.setColorAt(1, c.groupBottom);
  QPainterPath shape;
  shape.addRoundedRect(panel, radius, radius);
  p.fillPath(shape, body);

  // The caption band along the bottom, clipped to the rounded panel.
  const QRectF band(panel.left(), panel.bottom() - captionHeight(), panel.width(), captionHeight());
  QLinearGradient bandFill(band.topLeft(), band.bottomLeft());
  bandFill.setColorAt(0, c.groupCaptionTop);
  bandFill.setColorAt(1, c.groupCaptionBottom);
  // The clip makes the band follow the rounded lower corners, and save and restore remove the clip
  // before the border is drawn.
  p.save();
  p.setClipPath(shape);
  p.fillRect(band, bandFill);
  p.restore();

  p.setPen(QPen(c.groupBorder, 1));
  p.setBrush(Qt::NoBrush);
  p.drawPath(shape);
  // A light inner line gives the panel its slight relief.
  p.setPen(QPen(QColor(255, 255, 255, 120), 1));
  p.drawRoundedRect(panel.adjusted(1, 1, -1, -1), radius - 1, radius - 1);

  p.setPen(c.groupCaptionText);
  p.drawText(band.toRect().adjusted(4, 0, -4, -1), Qt::AlignCenter | Qt::TextSingleLine, caption_);
}

}  // namespace vd::app
