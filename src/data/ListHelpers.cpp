/*
 * Checks whether a text equals any entry of a semicolon-separated list, ignoring case by
 * upper-casing both sides.
 */
#include "data/ListHelpers.h"

#include <QStringList>

namespace vd::data {

bool estaEnLista(const QString& text, const QString& list) {
  const QString wanted = text.toUpper();
  // Empty entries are dropped, so an empty text never matches.
  const QStringList entries = list.split(QLatin1Char(';'), Qt::SkipEmptyParts);
  for (const QString& entry : entries)
    if (entry.toUpper() == wanted) return true;
  return false;
}

}  // namespace vd::data
