#pragma once

#include "StatementWatchdog.h"
#include "TunnelConfig.h"
#include "TunnelTarget.h"
#include "data/tunnel/ReplyBuffer.h"

#include <QString>
#include <memory>
#include <string>
#include <vector>

namespace vd::tunnel {

// The fields of one request as the client posts them.
struct TunnelRequest {
  QString servidor, puerto, usuario, clave, nombreBase;
  QString accion;            // "1": run a statement
  QString ci;                // how many statements: "1"
  QString sentencia;         // c1
  std::string autorizacion;  // the Authorization header as it came
};

// What the tunnel answers, and what the access log keeps of it.
struct TunnelAnswer {
  int estadoHttp = 200;
  std::string cuerpo;                                    // a reply of the grammar in data/tunnel/TunnelReply.h
  std::shared_ptr<const data::ReplyBuffer> filasLeidas;  // a select's reply, instead of cuerpo
  std::string_view texto() const { return filasLeidas ? filasLeidas->view() : std::string_view(cuerpo); }
  QString destino;    // the target's name, once found
  QString clase;      // the statement's word for the log, once read
  qint64 filas = -1;  // rows read or touched, once run
};

// The tunnel without HTTP: a request's fields in, the reply and its HTTP status out. Serves
// the configured targets only, checks their tokens, keeps read-only targets to reads, runs
// the statement on a connection of the target's bounded pool under the statement time limit.
// Answers requests from many threads at once.
class TunnelService {
 public:
  explicit TunnelService(const TunnelConfig& config);
  ~TunnelService();

  TunnelAnswer atender(const TunnelRequest& peticion);
  // The server is stopping: the running statements are cancelled, and so are those that
  // start from now on.
  void detener();

  // An error reply with its message, as every refusal is answered.
  static std::string respuestaDeError(const QString& mensaje);

 private:
  TunnelTarget* buscar(const TunnelRequest& peticion);
  void ejecutar(TunnelTarget& destino, const TunnelRequest& peticion, const StatementKind& clase,
                TunnelAnswer& respuesta);

  const TunnelConfig config_;
  std::vector<std::unique_ptr<TunnelTarget>> destinos_;
  StatementWatchdog vigilante_;
};

}  // namespace vd::tunnel
