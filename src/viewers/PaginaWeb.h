#pragma once

#include <QString>

namespace vd::viewers {

// The web page viewer without its window: what it publishes for the permissions of object
// type 12 (the editor of permissions offers exactly these codes).
class PaginaWeb {
 public:
  // The functionalities of object type 12.
  static QString Funcionalidades();
};

}  // namespace vd::viewers
