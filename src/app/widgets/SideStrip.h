#pragma once

#include <QAbstractButton>

namespace vd::app {

// A slim button on the window's edge with its caption written upwards: it brings back
// the quick-access panel when the panel hides itself or was closed.
class SideStrip : public QAbstractButton {
  Q_OBJECT
 public:
  explicit SideStrip(const QString& caption, QWidget* parent = nullptr);
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;

 private:
  bool hover_ = false;
};

}  // namespace vd::app
