/*
 * Points TZ at the system zone file when TZ is unset and that file exists.
 */
#include "ProcessEnvironment.h"

#include <QFileInfo>
#include <QtGlobal>

namespace vd::data {

void prepareProcessEnvironment() {
  if (!qEnvironmentVariableIsSet("TZ") && QFileInfo::exists(QStringLiteral("/etc/localtime")))
    qputenv("TZ", ":/etc/localtime");
}

}  // namespace vd::data
