#include "scripting/engine/ClassInfo.h"

namespace vd::script {

ClassInfo::Member& ClassInfo::addMember(Member member)
{
    member.owner = this;
    const QString key = member.signature.name.toLower();
    m_members.push_back(std::make_unique<Member>(std::move(member)));
    m_byName.insert(key, m_members.back().get());
    return *m_members.back();
}

const ClassInfo::Member* ClassInfo::findMember(const QString& name) const
{
    const QString key = name.toLower();
    for (const ClassInfo* c = this; c; c = c->m_parent) {
        if (Member* m = c->m_byName.value(key))
            return m;
    }
    return nullptr;
}

const ClassInfo::Member* ClassInfo::defaultProperty() const
{
    for (const ClassInfo* c = this; c; c = c->m_parent) {
        if (!c->m_defaultProperty.isEmpty())
            return findMember(c->m_defaultProperty);
    }
    return nullptr;
}

bool ClassInfo::inheritsFrom(const ClassInfo* other) const
{
    for (const ClassInfo* c = this; c; c = c->m_parent) {
        if (c == other)
            return true;
    }
    return false;
}

} // namespace vd::script
