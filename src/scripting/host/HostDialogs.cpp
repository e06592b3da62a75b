/*
 * Defines the virtual destructor out of line; implementations supply both dialog methods.
 */
#include "scripting/host/HostDialogs.h"

namespace vd::script {

HostDialogs::~HostDialogs() = default;

}  // namespace vd::script
