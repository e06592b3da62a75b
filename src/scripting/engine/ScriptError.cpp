#include "scripting/engine/ScriptError.h"

namespace vd::script {

ScriptError::ScriptError(Kind kind, const QString& message, SourcePos pos, const QString& routine,
                         const QString& exceptionClass)
    : m_kind(kind), m_message(message), m_pos(pos), m_routine(routine),
      m_exceptionClass(exceptionClass)
{
}

QString ScriptError::description() const
{
    QString text = m_exceptionClass.isEmpty() ? m_message : m_exceptionClass + QStringLiteral(": ") + m_message;
    if (!m_routine.isEmpty())
        text += QStringLiteral(" (in ") + m_routine + QLatin1Char(')');
    return text;
}

QString ScriptError::toString() const
{
    const QString file = m_fileName.isEmpty() ? QStringLiteral("script") : m_fileName;
    return file + QLatin1Char(':') + QString::number(m_pos.line) + QLatin1Char(':')
        + QString::number(m_pos.column) + QStringLiteral(": ") + description();
}

const char* ScriptError::what() const noexcept
{
    m_what = toString().toUtf8();
    return m_what.constData();
}

} // namespace vd::script
