#pragma once

#include "StatementKind.h"
#include "TargetPool.h"
#include "TunnelConfig.h"

#include <QString>

namespace vd::tunnel {

// One configured database with its connections.
class TunnelTarget {
 public:
  TunnelTarget(const DestinoTunel& destino, const TunnelConfig& config);

  const DestinoTunel& destino() const { return destino_; }
  SqlDialecto dialecto() const { return dialecto_; }
  TargetPool& conexiones() { return conexiones_; }

  // Whether a request names this target: servidor and nombre_base in any letter case, puerto
  // as a number (empty is 0).
  bool atiende(const QString& servidor, const QString& puerto, const QString& nombreBase) const;

  // The connect string a request logs in with: the configured one, or for a target that takes
  // the client's credentials, that one with the request's user and password in place of its own.
  QString cadenaPara(const QString& usuario, const QString& clave) const;

 private:
  DestinoTunel destino_;
  SqlDialecto dialecto_;
  TargetPool conexiones_;
};

}  // namespace vd::tunnel
