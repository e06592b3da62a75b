#pragma once

#include <QString>
#include <string_view>

namespace vd::tunnel {

// Whether an Authorization header ("Bearer <token>", the scheme in any letter case) carries
// the expected token. The two are compared as SHA-256 digests in constant time, so neither
// the position of the first difference nor the token's length shows in the time taken.
bool tokenCoincide(std::string_view autorizacion, const QString& esperado);

}  // namespace vd::tunnel
