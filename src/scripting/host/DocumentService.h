#pragma once

#include "scripting/host/HostSettings.h"

#include <QByteArray>
#include <QString>

namespace vd::script {

// The customer's document service: a multipart form POST
// (accion=4, ruta=adjuntos, nombre_archivo=NAME) whose answer is the stored
// file, empty when there is none. Goes through the session's proxy with
// basic authentication when one is in use; TLS certificates are verified.
class DocumentService {
 public:
  explicit DocumentService(const HostSettings& settings) : settings_(settings) {}

  // The body of the answer; throws std::runtime_error when the transfer
  // fails or the service answers with an HTTP error status.
  QByteArray fetch(const QString& fileName) const;

 private:
  HostSettings settings_;
};

}  // namespace vd::script
