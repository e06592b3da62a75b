/*
 * Draws the round button that opens its menu as soon as it is pressed: a ringed orb with a radial
 * glow, a gloss and a white V, all sized from the smaller side of the widget. Its colours come
 * from a palette it only points to and reads again at every paint, so the palette must outlive the
 * button, and a changed palette shows at the next repaint.
 */
#include "app/widgets/RibbonApplicationButton.h"

#include "app/widgets/RibbonPalette.h"

#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

namespace vd::app {

RibbonApplicationButton::RibbonApplicationButton(const RibbonPalette* colors, QWidget* parent)
    : QToolButton(parent), colors_(colors) {
  setObjectName(QStringLiteral("btnAplicacion"));
  // InstantPopup makes a press open the attached menu straight away.
  setPopupMode(QToolButton::InstantPopup);
  setFocusPolicy(Qt::TabFocus);
  // WA_Hover makes Qt repaint on mouse enter and leave, which is what lets underMouse switch the
  // glow on and off.
  setAttribute(Qt::WA_Hover);
  setAccessibleName(QStringLiteral("Vendimar"));
  setToolTip(QStringLiteral("Vendimar"));
}

QSize RibbonApplicationButton::sizeHint() const { return {30, 30}; }

void RibbonApplicationButton::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const RibbonPalette& c = *colors_;
  // With the 30 by 30 size hint, d is 27 and the orb sits 1.5 pixels in from each side, leaving
  // room for the ring's pen.
  const qreal d = std::min(width(), height()) - 3;
  const QRectF orb((width() - d) / 2.0, (height() - d) / 2.0, d, d);
  // Focus lights the orb as hover does, so Tab shows where it landed.
  const bool hot = underMouse() || isDown() || hasFocus();

  // Outer ring, then the body with a glow from below and a gloss on the upper half.
  p.setPen(QPen(c.orbRing, 1.2));
  QRadialGradient body(orb.center() + QPointF(0, d * 0.3), d * 0.75);
  const QColor glow = hot ? QColor(255, 200, 90) : c.orbTop.lighter(115);
  body.setColorAt(0, isDown() ? glow.darker(110) : glow);
  body.setColorAt(0.55, c.orbTop);
  body.setColorAt(1, c.orbBottom);
  p.setBrush(body);
  p.drawEllipse(orb);
  QPainterPath gloss;
  gloss.addEllipse(QRectF(orb.left() + d * 0.14, orb.top() + d * 0.06, d * 0.72, d * 0.5));
  QLinearGradient shine(orb.topLeft(), QPointF(orb.left(), orb.center().y()));
  shine.setColorAt(0, QColor(255, 255, 255, 170));
  shine.setColorAt(1, QColor(255, 255, 255, 20));
  p.setPen(Qt::NoPen);
  p.setBrush(shine);
  p.drawPath(gloss);

  // The program's mark: a bold V.
  QPainterPath mark;
  // The V is laid out on a 24-unit grid scaled to the orb: at d = 27, s is 1.125 and the white
  // stroke is about 3.4 pixels wide.
  const qreal s = d / 24.0;
  const QPointF o = orb.topLeft();
  mark.moveTo(o + QPointF(6.5 * s, 7 * s));
  mark.lineTo(o + QPointF(12 * s, 18 * s));
  mark.lineTo(o + QPointF(17.5 * s, 7 * s));
  // A translucent dark copy, drawn 0.8 s lower and before the white stroke, acts as the V's drop
  // shadow.
  p.setPen(QPen(QColor(0, 0, 0, 70), 3.2 * s, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.drawPath(mark.translated(0, 0.8 * s));
  p.setPen(QPen(Qt::white, 3 * s, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.drawPath(mark);
}

}  // namespace vd::app
