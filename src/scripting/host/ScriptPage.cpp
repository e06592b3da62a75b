/*
 * Out-of-line virtual destructor of the abstract tab-page interface.
 */
#include "scripting/host/ScriptPage.h"

namespace vd::script {

ScriptPage::~ScriptPage() = default;

}  // namespace vd::script
