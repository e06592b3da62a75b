#include "scripting/engine/CallArgs.h"

#include "scripting/engine/Convert.h"
#include "scripting/engine/Interpreter.h"
#include "scripting/engine/Object.h"
#include "scripting/engine/ScriptException.h"
#include "scripting/engine/TypeInfo.h"

namespace vd::script {

QString CallArgs::string(int i) const
{
    return Convert::toString(*m_args[i]);
}

qint64 CallArgs::integer(int i) const
{
    return Convert::toInt(*m_args[i]);
}

double CallArgs::real(int i) const
{
    return Convert::toDouble(*m_args[i]);
}

bool CallArgs::boolean(int i) const
{
    return Convert::toBool(*m_args[i]);
}

Object* CallArgs::object(int i) const
{
    const Value& v = m_args[i]->deref();
    if (v.isObject())
        return v.object();
    if (v.isEmpty() || v.isNull())
        return nullptr;
    throw ScriptException(QStringLiteral("EInvalidCast"),
                          QStringLiteral("Object expected, got %1").arg(Value::kindName(v.kind())));
}

void CallArgs::setVar(int i, const Value& value)
{
    const TypeInfo* t = m_types ? m_types[i] : nullptr;
    *m_args[i] = t ? Convert::coerce(t, value) : Convert::unshared(value);
}

ScriptUi& CallArgs::ui() const
{
    return m_interpreter.ui();
}

const FormatSettings& CallArgs::formats() const
{
    return m_interpreter.formats();
}

} // namespace vd::script
