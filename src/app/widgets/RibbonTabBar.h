#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>

namespace vd::app {

class RibbonApplicationButton;
class RibbonTab;
struct RibbonPalette;

// The row of tab headers above the ribbon's panel, with the application button at its
// left. A click makes a tab current, a double click folds the ribbon away or back, and
// the arrow keys move between tabs when the row has the keyboard focus.
class RibbonTabBar : public QWidget {
  Q_OBJECT
 public:
  RibbonTabBar(const RibbonPalette* colors, QWidget* parent = nullptr);

  void setTabs(const QList<RibbonTab*>& tabs);
  int currentIndex() const { return current_; }
  void setCurrentIndex(int index);
  void setCollapsed(bool collapsed);
  RibbonApplicationButton* applicationButton() const { return appButton_; }
  // Where the header of a tab is drawn; empty for a hidden tab.
  QRect tabRect(int index) const;

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 Q_SIGNALS:
  void tabClicked(int index);
  void tabDoubleClicked(int index);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  int tabAt(const QPoint& point) const;
  int headerLeft() const;
  void relayout();

  const RibbonPalette* colors_;
  RibbonApplicationButton* appButton_;
  QList<QPointer<RibbonTab>> tabs_;
  QList<QRect> rects_;
  int current_ = -1;
  int hover_ = -1;
  bool collapsed_ = false;
  bool keyboardFocus_ = false;  // the focus cue shows only when the keyboard brought the focus
};

}  // namespace vd::app
