#pragma once

#include "data/LazyCurl.h"

namespace vd::script {

using vd::data::CurlFunctions;

// libcurl for mail and document uploads, which report their failures as std::runtime_error:
// a library that cannot be loaded is one of them.
const CurlFunctions& lazyCurl();

}  // namespace vd::script
