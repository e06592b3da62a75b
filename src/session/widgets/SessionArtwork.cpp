/*
 * Draws the session dialogs' pictures with QPainter at run time. Every picture starts from canvas:
 * a transparent pixmap of the logical size times the device pixel ratio, tagged with that ratio.
 * Callers therefore lay it out in logical pixels while it is painted at physical resolution. logo
 * and keyPicture draw on a 100-by-100 grid scaled to the requested size, and errorPicture sizes
 * itself to its caption. onDisc centres any picture on a white disc, and windowIcon gathers logos
 * at several sizes.
 */
#include "SessionArtwork.h"

#include <QFontMetrics>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

namespace vd::session {

namespace {

// The physical size is rounded; for example 40 logical pixels at ratio 1.5 give a 60-pixel pixmap
// that still reports 40 logical pixels.
QPixmap canvas(int width, int height, qreal dpr) {
  QPixmap pixmap(qRound(width * dpr), qRound(height * dpr));
  pixmap.setDevicePixelRatio(dpr);
  // A new QPixmap has undefined contents, so it is cleared to transparent before anything is
  // drawn.
  pixmap.fill(Qt::transparent);
  return pixmap;
}

// The gradient's focus sits up and to the left of the centre, with a radius of 1.3 times the
// grape. A thin translucent white outline keeps touching grapes apart.
void grape(QPainter& p, const QPointF& centre, qreal radius) {
  QRadialGradient shade(centre - QPointF(radius * 0.35, radius * 0.4), radius * 1.3);
  shade.setColorAt(0.0, QColor(0xb5, 0x5a, 0x8c));
  shade.setColorAt(0.55, SessionArtwork::accent());
  shade.setColorAt(1.0, SessionArtwork::accentDark());
  p.setBrush(shade);
  p.setPen(QPen(QColor(255, 255, 255, 170), radius * 0.12));
  p.drawEllipse(centre, radius, radius);
}

}  // namespace

QColor SessionArtwork::accent() { return QColor(0x7b, 0x2d, 0x55); }
QColor SessionArtwork::accentDark() { return QColor(0x55, 0x1c, 0x3a); }
QColor SessionArtwork::accentLight() { return QColor(0xf6, 0xee, 0xf2); }

QPixmap SessionArtwork::logo(int size, qreal dpr) {
  QPixmap pixmap = canvas(size, size, dpr);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  // After this scale, all coordinates below are in a 100-unit square whatever the requested size.
  p.scale(size / 100.0, size / 100.0);

  // Stem and leaf above the cluster.
  p.setPen(QPen(QColor(0x6b, 0x4a, 0x2b), 4, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(QPointF(50, 22), QPointF(56, 6));
  QPainterPath leaf;
  leaf.moveTo(54, 14);
  leaf.cubicTo(62, 2, 84, 2, 92, 12);
  leaf.cubicTo(82, 24, 64, 26, 54, 14);
  QLinearGradient green(QPointF(54, 4), QPointF(92, 22));
  green.setColorAt(0, QColor(0x8c, 0xbf, 0x4a));
  green.setColorAt(1, QColor(0x4e, 0x8a, 0x2e));
  p.setPen(Qt::NoPen);
  p.setBrush(green);
  p.drawPath(leaf);
  p.setPen(QPen(QColor(0x3d, 0x6e, 0x22), 1.5));
  p.drawLine(QPointF(57, 14), QPointF(86, 11));

  // The cluster, row by row from the top.
  const qreal r = 10.5;
  const struct {
    int count;
    qreal y;
  } rows[] = {{4, 32}, {3, 50}, {2, 68}, {1, 86}};
  // Each row is centred on x 50 and grapes sit one diameter apart, so neighbours touch. For the
  // top row, width is 3 × 21 = 63, giving centres at 18.5, 39.5, 60.5 and 81.5.
  for (const auto& row : rows) {
    const qreal width = (row.count - 1) * 2 * r;
    for (int i = 0; i < row.count; ++i) grape(p, QPointF(50 - width / 2 + i * 2 * r, row.y), r);
  }
  return pixmap;
}

QPixmap SessionArtwork::errorPicture(const QString& caption, const QFont& font, qreal dpr) {
  QFont bold = font;
  bold.setBold(true);
  const QFontMetrics metrics(bold);
  const int badge = 30;
  const int height = 46;
  // Left margin 16, badge 30, gap 12, the caption's bold advance, and a right margin of 20; a
  // 100-pixel caption gives a width of 178.
  const int width = 16 + badge + 12 + metrics.horizontalAdvance(caption) + 20;
  QPixmap pixmap = canvas(width, height, dpr);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);

  p.setPen(QPen(QColor(0xe3, 0xa1, 0xa1), 1));
  p.setBrush(QColor(0xfd, 0xed, 0xed));
  // The half-pixel offset puts the 1-pixel border on pixel centres so it renders crisp.
  p.drawRoundedRect(QRectF(0.5, 0.5, width - 1, height - 1), 6, 6);

  // The badge is centred vertically: (46 − 30) / 2 = 8 pixels from the top.
  const QRectF circle(16, (height - badge) / 2.0, badge, badge);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0xc6, 0x28, 0x28));
  p.drawEllipse(circle);
  // A padlock, closed, in white.
  const QPointF c = circle.center();
  p.setPen(QPen(Qt::white, 2.2, Qt::SolidLine, Qt::RoundCap));
  p.setBrush(Qt::NoBrush);
  // Arc angles are in sixteenths of a degree, so 0 to 180 × 16 draws the upper half of the ellipse
  // as the padlock's shackle.
  p.drawArc(QRectF(c.x() - 5, c.y() - 9, 10, 11), 0, 180 * 16);
  p.drawLine(QPointF(c.x() - 5, c.y() - 3.5), QPointF(c.x() - 5, c.y() - 1));
  p.drawLine(QPointF(c.x() + 5, c.y() - 3.5), QPointF(c.x() + 5, c.y() - 1));
  p.setPen(Qt::NoPen);
  p.setBrush(Qt::white);
  p.drawRoundedRect(QRectF(c.x() - 7.5, c.y() - 1.5, 15, 11), 2, 2);
  p.setBrush(QColor(0xc6, 0x28, 0x28));
  p.drawEllipse(QPointF(c.x(), c.y() + 3.5), 1.8, 1.8);

  p.setFont(bold);
  p.setPen(QColor(0x9b, 0x1c, 0x1c));
  // The caption box starts 12 pixels right of the badge; it is vertically centred over the full
  // picture height.
  p.drawText(QRectF(circle.right() + 12, 0, width, height), Qt::AlignVCenter | Qt::AlignLeft, caption);
  return pixmap;
}

QPixmap SessionArtwork::keyPicture(int size, qreal dpr) {
  QPixmap pixmap = canvas(size, size, dpr);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  p.scale(size / 100.0, size / 100.0);
  QLinearGradient gold(QPointF(20, 20), QPointF(80, 80));
  gold.setColorAt(0, QColor(0xff, 0xe0, 0x8a));
  gold.setColorAt(1, QColor(0xe0, 0xa8, 0x30));
  p.setBrush(gold);
  p.setPen(QPen(QColor(0x9a, 0x6b, 0x10), 2.5));
  p.save();
  // The key is drawn around the origin, then moved to the centre and turned 45 degrees; save and
  // restore keep that transform local.
  p.translate(50, 50);
  p.rotate(-45);
  QPainterPath key;
  key.addEllipse(QPointF(-22, 0), 16, 16);
  key.addRect(QRectF(-8, -5, 42, 10));
  key.addRect(QRectF(22, 5, 6, 9));
  key.addRect(QRectF(30, 5, 5, 6));
  key.setFillRule(Qt::WindingFill);
  // Winding fill plus simplified merges the ring, the shaft and the two teeth into one outline, so
  // the pen strokes only the outer edge.
  p.drawPath(key.simplified());
  p.setBrush(QColor(0x7b, 0x2d, 0x55));
  p.setPen(Qt::NoPen);
  p.drawEllipse(QPointF(-26, 0), 5, 5);
  p.restore();
  return pixmap;
}

QPixmap SessionArtwork::onDisc(const QPixmap& picture, int size, qreal dpr) {
  QPixmap pixmap = canvas(size, size, dpr);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  p.setRenderHint(QPainter::SmoothPixmapTransform);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(255, 255, 255, 245));
  p.drawEllipse(QRectF(0.5, 0.5, size - 1, size - 1));
  // The logical size is used, so a high-DPI picture is centred by the space it occupies on screen,
  // not by its pixel count.
  const QSizeF inner = picture.deviceIndependentSize();
  p.drawPixmap(QPointF((size - inner.width()) / 2.0, (size - inner.height()) / 2.0), picture);
  return pixmap;
}

QIcon SessionArtwork::windowIcon() {
  QIcon icon;
  // Each logo is drawn at ratio 1 for its size, and QIcon picks the closest size where the icon is
  // shown.
  for (int size : {16, 24, 32, 48, 64, 128}) icon.addPixmap(logo(size));
  return icon;
}

}  // namespace vd::session
