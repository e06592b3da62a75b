/*
 * Paints a command button in one of two fixed shapes and reports the size that shape needs.
 * sizeHint and paintEvent are built from the same constants, so changing a position in one means
 * changing the other. A large button puts a 32-pixel icon over a caption split by captionLines,
 * and a small one puts a 16-pixel icon left of a one-line caption. The palette is only pointed to
 * and is read at every paint. The frame is drawn only while the button is hovered, pressed or
 * focused.
 */
#include "app/widgets/RibbonButton.h"

#include "app/widgets/RibbonPalette.h"

#include <QEvent>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace vd::app {

namespace {
constexpr int kLargeIcon = 32;
constexpr int kSmallIcon = 16;
constexpr int kLargeMinWidth = 44;
constexpr int kWrapWidth = 52;  // captions wider than this break at a space
}  // namespace

RibbonButton::RibbonButton(const QString& id, const QString& caption, bool large, const RibbonPalette* colors,
                           QWidget* parent)
    : QAbstractButton(parent), large_(large), colors_(colors) {
  setObjectName(id);
  setFocusPolicy(Qt::TabFocus);
  setAttribute(Qt::WA_Hover);
  setIconSize(QSize(large ? kLargeIcon : kSmallIcon, large ? kLargeIcon : kSmallIcon));
  setCaption(caption);
}

// The caption also becomes the accessible name and the tooltip, and updateGeometry tells the
// owning group that the width may have changed.
void RibbonButton::setCaption(const QString& caption) {
  caption_ = caption;
  setAccessibleName(caption);
  setToolTip(caption);
  updateGeometry();
  update();
}

// 4 above the icon, 32 for it, 3 below it, two text lines and 3 at the bottom. With a font height
// of 16 this is 74, and it stays 74 for one-line captions too, so all large buttons are the same
// height.
int RibbonButton::largeHeight(const QFontMetrics& metrics) { return 4 + kLargeIcon + 3 + 2 * metrics.height() + 3; }

QStringList RibbonButton::captionLines(const QString& caption, const QFontMetrics& metrics) {
  // A caption that fits in 52 pixels, or has no space to break at, stays on one line.
  if (metrics.horizontalAdvance(caption) <= kWrapWidth || !caption.contains(QLatin1Char(' '))) return {caption};
  QStringList best;
  int bestWidth = INT_MAX;
  // Each space is tried as the single break, and everything after it goes on the second line, so
  // there are never more than two lines. Example: splits whose wider halves measure 60 and 48 pick
  // the 48 one. On a tie the earlier space stays, because only a strictly smaller width replaces
  // the best.
  for (int i = caption.indexOf(QLatin1Char(' ')); i >= 0; i = caption.indexOf(QLatin1Char(' '), i + 1)) {
    const QString first = caption.left(i), second = caption.mid(i + 1);
    const int width = std::max(metrics.horizontalAdvance(first), metrics.horizontalAdvance(second));
    if (width < bestWidth) {
      bestWidth = width;
      best = {first, second};
    }
  }
  return best;
}

QSize RibbonButton::sizeHint() const {
  const QFontMetrics metrics = fontMetrics();
  if (large_) {
    int text = 0;
    for (const QString& line : captionLines(caption_, metrics)) text = std::max(text, metrics.horizontalAdvance(line));
    // The width is the widest line plus 12, and at least 44: a widest line of 40 pixels gives 52.
    return {std::max(kLargeMinWidth, text + 12), largeHeight(metrics)};
  }
  // 4 + 16 + 5 puts the text at x 25, where paintEvent draws it, and 8 is padding on the right.
  // The height is at least 22.
  return {4 + kSmallIcon + 5 + metrics.horizontalAdvance(caption_) + 8, std::max(22, metrics.height() + 6)};
}

bool RibbonButton::event(QEvent* event) {
  switch (event->type()) {
    // sizeHint is computed from the font metrics, so a new font needs a new layout.
    case QEvent::FontChange: updateGeometry(); break;
    case QEvent::HoverEnter:
    // Hover changes only the highlight, so a repaint is enough. WA_Hover, set in the constructor,
    // is what makes these events arrive.
    case QEvent::HoverLeave: update(); break;
    default: break;
  }
  return QAbstractButton::event(event);
}

void RibbonButton::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const RibbonPalette& c = *colors_;
  const bool enabled = isEnabled();
  // A disabled button never looks hot or pressed, but it can still show the focus outline.
  const bool hot = enabled && underMouse();
  const bool down = enabled && isDown();
  // Insetting by half a pixel puts the 1-pixel border on pixel centres.
  const QRectF frame = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);

  if (hot || down || hasFocus()) {
    QLinearGradient fill(frame.topLeft(), frame.bottomLeft());
    QColor border;
    if (down) {
      fill.setColorAt(0, c.pressedTop);
      fill.setColorAt(1, c.pressedBottom);
      border = c.pressedBorder;
    } else if (hot) {
      fill.setColorAt(0, c.hoverTop);
      // The sharp step between 0.45 and 0.5 splits the highlight into a lighter upper half and a
      // darker lower half.
      fill.setColorAt(0.45, c.hoverTop.darker(104));
      fill.setColorAt(0.5, c.hoverBottom.lighter(108));
      fill.setColorAt(1, c.hoverBottom);
      border = c.hoverBorder;
    } else {
      // Keyboard focus: a quiet outline so the current button is always visible.
      fill.setColorAt(0, QColor(255, 255, 255, 110));
      fill.setColorAt(1, QColor(255, 255, 255, 40));
      border = c.focusBorder;
    }
    p.setPen(QPen(border, 1));
    p.setBrush(fill);
    p.drawRoundedRect(frame, 3, 3);
    if (hot || down) {
      // The inner light line of the highlight.
      p.setPen(QPen(QColor(255, 255, 255, down ? 60 : 140), 1));
      p.setBrush(Qt::NoBrush);
      p.drawRoundedRect(frame.adjusted(1, 1, -1, -1), 2, 2);
    }
  }

  const QIcon::Mode mode = enabled ? (hot ? QIcon::Active : QIcon::Normal) : QIcon::Disabled;
  const QPixmap pixmap = icon().pixmap(iconSize(), devicePixelRatio(), mode);
  p.setPen(enabled ? c.buttonText : c.disabledText);
  const QFontMetrics metrics = fontMetrics();
  if (large_) {
    const QRect iconRect((width() - kLargeIcon) / 2, 4, kLargeIcon, kLargeIcon);
    p.drawPixmap(iconRect, pixmap);
    // iconRect.bottom() is 35 (4 + 32 - 1), so the text starts at 39, which matches the 4 + 32 + 3
    // that largeHeight reserves.
    int y = iconRect.bottom() + 4;
    for (const QString& line : captionLines(caption_, metrics)) {
      p.drawText(QRect(0, y, width(), metrics.height()), Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine, line);
      y += metrics.height();
    }
  } else {
    const QRect iconRect(4, (height() - kSmallIcon) / 2, kSmallIcon, kSmallIcon);
    p.drawPixmap(iconRect, pixmap);
    // iconRect.right() is 19, so the text starts at x 25, as sizeHint assumed.
    p.drawText(QRect(iconRect.right() + 6, 0, width() - iconRect.right() - 6, height()),
               Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, caption_);
  }
}

}  // namespace vd::app
