#pragma once

#include <QString>
#include <functional>

class QWidget;

namespace vd::app {

// Runs a user action and shows any error it raises in a message box instead of letting
// it escape into the event loop. Answers whether the action completed.
bool reportErrors(QWidget* parent, const std::function<void()>& action, const QString& prefix = QString());

}  // namespace vd::app
