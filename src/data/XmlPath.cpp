#include "data/XmlPath.h"

#include "data/TOParser.h"

#include <QDomElement>

namespace vd::data {

QString xmlPathLookup(const QDomNode& node, const QString& path) {
  // The path is a record with "\" as separator, read in the order written.
  TOParser names;
  names.setSeparator(QLatin1Char('\\'));
  names.setSorted(false);
  names.setText(path);

  QDomNode current = node;
  for (const QString& name : names.StringList().Entries()) {
    if (name.isEmpty()) return QString();
    const QDomElement child = current.firstChildElement(name);
    if (child.isNull()) return QString();
    current = child;
  }
  return current.isElement() ? current.toElement().text() : QString();
}

}  // namespace vd::data
