#pragma once

#include <QString>
#include <atomic>
#include <memory>

namespace httplib {
struct Request;
struct Response;
}  // namespace httplib

namespace vd::tunnel {

class AccessLog;
class TunnelService;
struct TunnelConfig;

// The tunnel over HTTP (cpp-httplib): HTTPS with the configured certificate, or plain HTTP on
// loopback; the request size limit, socket time-outs, a pool of `hilos` threads, the form's
// fields into TunnelService, gzip for clients that accept it, a line of the access log per
// request.
class TunnelHttpServer {
 public:
  TunnelHttpServer(const TunnelConfig& config, TunnelService& servicio, AccessLog& registro);
  ~TunnelHttpServer();
  TunnelHttpServer(const TunnelHttpServer&) = delete;
  TunnelHttpServer& operator=(const TunnelHttpServer&) = delete;

  // Loads the certificate and binds the address; false with the reason in `error`.
  bool preparar(QString& error);
  int puerto() const { return puerto_; }
  // Where clients reach it, as "https://address:port/path".
  QString url() const;
  // Serves until detener(); false when serving could not go on.
  bool atender();
  // Stops listening and cancels the running statements; callable from any thread. A call
  // before atender() starts listening makes it return at once.
  void detener();

  static constexpr const char* kTipoDeContenido = "application/x-vendimar-tunel; charset=utf-8";
  // Replies up to this size go uncompressed: gzip would save next to nothing.
  static constexpr size_t kMinimoParaComprimir = 1024;

 private:
  struct Servidor;
  // The server, plain or TLS with the configured certificate; false with the reason.
  bool crear(QString& error);
  // One request to the tunnel's path: its fields to the service, the reply back, gzipped when
  // it pays.
  void responder(const httplib::Request& req, httplib::Response& res);
  // The access log's line of a request, once its reply is sent.
  void registrar(const httplib::Request& req, const httplib::Response& res);

  const TunnelConfig& config_;
  TunnelService& servicio_;
  AccessLog& registro_;
  std::unique_ptr<Servidor> servidor_;
  int puerto_ = -1;
  std::atomic<bool> detenido_{false};
};

}  // namespace vd::tunnel
