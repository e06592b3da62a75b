/*
 * Registers the script class TComponent with a Name string property and a Tag integer property.
 * Each getter and setter calls the virtual accessors of the ComponentObject behind the script
 * object, so derived host classes can override them.
 */
#include "scripting/host/ComponentObject.h"

#include "scripting/engine/CallArgs.h"
#include "scripting/engine/Convert.h"
#include "scripting/engine/HostRegistry.h"

namespace vd::script {

namespace {

// The static_cast does no check; it relies on self() being an object of a class made of
// ComponentObject.
ComponentObject* component(CallArgs& a) {
  // every class registered under TComponent is made of ComponentObject
  return static_cast<ComponentObject*>(a.self());
}

}  // namespace

void ComponentObject::registerClass(HostRegistry& registry) {
  ClassInfo& c = registry.addClass(QStringLiteral("TComponent"));
  registry.addProperty(
      c, QStringLiteral("property Name: string"), [](CallArgs& a) { return Value::fromString(component(a)->name()); },
      [](CallArgs& a, const Value& v) { component(a)->setName(Convert::toString(v)); });
  registry.addProperty(
      c, QStringLiteral("property Tag: Integer"), [](CallArgs& a) { return Value::fromInt(component(a)->tag()); },
      [](CallArgs& a, const Value& v) { component(a)->setTag(Convert::toInt(v)); });
}

}  // namespace vd::script
