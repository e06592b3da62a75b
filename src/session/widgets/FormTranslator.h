#pragma once

#include <QSet>
#include <QString>
#include <functional>

class QWidget;

namespace vd::session {

// Gives the labels and buttons of a window the texts of the session language. The
// lookup answers the text of a key "<WindowName>.<objectName>" in a language, or ""
// when it has none; an empty answer leaves the caption as it is.
class FormTranslator {
 public:
  using Lookup = std::function<QString(const QString& language, const QString& key)>;

  static QString key(const QString& windowName, const QString& objectName);
  // Translates every named label, button, group box and text box hint under root, except the names
  // in skip (captions the window sets itself from its state).
  static void translate(QWidget* root, const QString& windowName, const QString& language, const Lookup& lookup,
                        const QSet<QString>& skip = {});
  // The text of a key, or the fallback when the lookup has none.
  static QString text(const Lookup& lookup, const QString& language, const QString& key, const QString& fallback);
};

}  // namespace vd::session
