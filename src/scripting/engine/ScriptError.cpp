/*
 * Builds the texts of a ScriptError. description joins class, message and routine, toString puts
 * file, line and column in front, and what() keeps the UTF-8 form alive.
 */
#include "scripting/engine/ScriptError.h"

namespace vd::script {

ScriptError::ScriptError(Kind kind, const QString& message, SourcePos pos, const QString& routine,
                         const QString& exceptionClass)
    : kind_(kind), message_(message), pos_(pos), routine_(routine), exceptionClass_(exceptionClass) {}

QString ScriptError::description() const {
  // Example: class "EConvertError", message "Bad", routine "Load" gives "EConvertError: Bad (in
  // Load)".
  QString text = exceptionClass_.isEmpty() ? message_ : exceptionClass_ + QStringLiteral(": ") + message_;
  if (!routine_.isEmpty()) text += QStringLiteral(" (in ") + routine_ + QLatin1Char(')');
  return text;
}

QString ScriptError::toString() const {
  const QString file = fileName_.isEmpty() ? QStringLiteral("script") : fileName_;
  return file + QLatin1Char(':') + QString::number(pos_.line) + QLatin1Char(':') + QString::number(pos_.column) +
         QStringLiteral(": ") + description();
}

const char* ScriptError::what() const noexcept {
  // Stored in a member so the returned pointer stays valid after the call returns.
  what_ = toString().toUtf8();
  return what_.constData();
}

}  // namespace vd::script
