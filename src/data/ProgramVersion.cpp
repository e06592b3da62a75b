/*
 * Normalises a dotted version text to exactly four plain numbers, padding with zeros, or gives
 * "?.?.?.?".
 */
#include "data/ProgramVersion.h"

#include <QStringList>

namespace vd::data {

QString programVersion() {
#ifdef VD_VERSION
  return programVersionOf(QStringLiteral(VD_VERSION));
#else
  return programVersionOf(QString());
#endif
}

QString programVersionOf(const QString& version) {
  const QString unknown = QStringLiteral("?.?.?.?");
  const QStringList parts = version.trimmed().split(QLatin1Char('.'));
  if (version.trimmed().isEmpty() || parts.size() > 4) return unknown;
  QStringList numbers;
  for (const QString& part : parts) {
    bool ok = false;
    const uint number = part.toUInt(&ok);
    if (!ok) return unknown;
    numbers.append(QString::number(number));
  }
  while (numbers.size() < 4) numbers.append(QStringLiteral("0"));
  return numbers.join(QLatin1Char('.'));
}

}  // namespace vd::data
