#pragma once

#include "scripting/engine/SourcePos.h"

#include <QString>
#include <exception>

namespace vd::script {

// A compilation error or an exception that no script handler caught. Carries
// where it happened so that the host can point the user at the line.
class ScriptError : public std::exception {
public:
    enum class Kind { Compile, Runtime };

    ScriptError(Kind kind, const QString& message, SourcePos pos, const QString& routine = {},
                const QString& exceptionClass = {});

    Kind kind() const { return m_kind; }
    // The text of the error; for a runtime error the exception's Message.
    const QString& message() const { return m_message; }
    int line() const { return m_pos.line; }
    int column() const { return m_pos.column; }
    SourcePos pos() const { return m_pos; }
    // The script routine that was running (empty for the main block and for compile errors).
    const QString& routine() const { return m_routine; }
    // The class of the script exception ("Exception", "EConvertError", ...); empty for compile errors.
    const QString& exceptionClass() const { return m_exceptionClass; }
    const QString& fileName() const { return m_fileName; }
    void setFileName(const QString& fileName) { m_fileName = fileName; }

    // "FILE:LINE:COLUMN: message", the form command-line tools print.
    QString toString() const;
    // The message with the exception class and routine, without the place.
    QString description() const;

    const char* what() const noexcept override;

private:
    Kind m_kind;
    QString m_message;
    SourcePos m_pos;
    QString m_routine;
    QString m_exceptionClass;
    QString m_fileName;
    mutable QByteArray m_what;
};

} // namespace vd::script
