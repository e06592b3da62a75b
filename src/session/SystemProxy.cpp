#include "SystemProxy.h"

namespace vd::session {

QString SystemProxy::serverOf(const QString& proxyUrl) {
  QString text = proxyUrl.trimmed();
  const qsizetype scheme = text.indexOf(QLatin1String("://"));
  if (scheme >= 0) text.remove(0, scheme + 3);
  const qsizetype path = text.indexOf(QLatin1Char('/'));
  if (path >= 0) text.truncate(path);
  // The credentials of a proxy address are not ours to take: only host and port.
  const qsizetype at = text.lastIndexOf(QLatin1Char('@'));
  if (at >= 0) text.remove(0, at + 1);
  return text;
}

SystemProxy SystemProxy::fromEnvironment(const QProcessEnvironment& environment) {
  for (const char* name : {"https_proxy", "HTTPS_PROXY", "http_proxy", "HTTP_PROXY"}) {
    const QString value = environment.value(QString::fromLatin1(name)).trimmed();
    if (!value.isEmpty()) return {true, serverOf(value)};
  }
  return {};
}

}  // namespace vd::session
