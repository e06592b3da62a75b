#pragma once

#include "data/SessionValues.h"
#include "data/TOParser.h"

#include <QString>

namespace vd::data {

// Puts the script variables ("@key", in sorted key order) and the session values
// (@PivotalIdEmpleado, @PivotalIdUsuario, @IdUsuario, @JerarquiaEmpleado) into an SQL text;
// names are matched without regard to case. Each "@name" of the text is replaced once, left
// to right, and what a value brings is not read again: a value is data, never a name.
// Variable values have their quotes escaped for the quotes they stand between, so a value
// cannot change what the statement does.
QString sustituirVariables(const QString& text, const TOParser& variables, const SessionValues& session,
                           const QString& dialect);

// The same variables put into a web address: each value percent-encoded (every character
// but letters, digits and "-._~"), so that a value stays one piece of the address and cannot
// change its host, path, query or fragment.
QString sustituirVariablesEnDireccion(const QString& address, const TOParser& variables, const SessionValues& session);

// Puts a data source's table prefix in place of "<Prefijo_tablas>" (any letter case). It
// goes before sustituirVariables, so that a value holding the marker stays as typed.
QString ponerPrefijoTablas(QString sql, const QString& prefijoTablas);

}  // namespace vd::data
