#pragma once

#include "scripting/engine/SourcePos.h"
#include "scripting/engine/Value.h"

#include <QString>
#include <exception>

namespace vd::script {

// A script exception travelling up the C++ stack: raised by a script, by the
// standard library or by host code. Host code throws it with a class name
// and a message; the exception object is made when a script handler needs it.
class ScriptException : public std::exception {
public:
    ScriptException(const QString& className, const QString& message)
        : m_className(className), m_message(message)
    {
    }
    // A raised script object (an instance of Exception or a subclass).
    ScriptException(const Value& object, const QString& className, const QString& message)
        : m_object(object), m_className(className), m_message(message)
    {
    }

    const QString& className() const { return m_className; }
    const QString& message() const { return m_message; }
    const Value& object() const { return m_object; }
    void setObject(const Value& object) { m_object = object; }

    bool hasPosition() const { return m_pos.isValid(); }
    SourcePos pos() const { return m_pos; }
    const QString& routine() const { return m_routine; }
    void setPosition(SourcePos pos, const QString& routine)
    {
        m_pos = pos;
        m_routine = routine;
    }

    const char* what() const noexcept override { return "script exception"; }

private:
    Value m_object;
    QString m_className;
    QString m_message;
    SourcePos m_pos;
    QString m_routine;
};

// Halt: ends the whole run without an error.
struct HaltRequest {
    int exitCode = 0;
};

} // namespace vd::script
