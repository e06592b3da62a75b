#pragma once

#include <QString>

namespace vd::data {

// MD5 digest of a text taken as ASCII (any other character counts as "?"), written as 32
// lower-case hexadecimal digits; the form user passwords are stored in.
QString md5Hex(const QString& text);

}  // namespace vd::data
