#pragma once

#include <QDialog>

namespace vd::app {

// The start picture: 800 x 400, centred, borderless on white, closed by its one-shot
// timer after three seconds.
class SplashScreen : public QDialog {
  Q_OBJECT
 public:
  explicit SplashScreen(const QString& version, QWidget* parent = nullptr);
  static QPixmap picture(const QString& version, QSize size = QSize(800, 400));
};

}  // namespace vd::app
