/*
 * Paints the start picture into a pixmap and shows it in a frameless dialog, centred on the
 * primary screen, that a single-shot timer accepts after 3000 ms. picture is static, so the image
 * can be rendered without a dialog. Its coordinates are fixed for the default 800 x 400, so at
 * other sizes only the wave and the version line follow the size while the mark and titles stay in
 * place.
 */
#include "SplashScreen.h"

#include <QGuiApplication>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

namespace vd::app {

QPixmap SplashScreen::picture(const QString& version, QSize size) {
  QPixmap pixmap(size);
  pixmap.fill(Qt::white);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  // The gradient runs diagonally from the top-left to the bottom-right corner, under the wave
  // below.
  QLinearGradient band(0, 0, size.width(), size.height());
  band.setColorAt(0, QColor(0x1F, 0x4E, 0x8C));
  band.setColorAt(1, QColor(0x3B, 0x8E, 0xD8));
  QPainterPath wave;
  // The wave starts at 62% of the height on the left, bends through two control points and ends at
  // 60% on the right. The path then closes along the bottom, so only the area below the curve is
  // filled.
  wave.moveTo(0, size.height() * 0.62);
  wave.cubicTo(size.width() * 0.3, size.height() * 0.48, size.width() * 0.6, size.height() * 0.82, size.width(),
               size.height() * 0.6);
  wave.lineTo(size.width(), size.height());
  wave.lineTo(0, size.height());
  wave.closeSubpath();
  p.fillPath(wave, band);

  // A grape-cluster mark drawn from circles, the product's emblem.
  const QPointF origin(96, 118);
  p.setPen(Qt::NoPen);
  // Rows of 4, 3, 2 and 1 circles, each row shifted 13 pixels right and 22 down, so the cluster
  // narrows downward. For example, row 1, circle 0 is centred at origin + (13, 22).
  const int rows[] = {4, 3, 2, 1};
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < rows[r]; ++c) {
      // The gradient centre sits 6 pixels up and to the left of each circle's centre, which puts
      // the highlight off-centre.
      QRadialGradient g(origin + QPointF(c * 26 + r * 13 - 6, r * 22 - 6), 16);
      g.setColorAt(0, QColor(0x8E, 0x5C, 0xC9));
      g.setColorAt(1, QColor(0x4A, 0x23, 0x7E));
      p.setBrush(g);
      p.drawEllipse(origin + QPointF(c * 26 + r * 13, r * 22), 12, 12);
    }
  p.setBrush(QColor(0x3C, 0x8D, 0x3C));
  p.drawEllipse(QRectF(origin.x() + 30, origin.y() - 34, 34, 16));

  QFont title(QStringLiteral("DejaVu Sans"), 44, QFont::Bold);
  p.setFont(title);
  p.setPen(QColor(0x1F, 0x3A, 0x60));
  // The title and subtitle boxes start near x 230 and are size.width() - 250 wide, so at 800 wide
  // they stop about 20 pixels short of the right edge.
  p.drawText(QRect(230, 70, size.width() - 250, 80), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Vendimar"));
  QFont subtitle(QStringLiteral("DejaVu Sans"), 14);
  p.setFont(subtitle);
  p.setPen(QColor(0x4A, 0x5A, 0x70));
  p.drawText(QRect(234, 145, size.width() - 250, 30), Qt::AlignLeft | Qt::AlignVCenter,
             QStringLiteral("Plataforma de negocio dirigida por metadatos"));
  p.setPen(Qt::white);
  p.setFont(QFont(QStringLiteral("DejaVu Sans"), 11));
  // Right-aligned 24 pixels from the right edge, in a 30-pixel band starting 44 pixels above the
  // bottom.
  p.drawText(QRect(0, size.height() - 44, size.width() - 24, 30), Qt::AlignRight | Qt::AlignVCenter,
             QStringLiteral("Versión %1").arg(version));
  return pixmap;
}

SplashScreen::SplashScreen(const QString& version, QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("FrmSplash"));
  setWindowFlags(Qt::SplashScreen | Qt::FramelessWindowHint);
  setFixedSize(800, 400);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* image = new QLabel(this);
  image->setPixmap(picture(version));
  image->setAlignment(Qt::AlignCenter);
  layout->addWidget(image);
  setStyleSheet(QStringLiteral("background: white;"));
  // Moves the dialog's centre onto the screen's centre; without a primary screen the dialog stays
  // where it was placed.
  if (QScreen* screen = QGuiApplication::primaryScreen()) move(screen->geometry().center() - rect().center());
  // The dialog is the timer's context, so the timer cannot fire after the dialog is destroyed;
  // accept ends a running exec() with an accepted result.
  QTimer::singleShot(3000, this, &QDialog::accept);
}

}  // namespace vd::app
