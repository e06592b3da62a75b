/*
 * Exposes a viewer tab page to scripts as TTabSheet. Caption and Tag read and write the page
 * itself through page(), which fails once onDestroy has dropped the page pointer.
 */
#include "scripting/host/PageObject.h"

#include "scripting/engine/CallArgs.h"
#include "scripting/engine/Convert.h"
#include "scripting/engine/HostRegistry.h"
#include "scripting/engine/ScriptException.h"
#include "scripting/host/ScriptPage.h"

namespace vd::script {

PageObject::PageObject(const ClassInfo* classInfo, ScriptPage& page)
    // the page keeps no component name of its own
    : ComponentObject(classInfo, QString()), page_(&page) {}

ScriptPage& PageObject::page() const {
  // page_ is cleared in onDestroy, so a script that keeps the object past that point gets
  // EAccessViolation instead of touching a freed page.
  if (!page_)
    throw ScriptException(QStringLiteral("EAccessViolation"), QStringLiteral("The page is no longer available"));
  return *page_;
}

// Tag is stored on the page, not on the component, so every reader of the page sees the value a
// script sets.
qint64 PageObject::tag() const { return page().tag(); }

void PageObject::setTag(qint64 tag) { page().setTag(tag); }

void PageObject::registerClass(HostRegistry& r) {
  ClassInfo& c = r.addClass(QStringLiteral("TTabSheet"), QStringLiteral("TComponent"));
  r.addProperty(
      c, QStringLiteral("property Caption: string"),
      [](CallArgs& a) { return Value::fromString(a.selfAs<PageObject>()->page().caption()); },
      [](CallArgs& a, const Value& v) { a.selfAs<PageObject>()->page().setCaption(Convert::toString(v)); });
}

}  // namespace vd::script
