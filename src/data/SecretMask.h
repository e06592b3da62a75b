#pragma once

#include <QString>

namespace vd::data {

// Hides what must never reach the run log or a message: passwords and keys inside
// connection strings and connection records, and the password digests a statement carries
// in the columns Clave and Password: compared (Clave = '...', Clave <> '...', Clave like
// '...'), listed (Clave in ('...', ...)), set (set Clave='...') or inserted (insert into
// mn_usuario (..., Clave, ...) values (..., '...', ...), every row).
QString enmascararSecretos(const QString& text);

}  // namespace vd::data
