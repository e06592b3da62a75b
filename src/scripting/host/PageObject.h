#pragma once

#include "scripting/host/ComponentObject.h"

namespace vd::script {

class ScriptPage;

// TTabSheet as scripts see it: the viewer's tab page, with Caption and Tag
// going to the page itself.
class PageObject : public ComponentObject {
 public:
  PageObject(const ClassInfo* classInfo, ScriptPage& page);

  // Raises when the page is gone.
  ScriptPage& page() const;
  qint64 tag() const override;
  void setTag(qint64 tag) override;

  static void registerClass(HostRegistry& registry);

 protected:
  void onDestroy() override { page_ = nullptr; }

 private:
  ScriptPage* page_;
};

}  // namespace vd::script
