#pragma once

#include "app/ObjectKind.h"
#include "data/EClientError.h"

namespace vd::app {

// An object of a kind this client opens no viewer for. It is information for the user,
// not a failure: nothing was changed and nothing is lost.
class ENoViewerError : public vd::data::EClientError {
 public:
  explicit ENoViewerError(ObjectKind kind)
      : EClientError(QStringLiteral("Este cliente aún no tiene un visor de %1.").arg(nombreDeTipo(kind))),
        kind_(kind) {}
  // Another document this client does not have yet (a designer), said in the caller's words.
  explicit ENoViewerError(QString message) : EClientError(std::move(message)), kind_(ObjectKind::None) {}
  ObjectKind kind() const { return kind_; }

 private:
  ObjectKind kind_;
};

}  // namespace vd::app
