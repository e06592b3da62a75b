/*
 * Shared helpers for the widget tests: one lazily made QApplication, screenshot saving, and a
 * timer that answers modal message boxes.
 */
#include "WidgetTestSupport.h"

#include "app/widgets/WebEngineSetup.h"

#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <QPixmap>
#include <QWidget>

namespace vd::test {

QApplication& widgetApp() {
  // Static because QApplication keeps argc and argv for its whole lifetime.
  static int argc = 1;
  static char name[] = "test_session_widgets";
  static char* argv[] = {name, nullptr};
  // Set only when unset, so a caller's own platform choice wins.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  static QApplication* app = [] {
    vd::app::prepararNavegadorWeb();
    return new QApplication(argc, argv);
  }();
  return *app;
}

QString saveScreenshot(QWidget& widget, const QString& name) {
  const QString dir = QStringLiteral(VD_BINARY_DIR "/screenshots");
  QDir().mkpath(dir);
  const QString path = dir + QLatin1Char('/') + name;
  // Pending layout requests first, as a running program would have handled them.
  QApplication::processEvents();
  widget.grab().save(path);
  return path;
}

// Polls every 20 ms. A modal box runs its own event loop, so the timer fires inside it, records
// the text and closes the box with Ok.
MessageBoxAnswerer::MessageBoxAnswerer() {
  timer_.setInterval(20);
  QObject::connect(&timer_, &QTimer::timeout, [this] {
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
      texts << box->text();
      box->done(QMessageBox::Ok);
    }
  });
  timer_.start();
}

}  // namespace vd::test
