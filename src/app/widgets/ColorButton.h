#pragma once

#include <QColor>
#include <QPushButton>

namespace vd::app {

// A button that shows a colour as a swatch with its "#rrggbb" name and lets a person pick
// another one in the colour dialog.
class ColorButton : public QPushButton {
  Q_OBJECT
 public:
  explicit ColorButton(const QColor& color, QWidget* parent = nullptr);

  QColor color() const { return color_; }
  void setColor(const QColor& color);

 Q_SIGNALS:
  void colorChanged(const QColor& color);

 private:
  QColor color_;
};

}  // namespace vd::app
