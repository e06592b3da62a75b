/*
 * Stores a host class's members in a table keyed by lower-cased name and answers every lookup by
 * walking the parent chain. Names and the default property therefore match in any letter case, a
 * subclass finds inherited members, and an own member hides a parent's member of the same name.
 */
#include "scripting/engine/ClassInfo.h"

namespace vd::script {

ClassInfo::Member& ClassInfo::addMember(Member member) {
  member.owner = this;
  const QString key = member.signature.name.toLower();
  members_.push_back(std::make_unique<Member>(std::move(member)));
  // A second member with the same name replaces the first in the lookup table, while both stay
  // owned by members_.
  byName_.insert(key, members_.back().get());
  return *members_.back();
}

const ClassInfo::Member* ClassInfo::findMember(const QString& name) const {
  const QString key = name.toLower();
  for (const ClassInfo* c = this; c; c = c->parent_) {
    if (Member* m = c->byName_.value(key)) return m;
  }
  return nullptr;
}

const ClassInfo::Member* ClassInfo::defaultProperty() const {
  for (const ClassInfo* c = this; c; c = c->parent_) {
    // The nearest class that names a default property decides the name. The member itself is then
    // looked up from this class, so a subclass member with that name is found first.
    if (!c->defaultProperty_.isEmpty()) return findMember(c->defaultProperty_);
  }
  return nullptr;
}

bool ClassInfo::inheritsFrom(const ClassInfo* other) const {
  for (const ClassInfo* c = this; c; c = c->parent_) {
    if (c == other) return true;
  }
  return false;
}

}  // namespace vd::script
