#pragma once

#include <QStringList>
#include <QTimer>

class QApplication;
class QWidget;

namespace vd::test {

// The one application object of the test process, made on first use with the offscreen
// platform (test discovery runs without it).
QApplication& widgetApp();

// Saves the widget's picture as VD_BINARY_DIR/screenshots/<name> and answers the path.
QString saveScreenshot(QWidget& widget, const QString& name);

// Answers every message box that opens while it lives, keeping their texts.
class MessageBoxAnswerer {
 public:
  MessageBoxAnswerer();
  QStringList texts;

 private:
  QTimer timer_;
};

}  // namespace vd::test
