/*
 * Paints the normal combo box, then draws a V-shaped chevron near its right edge. The chevron is
 * in the accent colour when enabled and a fixed grey when disabled.
 */
#include "ChevronComboBox.h"

#include "SessionArtwork.h"

#include <QPainter>
#include <QPainterPath>

namespace vd::session {

void ChevronComboBox::paintEvent(QPaintEvent* event) {
  QComboBox::paintEvent(event);
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  // The chevron is centred 16 pixels from the right edge and one pixel below the middle.
  const QPointF c(width() - 16.0, height() / 2.0 + 1);
  QPainterPath chevron;
  chevron.moveTo(c + QPointF(-4.5, -2.5));
  chevron.lineTo(c + QPointF(0, 2));
  chevron.lineTo(c + QPointF(4.5, -2.5));
  p.setPen(QPen(isEnabled() ? SessionArtwork::accent() : QColor(0xb0, 0xaa, 0xb5), 1.8, Qt::SolidLine, Qt::RoundCap,
                Qt::RoundJoin));
  p.drawPath(chevron);
}

}  // namespace vd::session
