/*
 * A vertical button whose caption reads upwards, with a rounded background that lightens while
 * hovered or focused. The hover flag is set by the enter and leave handlers and read when
 * painting.
 */
#include "SideStrip.h"

#include <QPainter>

namespace vd::app {

SideStrip::SideStrip(const QString& caption, QWidget* parent) : QAbstractButton(parent) {
  setText(caption);
  setObjectName(QStringLiteral("btnMostrarAccesoRapido"));
  setToolTip(caption);
  setCursor(Qt::PointingHandCursor);
  setFocusPolicy(Qt::TabFocus);
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
}

QSize SideStrip::sizeHint() const {
  const QFontMetrics fm(font());
  // Width and height are swapped compared with horizontal text: a text line plus 12 wide, and the
  // caption's length plus 32 tall.
  return {fm.height() + 12, fm.horizontalAdvance(text()) + 32};
}

void SideStrip::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const QPalette pal = palette();
  QRectF r = rect().adjusted(1, 1, -1, -1);
  p.setPen(pal.color(QPalette::Mid));
  p.setBrush(hover_ || hasFocus() ? pal.color(QPalette::Highlight).lighter(170) : pal.color(QPalette::Button));
  p.drawRoundedRect(r, 4, 4);
  p.save();
  // Rotating about the centre turns the text to read upwards. The caption is then centred by
  // shifting it half its width back and about half its ascent down.
  p.translate(width() / 2.0, height() / 2.0);
  p.rotate(-90);
  p.setPen(pal.color(QPalette::ButtonText));
  const QFontMetrics fm(font());
  const int w = fm.horizontalAdvance(text());
  p.drawText(QPointF(-w / 2.0, fm.ascent() / 2.0 - 1), text());
  p.restore();
}

void SideStrip::enterEvent(QEnterEvent* event) {
  hover_ = true;
  update();
  QAbstractButton::enterEvent(event);
}

void SideStrip::leaveEvent(QEvent* event) {
  hover_ = false;
  update();
  QAbstractButton::leaveEvent(event);
}

}  // namespace vd::app
