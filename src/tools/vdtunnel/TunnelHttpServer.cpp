/*
 * Serves the tunnel over HTTP or HTTPS with httplib. preparar builds the server from the
 * configuration, installs its handlers and binds the port; atender then blocks serving requests
 * until detener stops it. Each POST on the configured path is read into a TunnelRequest, answered
 * by TunnelService and sent back, either gzip-compressed or streamed straight from the reply
 * buffer. A thread_local record carries the request's target, class, row count and start time from
 * the pre-routing handler through responder to the logger, which writes one AccessEntry per
 * request. Without a prepared server, atender returns false.
 */
#include "TunnelHttpServer.h"

#include "AccessLog.h"
#include "GzipReply.h"
#include "LocalAddress.h"
#include "TunnelConfig.h"
#include "TunnelService.h"

#include <httplib.h>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <sys/socket.h>

#include <QDateTime>
#include <chrono>

namespace vd::tunnel {

namespace {

// A client that stops sending or reading for this long is let go.
constexpr int kSegundosDeLectura = 30;
constexpr int kSegundosDeEscritura = 60;

// What the access log needs of the request this thread is serving; httplib runs a request's
// routing, handler and logger on one thread.
struct EnCurso {
  // Set only by the pre-routing handler; while it stays false the logger records no duration.
  bool iniciada = false;
  std::chrono::steady_clock::time_point inicio;
  QString destino, clase;
  qint64 filas = -1;
};
// There is one per worker thread. registrar resets it after each request, so values never carry
// over to the next request on the same thread.
thread_local EnCurso enCurso;

QString textoDe(const std::string& s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

// The form's fields: multipart/form-data as the client sends them, or
// application/x-www-form-urlencoded for curl users.
std::string campo(const httplib::Request& req, const char* nombre) {
  // A multipart field is read from its part's content; a missing part gives an empty string, as an
  // absent parameter does.
  if (req.is_multipart_form_data()) return req.has_file(nombre) ? req.get_file_value(nombre).content : std::string();
  return req.get_param_value(nombre);
}

void ponerRespuesta(httplib::Response& res, int estado, std::string cuerpo) {
  res.status = estado;
  res.body = std::move(cuerpo);
  res.set_header("Content-Type", TunnelHttpServer::kTipoDeContenido);
  res.set_header("Cache-Control", "no-store");
}

// The message of a refusal that httplib itself answers (the request never reached the tunnel).
QString mensajeDeEstado(int estado, const TunnelConfig& config) {
  switch (estado) {
    case 413: return QStringLiteral("La petición supera el límite del túnel (%1 bytes)").arg(config.maxPeticion);
    case 404: return QStringLiteral("El túnel no atiende esta dirección o este método (use POST en su ruta)");
    case 500: return QStringLiteral("Error interno del túnel");
    default: return QStringLiteral("Petición HTTP no válida (%1)").arg(estado);
  }
}

// ERR_get_error takes the earliest queued error, and the rest of the queue is cleared so a later
// failure does not report a stale one.
QString errorOpenSsl() {
  char texto[256] = {};
  const unsigned long codigo = ERR_get_error();
  ERR_error_string_n(codigo, texto, sizeof texto);
  ERR_clear_error();
  return QString::fromLatin1(texto);
}

}  // namespace

struct TunnelHttpServer::Servidor {
  std::unique_ptr<httplib::Server> http;
};

TunnelHttpServer::TunnelHttpServer(const TunnelConfig& config, TunnelService& servicio, AccessLog& registro)
    : config_(config), servicio_(servicio), registro_(registro), servidor_(std::make_unique<Servidor>()) {}

TunnelHttpServer::~TunnelHttpServer() = default;

QString TunnelHttpServer::url() const {
  const QString host = config_.direccion.contains(QLatin1Char(':'))
                           ? QLatin1Char('[') + config_.direccion + QLatin1Char(']')
                           : config_.direccion;
  return QStringLiteral("%1://%2:%3%4")
      .arg(config_.tls() ? QStringLiteral("https") : QStringLiteral("http"), host)
      .arg(puerto_)
      .arg(config_.ruta);
}

bool TunnelHttpServer::crear(QString& error) {
  if (!config_.tls()) {
    servidor_->http = std::make_unique<httplib::Server>();
    return true;
  }
  const QByteArray certificado = config_.certificado.toLocal8Bit(), clave = config_.clavePrivada.toLocal8Bit();
  // The callback runs while the SSLServer is built, writing into error by reference; a false
  // return makes is_valid() false. TLS below 1.2, compression and renegotiation are refused.
  servidor_->http = std::make_unique<httplib::SSLServer>([&](SSL_CTX& ctx) {
    SSL_CTX_set_min_proto_version(&ctx, TLS1_2_VERSION);
    SSL_CTX_set_options(&ctx, SSL_OP_NO_COMPRESSION | SSL_OP_NO_RENEGOTIATION);
    if (SSL_CTX_use_certificate_chain_file(&ctx, certificado.constData()) != 1) {
      error = QStringLiteral("No se pudo cargar el certificado %1: %2").arg(config_.certificado, errorOpenSsl());
      return false;
    }
    if (SSL_CTX_use_PrivateKey_file(&ctx, clave.constData(), SSL_FILETYPE_PEM) != 1 ||
        SSL_CTX_check_private_key(&ctx) != 1) {
      error = QStringLiteral("No se pudo cargar la clave privada %1 o no corresponde al certificado: %2")
                  .arg(config_.clavePrivada, errorOpenSsl());
      return false;
    }
    return true;
  });
  if (servidor_->http->is_valid()) return true;
  // A failure inside httplib other than the two loads leaves error empty, hence the generic
  // message.
  if (error.isEmpty()) error = QStringLiteral("No se pudo preparar TLS");
  return false;
}

bool TunnelHttpServer::preparar(QString& error) {
  if (!crear(error)) return false;
  httplib::Server& http = *servidor_->http;

  const int hilos = config_.hilos;
  // Requests run on a pool of hilos threads; bodies over maxPeticion are refused by httplib with
  // 413, which the error handler below answers.
  http.new_task_queue = [hilos] { return new httplib::ThreadPool(size_t(hilos)); };
  http.set_payload_max_length(size_t(config_.maxPeticion));
  http.set_read_timeout(kSegundosDeLectura);
  http.set_write_timeout(kSegundosDeEscritura);
  // SO_REUSEADDR only: httplib's default SO_REUSEPORT would let another process bind the port too.
  http.set_socket_options([](int sock) {
    const int si = 1;
    setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &si, sizeof si);
  });

  http.set_pre_routing_handler([](const httplib::Request&, httplib::Response&) {
    enCurso = EnCurso{true, std::chrono::steady_clock::now(), {}, {}, -1};
    return httplib::Server::HandlerResponse::Unhandled;
  });
  http.Post(config_.ruta.toStdString(),
            [this](const httplib::Request& req, httplib::Response& res) { responder(req, res); });
  // Refusals httplib answers itself (too large, unknown path) carry a reply with a message too.
  http.set_error_handler(httplib::Server::HandlerWithResponse([this](const httplib::Request&, httplib::Response& res) {
    // A reply that already has a body, such as responder's own 400, keeps it; only httplib's bare
    // refusals get the tunnel's error body.
    if (!res.body.empty()) return httplib::Server::HandlerResponse::Unhandled;
    ponerRespuesta(res, res.status, TunnelService::respuestaDeError(mensajeDeEstado(res.status, config_)));
    return httplib::Server::HandlerResponse::Handled;
  }));
  // Never the exception's text in a header, as httplib would by default.
  http.set_exception_handler([this](const httplib::Request&, httplib::Response& res, std::exception_ptr) {
    ponerRespuesta(res, 500, TunnelService::respuestaDeError(mensajeDeEstado(500, config_)));
  });
  http.set_logger([this](const httplib::Request& req, const httplib::Response& res) { registrar(req, res); });

  const std::string direccion = config_.direccion.toStdString();
  // With puerto 0, bind_to_any_port returns the port the system picked; otherwise puerto_ takes
  // the configured port only after a successful bind.
  if (config_.puerto == 0)
    puerto_ = http.bind_to_any_port(direccion);
  else if (http.bind_to_port(direccion, config_.puerto))
    puerto_ = config_.puerto;
  if (puerto_ > 0) return true;
  error = QStringLiteral("No se pudo escuchar en %1 puerto %2 (¿dirección ajena a esta máquina o puerto en uso?)")
              .arg(config_.direccion)
              .arg(config_.puerto);
  return false;
}

void TunnelHttpServer::responder(const httplib::Request& req, httplib::Response& res) {
  // Any query string is refused, so campo can find fields only in the request body.
  if (req.target.find('?') != std::string::npos) {
    ponerRespuesta(res, 400,
                   TunnelService::respuestaDeError(QStringLiteral(
                       "La dirección del túnel no lleva parámetros: los campos van en el cuerpo de la petición")));
    return;
  }
  TunnelRequest p;
  p.servidor = textoDe(campo(req, "servidor"));
  p.puerto = textoDe(campo(req, "puerto"));
  p.usuario = textoDe(campo(req, "usuario"));
  p.clave = textoDe(campo(req, "clave"));
  p.nombreBase = textoDe(campo(req, "nombre_base"));
  p.accion = textoDe(campo(req, "accion"));
  p.ci = textoDe(campo(req, "ci"));
  p.sentencia = textoDe(campo(req, "c1"));
  p.autorizacion = req.get_header_value("Authorization");
  TunnelAnswer r = servicio_.atender(p);
  // Copied for registrar, which runs after this handler on the same thread.
  enCurso.destino = r.destino;
  enCurso.clase = r.clase;
  enCurso.filas = r.filas;

  const bool comprimir = config_.compresion == Compresion::Si ||
                         (config_.compresion == Compresion::Auto && !esDireccionLocal(textoDe(req.remote_addr)));
  // Vary is sent whenever compression applies to this client, even when this reply stays plain
  // because it is small or the client does not accept gzip.
  if (comprimir) res.set_header("Vary", "Accept-Encoding");
  if (comprimir && r.texto().size() > kMinimoParaComprimir && aceptaGzip(req.get_header_value("Accept-Encoding"))) {
    r.cuerpo = comprimirGzip(r.texto());
    // Clearing filasLeidas sends the compressed cuerpo through ponerRespuesta instead of streaming
    // the buffer.
    r.filasLeidas.reset();
    res.set_header("Content-Encoding", "gzip");
  }
  if (!r.filasLeidas) return ponerRespuesta(res, r.estadoHttp, std::move(r.cuerpo));
  // A select's reply goes out from where it was written, without a copy into the response.
  res.status = r.estadoHttp;
  res.set_header("Cache-Control", "no-store");
  const std::shared_ptr<const data::ReplyBuffer> filas = std::move(r.filasLeidas);
  // The lambda holds a shared_ptr to the buffer, so it stays alive until httplib has written the
  // last chunk; each call writes the slice that starts at desde.
  res.set_content_provider(filas->view().size(), kTipoDeContenido,
                           [filas](size_t desde, size_t cuanto, httplib::DataSink& destino) {
                             const std::string_view bytes = filas->view().substr(desde, cuanto);
                             return destino.write(bytes.data(), bytes.size());
                           });
}

void TunnelHttpServer::registrar(const httplib::Request& req, const httplib::Response& res) {
  AccessEntry e;
  e.cuando = QDateTime::currentDateTimeUtc();
  e.par = textoDe(req.remote_addr);
  e.destino = enCurso.destino;
  e.clase = enCurso.clase;
  e.estado = res.status;
  e.filas = enCurso.filas;
  // A streamed reply leaves body empty, so its size comes from content_length_.
  e.bytes = qint64(res.body.empty() ? res.content_length_ : res.body.size());
  if (enCurso.iniciada)
    e.milisegundos =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - enCurso.inicio)
            .count();
  enCurso = EnCurso{};
  registro_.escribir(e);
}

bool TunnelHttpServer::atender() {
  // After detener, atender returns at once without listening; listen_after_bind blocks until stop
  // is called.
  if (detenido_) return true;
  return servidor_->http && servidor_->http->listen_after_bind();
}

void TunnelHttpServer::detener() {
  detenido_ = true;
  if (servidor_->http) servidor_->http->stop();
  servicio_.detener();
}

}  // namespace vd::tunnel
