#include "scripting/engine/Object.h"

namespace vd::script {

Object::~Object() = default;

void Object::destroy()
{
    if (m_destroyed)
        return;
    m_destroyed = true;
    onDestroy();
}

} // namespace vd::script
