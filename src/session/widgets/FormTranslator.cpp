#include "FormTranslator.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QWidget>

namespace vd::session {

QString FormTranslator::key(const QString& windowName, const QString& objectName) {
  return QStringLiteral("%1.%2").arg(windowName, objectName);
}

QString FormTranslator::text(const Lookup& lookup, const QString& language, const QString& key, const QString& fallback) {
  const QString found = lookup ? lookup(language, key) : QString();
  return found.isEmpty() ? fallback : found;
}

void FormTranslator::translate(QWidget* root, const QString& windowName, const QString& language, const Lookup& lookup,
                               const QSet<QString>& skip) {
  if (!root || !lookup)
    return;
  const auto widgets = root->findChildren<QWidget*>();
  for (QWidget* w : widgets) {
    const QString name = w->objectName();
    if (name.isEmpty() || name.startsWith(QLatin1String("qt_")) || skip.contains(name))
      continue;
    const QString found = lookup(language, key(windowName, name));
    if (found.isEmpty())
      continue;
    if (auto* label = qobject_cast<QLabel*>(w)) {
      if (label->pixmap().isNull())
        label->setText(found);
    } else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
      button->setText(found);
    } else if (auto* group = qobject_cast<QGroupBox*>(w)) {
      group->setTitle(found);
    }
  }
}

}  // namespace vd::session
