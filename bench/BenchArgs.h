#pragma once

#include <QString>
#include <QStringList>

// "--name value" from a benchmark's command line, or the fallback.
inline QString benchOption(const QStringList& args, const char* name, const QString& fallback) {
  const qsizetype i = args.indexOf(QLatin1String(name));
  return i >= 0 && i + 1 < args.size() ? args[i + 1] : fallback;
}
