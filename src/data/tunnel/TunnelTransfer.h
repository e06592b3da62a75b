#pragma once

#include "data/ProxyValues.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <atomic>
#include <functional>
#include <string_view>

namespace vd::data {

// One POST of named values to the tunnel as a multipart form, through libcurl: TLS verified
// against the system's certificates (or the one file given), the proxy when in use (else no
// proxy at all, whatever the environment says), gzip accepted, only http and https, no
// redirects followed. The reply's body goes to `alRecibir` piece by piece as it arrives.
class TunnelTransfer {
 public:
  struct Peticion {
    QString url;
    QList<QPair<QByteArray, QByteArray>> campos;  // in the order they travel
    QByteArray token;                             // sent as "Authorization: Bearer"; none when empty
    QString certificadoCA;                        // a PEM file to trust instead of the system's
    ProxyValues proxy;
    long segundosConexion = 30;
    // A reply that sends nothing for this long is given up; 0 waits as long as it takes.
    long segundosSinDatos = 600;
    const std::atomic<bool>* cancelar = nullptr;  // set from another thread to stop the transfer
  };

  struct Resultado {
    bool ok = false;
    long estadoHttp = 0;
    QString error;              // why the transfer failed; empty when it did not
    qint64 enviados = 0;        // request bytes, headers included
    qint64 recibidos = 0;       // reply body bytes as they came over the wire
    qint64 descomprimidos = 0;  // reply body bytes after decompression
  };

  // `alRecibir` may throw: the transfer stops and the exception reaches the caller.
  static Resultado enviar(const Peticion& peticion, const std::function<void(std::string_view)>& alRecibir);
};

}  // namespace vd::data
