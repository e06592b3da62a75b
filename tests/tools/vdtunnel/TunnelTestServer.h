#pragma once

#include "AccessLog.h"
#include "TunnelConfig.h"
#include "TunnelHttpServer.h"
#include "TunnelService.h"

#include <httplib.h>

#include <QString>
#include <memory>
#include <string>
#include <thread>

namespace vd::tunnel::test {

// A tunnel served on loopback by this process, from a configuration text (which says
// "puerto = 0": the system picks a free port). Stops when destroyed.
class TunnelTestServer {
 public:
  explicit TunnelTestServer(const QString& configuracion);
  ~TunnelTestServer();

  int puerto() const { return http_->puerto(); }
  const TunnelConfig& config() const { return config_; }
  TunnelService& servicio() { return *servicio_; }

 private:
  TunnelConfig config_;
  std::unique_ptr<AccessLog> registro_;
  std::unique_ptr<TunnelService> servicio_;
  std::unique_ptr<TunnelHttpServer> http_;
  std::thread hilo_;
};

// The fields of a request as the client posts them; the defaults name the target "demo",
// port 0, "negocio".
struct Campos {
  QString servidor = QStringLiteral("demo");
  QString puerto = QStringLiteral("0");
  QString usuario, clave;
  QString nombreBase = QStringLiteral("negocio");
  QString accion = QStringLiteral("1");
  QString ci = QStringLiteral("1");
  QString sentencia;
};

// The fields as the client posts them (multipart/form-data, in its order), and
// "Authorization: Bearer <token>" when a token is given.
httplib::MultipartFormDataItems formulario(const Campos& campos);
httplib::Headers cabeceras(const std::string& token);

// Posts a request as the client does, through httplib::Client or httplib::SSLClient.
template <class Cliente>
httplib::Result enviar(Cliente& cliente, const Campos& campos, const std::string& token = {},
                       const std::string& ruta = "/tunel") {
  return cliente.Post(ruta, cabeceras(token), formulario(campos));
}

// The message of an error reply; empty when the reply is not an error.
QString mensajeDeError(const std::string& respuesta);

}  // namespace vd::tunnel::test
