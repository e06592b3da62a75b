/*
 * Wraps the data layer's libcurl loader so its load failure reaches mail code as
 * std::runtime_error.
 */
#include "LazyCurl.h"

#include "data/EClientError.h"

#include <stdexcept>

namespace vd::script {

// The message text is kept; only the exception type changes, so callers that catch
// std::runtime_error also see load failures.
const CurlFunctions& lazyCurl() {
  try {
    return vd::data::lazyCurl();
  } catch (const vd::data::EClientError& e) {
    throw std::runtime_error(e.what());
  }
}

}  // namespace vd::script
