#pragma once

#include <unistd.h>
#include <QCoreApplication>

namespace vd::app {

// What the embedded browser needs before the application object exists: contexts shared
// between windows, and its sandbox off only where the process runs as root, where the
// browser refuses to start with it (everywhere else it stays on).
inline void prepararNavegadorWeb() {
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  if (::geteuid() == 0 && qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX"))
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
}

}  // namespace vd::app
