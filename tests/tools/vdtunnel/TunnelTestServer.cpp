/*
 * Runs a tunnel HTTP server on a background thread for the tests, built from a configuration text,
 * and gives the helpers that build a client request and read an error reply. The constructor
 * parses the text and reports each configuration error as a non-fatal test failure. It then builds
 * the log, the service and the HTTP server, which is given references to the other two. The
 * destructor stops the server and joins the thread.
 */
#include "TunnelTestServer.h"

#include "data/EDatabaseError.h"
#include "data/TMemDataSet.h"
#include "data/tunnel/TunnelReply.h"

#include <gtest/gtest.h>

namespace vd::tunnel::test {

TunnelTestServer::TunnelTestServer(const QString& configuracion) {
  QList<ConfigError> errores;
  // Parsing errors do not stop construction: the server is still built from whatever configuration
  // was read.
  config_ = TunnelConfig::leerTexto(configuracion, errores);
  for (const ConfigError& e : errores)
    ADD_FAILURE() << "configuración, línea " << e.linea << ": " << e.mensaje.toStdString();
  registro_ = std::make_unique<AccessLog>(config_.registro);
  servicio_ = std::make_unique<TunnelService>(config_);
  // The members are destroyed in reverse order of declaration, so http_ goes before the service
  // and the log it refers to.
  http_ = std::make_unique<TunnelHttpServer>(config_, *servicio_, *registro_);
  QString error;
  if (!http_->preparar(error)) {
    ADD_FAILURE() << "el servidor no se preparó: " << error.toStdString();
    // The thread is never started on this path, so hilo_ stays unjoinable and the destructor skips
    // the join.
    return;
  }
  hilo_ = std::thread([this] { http_->atender(); });
}

TunnelTestServer::~TunnelTestServer() {
  // The server must be stopped before the join, or atender would keep the thread running and join
  // would block.
  http_->detener();
  if (hilo_.joinable()) hilo_.join();
}

httplib::MultipartFormDataItems formulario(const Campos& c) {
  // The statement is posted under "c1"; the items go in the order the client sends them.
  return {{"servidor", c.servidor.toStdString(), "", ""},
          {"puerto", c.puerto.toStdString(), "", ""},
          {"usuario", c.usuario.toStdString(), "", ""},
          {"clave", c.clave.toStdString(), "", ""},
          {"nombre_base", c.nombreBase.toStdString(), "", ""},
          {"accion", c.accion.toStdString(), "", ""},
          {"ci", c.ci.toStdString(), "", ""},
          {"c1", c.sentencia.toStdString(), "", ""}};
}

httplib::Headers cabeceras(const std::string& token) {
  httplib::Headers h;
  // An empty token sends no Authorization header, so a test can make a request without
  // credentials.
  if (!token.empty()) h.emplace("Authorization", "Bearer " + token);
  return h;
}

QString mensajeDeError(const std::string& respuesta) {
  data::TMemDataSet ds;
  data::TunnelReply::Estado estado;
  try {
    data::TunnelReply::cargar(respuesta, ds, estado);
  } catch (const data::EDatabaseError&) {
    // cargar wraps the message; the status line holds it as the tunnel wrote it.
  }
  // Filled by cargar whether or not it threw, so an error reply still yields its message here.
  return estado.mensajeError;
}

}  // namespace vd::tunnel::test
