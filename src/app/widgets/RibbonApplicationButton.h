#pragma once

#include <QToolButton>

namespace vd::app {

struct RibbonPalette;

// The round button at the left of the tab row that opens the application menu.
class RibbonApplicationButton : public QToolButton {
  Q_OBJECT
 public:
  RibbonApplicationButton(const RibbonPalette* colors, QWidget* parent = nullptr);
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  const RibbonPalette* colors_;
};

}  // namespace vd::app
