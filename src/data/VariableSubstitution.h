#pragma once

#include "data/SessionValues.h"
#include "data/TOParser.h"

#include <QString>

namespace vd::data {

// Puts the script variables ("@key", in sorted key order) and the session values
// (@PivotalIdEmpleado, @PivotalIdUsuario, @IdUsuario, @JerarquiaEmpleado) into an SQL text;
// names are matched without regard to case. Variable values have their quotes escaped for
// the dialect, so a value cannot change what the statement does.
QString sustituirVariables(const QString& text, const TOParser& variables, const SessionValues& session,
                           const QString& dialect);

// Puts a data source's table prefix in place of "<Prefijo_tablas>" (any letter case).
QString ponerPrefijoTablas(QString sql, const QString& prefijoTablas);

}  // namespace vd::data
