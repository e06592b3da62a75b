#pragma once

#include <QString>

namespace vd::data {

// Hides what must never reach the run log or a message: passwords and keys inside
// connection strings and connection records, and the password digest compared by the
// login query.
QString enmascararSecretos(const QString& text);

}  // namespace vd::data
