/*
 * Reads the script arguments of a native call, converting each one through Convert. It writes var
 * parameters back, coercing to the declared parameter type when one is known. It also gives access
 * to the calling interpreter's UI and format settings.
 */
#include "scripting/engine/CallArgs.h"

#include "scripting/engine/Convert.h"
#include "scripting/engine/Interpreter.h"
#include "scripting/engine/Object.h"
#include "scripting/engine/ScriptException.h"
#include "scripting/engine/TypeInfo.h"

namespace vd::script {

QString CallArgs::string(int i) const { return Convert::toString(*args_[i]); }

qint64 CallArgs::convertInteger(int i) const { return Convert::toInt(*args_[i]); }

double CallArgs::convertReal(int i) const { return Convert::toDouble(*args_[i]); }

bool CallArgs::boolean(int i) const { return Convert::toBool(*args_[i]); }

// Empty and Null both give nullptr; any other non-object kind throws EInvalidCast, naming the kind
// it got.
Object* CallArgs::object(int i) const {
  const Value& v = args_[i]->deref();
  if (v.isObject()) return v.object();
  if (v.isEmpty() || v.isNull()) return nullptr;
  throw ScriptException(QStringLiteral("EInvalidCast"),
                        QStringLiteral("Object expected, got %1").arg(Value::kindName(v.kind())));
}

// Without a types_ table or a type for slot i, the stored value is only unshared and not coerced.
void CallArgs::setVar(int i, const Value& value) {
  const TypeInfo* t = types_ ? types_[i] : nullptr;
  *args_[i] = t ? Convert::coerce(t, value) : Convert::unshared(value);
}

ScriptUi& CallArgs::ui() const { return interpreter_.ui(); }

const FormatSettings& CallArgs::formats() const { return interpreter_.formats(); }

}  // namespace vd::script
