#pragma once

#include "data/ProxyValues.h"

namespace vd::session {

using ProxyValues = vd::data::ProxyValues;

}  // namespace vd::session
