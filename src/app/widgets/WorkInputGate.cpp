/*
 * Filters every event in the application from construction until destruction. Input and close
 * events aimed outside the allowed widget and the areas added through permitir are swallowed;
 * every other event type passes.
 */
#include "app/widgets/WorkInputGate.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>
#include <algorithm>

namespace vd::app {

WorkInputGate::WorkInputGate(QWidget* allowed, std::function<void()> onEscape)
    : allowed_(allowed), onEscape_(std::move(onEscape)) {
  qApp->installEventFilter(this);
}

WorkInputGate::~WorkInputGate() { qApp->removeEventFilter(this); }

// Areas are held through QPointer, so an area that is deleted later turns null and `within` no
// longer matches it.
void WorkInputGate::permitir(QWidget* area) { areas_.emplace_back(area); }

bool WorkInputGate::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::KeyPress:
      // Escape runs the callback and then falls through, so the key itself is still swallowed
      // unless it was aimed inside an allowed area.
      if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape && onEscape_) onEscape_();
      [[fallthrough]];
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::Close: {
      // A target that is not a widget lies inside no area, so its input is swallowed.
      const auto* widget = qobject_cast<const QWidget*>(watched);
      const auto within = [widget](const QWidget* area) {
        return widget && area && (widget == area || area->isAncestorOf(widget));
      };
      const bool toAllowed = within(allowed_) || std::any_of(areas_.begin(), areas_.end(), within);
      // Close is swallowed even inside an allowed area, so nothing can be closed while the gate
      // stands.
      if (!toAllowed || event->type() == QEvent::Close) {
        event->ignore();
        return true;
      }
      return false;
    }
    default: return false;
  }
}

}  // namespace vd::app
