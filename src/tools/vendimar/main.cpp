// vendimar: the desktop client.
//   vendimar [--no-splash] [-GRABARLOG] [-MNLOCAL] [Key=Value ...]
#include "app/ClientContext.h"
#include "app/LocalModelCache.h"
#include "app/widgets/MainWindow.h"
#include "app/widgets/Skins.h"
#include "app/widgets/SplashScreen.h"
#include "app/widgets/ViewerRegistry.h"
#include "data/ProcessEnvironment.h"
#include "data/ProgramVersion.h"
#include "data/RegistrySettings.h"
#include "data/RunLog.h"
#include "session/ClientPaths.h"
#include "ui/StandardViewers.h"

#include "app/widgets/WebEngineSetup.h"

#include <QApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QTimer>
#include <cstdio>

namespace {

// Reports the first paint of the object it watches: prints "listo", flushes it and quits the
// application, once only.
class StartupProbe : public QObject {
 public:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint && !done_) {
      done_ = true;
      std::fputs("listo\n", stdout);
      std::fflush(stdout);
      // Quitting through a zero-delay timer lets the paint event finish before the event loop
      // ends.
      QTimer::singleShot(0, qApp, &QCoreApplication::quit);
    }
    // Never consumes the event, so the watched widget still paints.
    return QObject::eventFilter(watched, event);
  }

 private:
  bool done_ = false;
};

}  // namespace

int main(int argc, char** argv) {
  vd::data::prepareProcessEnvironment();
  // Taken before any set-up, so the run log's file name carries the start of the process.
  const QDateTime start = QDateTime::currentDateTime();
  vd::app::prepararNavegadorWeb();
  QApplication app(argc, argv);
  QApplication::setOrganizationName(QStringLiteral("Vendimar"));
  QApplication::setApplicationName(QStringLiteral("Vendimar"));
  QApplication::setApplicationDisplayName(QStringLiteral("Vendimar"));

  QStringList parameters = app.arguments().mid(1);
  // removeAll strips every --no-splash, so the remaining parameters reach LeerParametrosLinea
  // without it; the splash shows only when none was given.
  const bool splash = parameters.removeAll(QStringLiteral("--no-splash")) == 0;

  vd::app::ClientContext context;
  context.version = vd::data::programVersion();
  context.workspacesFile = vd::session::ClientPaths::workspacesFile();
  context.demoSeedDir = vd::session::ClientPaths::demoSeedDir();
  context.demoDataDir = vd::session::ClientPaths::demoDataDir();
  context.cacheFolder = vd::session::ClientPaths::dataDir();
  context.languageFile = QApplication::applicationDirPath() + QStringLiteral("/idiomas.csv");
  context.cacheKey = vd::app::LocalModelCache::claveConfigurada(vd::data::RegistrySettings());
  const QString program = QFileInfo(QApplication::applicationFilePath()).fileName();
  // The log file is named from the program's own file name inside the log folder next to the
  // executable, plus the start time.
  context.process.runLog().setFileName(vd::data::RunLog::fileNameFor(
      vd::data::RunLog::logFolder(QApplication::applicationDirPath()) + QLatin1Char('/') + program, start));
  context.LeerParametrosLinea(parameters);

  vd::app::Skins::apply(vd::app::Skins::defaultSkin());
  // exec runs the splash to its end before the viewers and the main window are built.
  if (splash) vd::app::SplashScreen(context.version).exec();

  vd::app::ViewerRegistry viewers;
  vd::ui::registerStandardViewers(viewers);
  // The window is given viewers, which lives on this stack for the whole event loop.
  vd::app::MainWindow window(context, viewers);
  // VENDIMAR_MEDIR_INICIO=1: say "listo" as soon as the login has been painted, and end
  // (scripts/bench startup measures the time to that line).
  StartupProbe probe;
  // The probe watches only the login dialog, so its first paint ends the run.
  if (qEnvironmentVariableIsSet("VENDIMAR_MEDIR_INICIO")) window.loginDialog()->installEventFilter(&probe);
  window.showMaximized();
  return app.exec();
}
