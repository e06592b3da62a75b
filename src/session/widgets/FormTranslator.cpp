#include "FormTranslator.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QWidget>

namespace vd::session {

QString FormTranslator::key(const QString& windowName, const QString& objectName) {
  return QStringLiteral("%1.%2").arg(windowName, objectName);
}

QString FormTranslator::text(const Lookup& lookup, const QString& language, const QString& key,
                             const QString& fallback) {
  const QString found = lookup ? lookup(language, key) : QString();
  return found.isEmpty() ? fallback : found;
}

void FormTranslator::translate(QWidget* root, const QString& windowName, const QString& language, const Lookup& lookup,
                               const QSet<QString>& skip) {
  if (!root || !lookup) return;
  const auto widgets = root->findChildren<QWidget*>();
  for (QWidget* w : widgets) {
    const QString name = w->objectName();
    if (name.isEmpty() || name.startsWith(QLatin1String("qt_")) || skip.contains(name)) continue;
    // The widget's own (Spanish) text is kept aside the first time, so a language without
    // a row for it goes back to that text instead of keeping the previous language's.
    const char* kOriginal = "vdTextoOriginal";
    auto original = [w, kOriginal](const QString& current) {
      if (!w->property(kOriginal).isValid()) w->setProperty(kOriginal, current);
      return w->property(kOriginal).toString();
    };
    const QString found = lookup(language, key(windowName, name));
    if (auto* label = qobject_cast<QLabel*>(w)) {
      if (!label->pixmap().isNull()) continue;
      const QString own = original(label->text());
      label->setText(found.isEmpty() ? own : found);
    } else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
      const QString own = original(button->text());
      button->setText(found.isEmpty() ? own : found);
    } else if (auto* group = qobject_cast<QGroupBox*>(w)) {
      const QString own = original(group->title());
      group->setTitle(found.isEmpty() ? own : found);
    } else if (auto* edit = qobject_cast<QLineEdit*>(w); edit && !edit->placeholderText().isEmpty()) {
      // A text box shows its hint while empty; that hint is its caption.
      const QString own = original(edit->placeholderText());
      edit->setPlaceholderText(found.isEmpty() ? own : found);
    }
  }
}

}  // namespace vd::session
