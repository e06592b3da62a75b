#pragma once

#include <QString>

namespace vd::tunnel {

// Whether an address is this machine's loopback: "localhost", "::1", 127.x.x.x, or an IPv4
// loopback written as IPv6 ("::ffff:127.0.0.1", as sockets report IPv4 peers).
bool esDireccionLocal(const QString& direccion);

}  // namespace vd::tunnel
