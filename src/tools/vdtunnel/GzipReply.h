#pragma once

#include <string>
#include <string_view>

namespace vd::tunnel {

// Whether an Accept-Encoding header accepts gzip ("gzip" or "*", without "q=0").
bool aceptaGzip(std::string_view acceptEncoding);

// A reply compressed as gzip at zlib's fastest level: the replies are large and mostly
// repetitive text, where the fastest level keeps most of the gain at a fraction of the time.
std::string comprimirGzip(std::string_view cuerpo);

}  // namespace vd::tunnel
