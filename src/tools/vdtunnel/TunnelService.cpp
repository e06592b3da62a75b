/*
 * Turns one request's fields into a reply and an HTTP status. atender finds the target the request
 * names, then checks in a fixed order: target, token, one statement, a statement present,
 * read-only, client credentials. Each failed check has its own status. ejecutar then borrows a
 * pooled connection, runs the statement under the watchdog and resets the connection. Every
 * refusal and database error becomes an error reply through respuestaDeError, and the answer keeps
 * the target's name, statement class and row count for the access log.
 */
#include "TunnelService.h"

#include "BearerToken.h"
#include "data/Connection.h"
#include "data/EDatabaseError.h"
#include "data/RowReader.h"
#include "data/tunnel/TunnelReplyWriter.h"

namespace vd::tunnel {

namespace {

// A reader that counts the rows it hands over, for the access log.
class RowCounter : public data::RowReader {
 public:
  // Holds the reader by reference, so it must not outlive the reader it counts; every method but
  // next passes straight through.
  explicit RowCounter(RowReader& lector) : lector_(lector) {}
  int columnCount() const override { return lector_.columnCount(); }
  QString columnName(int column) const override { return lector_.columnName(column); }
  data::TFieldType columnType(int column) const override { return lector_.columnType(column); }
  // Only a successful step counts, so 3 rows give filas 3 even though next is called 4 times.
  bool next() override {
    const bool hay = lector_.next();
    if (hay) ++filas_;
    return hay;
  }
  Kind kind(int column) const override { return lector_.kind(column); }
  qint64 integer(int column) const override { return lector_.integer(column); }
  double real(int column) const override { return lector_.real(column); }
  std::string_view bytes(int column) const override { return lector_.bytes(column); }
  qint64 filas() const { return filas_; }

 private:
  RowReader& lector_;
  qint64 filas_ = 0;
};

// Takes respuesta by value so a refusal after the target is found keeps its destino and clase for
// the log; only the status and body are replaced.
TunnelAnswer rechazo(int estado, const QString& mensaje, TunnelAnswer respuesta = {}) {
  respuesta.estadoHttp = estado;
  respuesta.cuerpo = TunnelService::respuestaDeError(mensaje);
  return respuesta;
}

}  // namespace

TunnelService::TunnelService(const TunnelConfig& config) : config_(config) {
  // One target per configured destination, in the file's order, which is the order buscar tries
  // them in.
  for (const DestinoTunel& d : config_.destinos) destinos_.push_back(std::make_unique<TunnelTarget>(d, config_));
}

TunnelService::~TunnelService() = default;

std::string TunnelService::respuestaDeError(const QString& mensaje) {
  return data::TunnelReplyWriter::error(1, mensaje);
}

void TunnelService::detener() { vigilante_.cancelarTodas(); }

TunnelTarget* TunnelService::buscar(const TunnelRequest& p) {
  for (const auto& d : destinos_)
    if (d->atiende(p.servidor, p.puerto, p.nombreBase)) return d.get();
  return nullptr;
}

TunnelAnswer TunnelService::atender(const TunnelRequest& peticion) {
  TunnelTarget* destino = buscar(peticion);
  if (!destino) return rechazo(403, QStringLiteral("El túnel no sirve la base de datos pedida"));
  TunnelAnswer respuesta;
  respuesta.destino = destino->destino().nombre;
  const QString& token = destino->destino().token;
  // A target with an empty token takes any request; otherwise the Authorization header must match
  // it.
  if (!token.isEmpty() && !tokenCoincide(peticion.autorizacion, token))
    return rechazo(401, QStringLiteral("Token del túnel no válido"), respuesta);
  if (peticion.accion.trimmed() != QLatin1String("1") || peticion.ci.trimmed() != QLatin1String("1"))
    return rechazo(400, QStringLiteral("El túnel ejecuta una sentencia por petición (accion=1, ci=1)"), respuesta);
  if (peticion.sentencia.trimmed().isEmpty())
    return rechazo(400, QStringLiteral("La petición no trae la sentencia (c1)"), respuesta);

  // The class decides everything after this point: the read-only check, whether rows or a count
  // come back, and whether the connection is retired.
  const StatementKind clase = StatementKind::de(peticion.sentencia, destino->dialecto());
  respuesta.clase = clase.palabraParaRegistro();
  if (destino->destino().soloLectura && !clase.soloLee)
    return rechazo(403, QStringLiteral("El destino es de solo lectura"), respuesta);
  if (destino->destino().credencialesDelCliente && peticion.usuario.trimmed().isEmpty())
    return rechazo(401, QStringLiteral("El destino pide el usuario y la clave de la base de datos"), respuesta);

  try {
    ejecutar(*destino, peticion, clase, respuesta);
  } catch (const data::EDatabaseError& e) {
    // The connection could not be made: the back-end's message, as for a failed statement.
    respuesta.estadoHttp = 200;
    respuesta.cuerpo = respuestaDeError(e.message());
  }
  return respuesta;
}

void TunnelService::ejecutar(TunnelTarget& destino, const TunnelRequest& peticion, const StatementKind& clase,
                             TunnelAnswer& respuesta) {
  // Borrows a connection for this request's connect string, waiting at most esperaConexion
  // seconds; an empty loan means none came free in time.
  const auto prestamo = destino.conexiones().tomar(destino.cadenaPara(peticion.usuario, peticion.clave),
                                                   std::chrono::seconds(config_.esperaConexion));
  if (!prestamo) {
    respuesta = rechazo(503, QStringLiteral("El túnel está ocupado; intente de nuevo"), respuesta);
    return;
  }
  data::Connection& conexion = prestamo->conexion();
  {
    // The block bounds turno's scope to the statement, so the rollback below runs outside it.
    const auto turno = vigilante_.vigilar(conexion, std::chrono::seconds(config_.segundosPorSentencia));
    try {
      if (clase.devuelveFilas) {
        const auto lector = conexion.read(peticion.sentencia);
        RowCounter contador(*lector);
        // The writer pulls rows through the counter with maxRespuesta as its size bound, so filas
        // counts what the writer actually read.
        respuesta.filasLeidas = data::TunnelReplyWriter::filas(contador, size_t(config_.maxRespuesta));
        respuesta.filas = contador.filas();
      } else {
        const qint64 filas = conexion.execute(peticion.sentencia);
        respuesta.cuerpo = data::TunnelReplyWriter::ejecucion(filas, conexion.lastInsertId());
        respuesta.filas = filas;
      }
    } catch (const data::EDatabaseError& e) {
      // A failed statement is the database's answer, sent as such with its message.
      QString mensaje = e.message();
      // A cancelled statement fails like any other; turno tells a server stop from the time limit,
      // e.g. with a 300 s limit the message names 300 s.
      if (turno->porDetencion())
        mensaje = QStringLiteral("El túnel se está deteniendo; intente de nuevo");
      else if (turno->cancelada())
        mensaje =
            QStringLiteral("La sentencia superó el tiempo límite del túnel (%1 s)").arg(config_.segundosPorSentencia);
      respuesta.cuerpo = respuestaDeError(mensaje);
    }
  }
  // One request's statement leaves nothing for the next one on this connection: an open
  // transaction is rolled back, and a statement that may change the session (pragma, attach,
  // set, temporary tables, ...) retires the connection.
  try {
    // A rollback that throws leaves the connection in an unknown state, so it is discarded rather
    // than returned to the pool.
    conexion.rollback();
  } catch (...) {
    prestamo->descartar();
  }
  if (clase.cambiaSesion) prestamo->descartar();
}

}  // namespace vd::tunnel
