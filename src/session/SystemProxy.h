#pragma once

#include <QProcessEnvironment>
#include <QString>

namespace vd::session {

// The proxy this desktop is set to use: the proxy variables that programs on the system
// share (https_proxy, then http_proxy, each in lower and upper case), as "host:port".
struct SystemProxy {
  bool enabled = false;
  QString server;  // "host:port", "host" or "" (scheme, credentials and path removed)

  static SystemProxy fromEnvironment(const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment());
  // proxyUrl -> [scheme "://"] [userinfo "@"] hostport ["/" path]
  static QString serverOf(const QString& proxyUrl);
};

}  // namespace vd::session
