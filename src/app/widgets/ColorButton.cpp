/*
 * A push button showing a colour as a small swatch icon and its "#rrggbb" name. A click opens the
 * colour dialog, and setColor emits colorChanged only when the colour really changes.
 */
#include "ColorButton.h"

#include <QColorDialog>
#include <QPainter>
#include <QPixmap>

namespace vd::app {

ColorButton::ColorButton(const QColor& color, QWidget* parent) : QPushButton(parent) {
  setColor(color);
  connect(this, &QPushButton::clicked, this, [this] {
    const QColor elegido = QColorDialog::getColor(color_, this, QStringLiteral("Color"));
    if (elegido.isValid()) setColor(elegido);
  });
}

void ColorButton::setColor(const QColor& color) {
  // An invalid colour (a cancelled dialog) or the current one changes nothing and emits nothing.
  if (!color.isValid() || color == color_) return;
  color_ = color;
  QPixmap swatch(16, 16);
  swatch.fill(color);
  QPainter(&swatch).drawRect(0, 0, 15, 15);
  setIcon(QIcon(swatch));
  setText(color.name());
  Q_EMIT colorChanged(color);
}

}  // namespace vd::app
