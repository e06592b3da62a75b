#pragma once

#include "data/Connection.h"
#include "data/tunnel/TunnelReply.h"
#include "data/tunnel/TunnelTransfer.h"

#include <atomic>

namespace vd::data {

class Process;

// The back-end of connection type "HTTP": each statement is posted to the tunnel, which runs
// it on the database it serves and answers with its rows. The connection string is a
// key=value record: "URL" (the tunnel's address), "Servidor", "Puerto", "Nombre_base" (which
// of the tunnel's databases), "Usuario", "Clave" (for tunnels that log in with them), and
// two keys of this client: "Token" (the workspace's token, sent as a bearer token) and
// "Certificado_CA" (a certificate file to trust for a tunnel with a private certificate).
//
// A request that fails on the way (no tunnel, a broken reply) is kept in MensajeError as
// "Excepcion: <why> en <URL>": a select shows it to the user and goes on with what arrived;
// a statement that changes data raises it, so nobody takes a change that never reached the
// database for done. An error the database reports raises "Error de base de datos [...]".
class TunnelConnection : public Connection {
 public:
  TunnelConnection(QString connectString, Process& process);

  void select(const QString& sql, TMemDataSet& into) override;
  qint64 execute(const QString& sql, const QList<BoundParameter>& parameters = {}) override;
  // Each statement is a request of its own, committed by the database as it runs.
  void beginTransaction() override;
  void commit() override;
  void rollback() override;
  bool cancelarSentencia() override;

  const QString& mensajeError() const { return mensajeError_; }
  const TunnelReply::Estado& estado() const { return estado_; }
  const QString& url() const { return url_; }

  // The fields of the request for one statement, in the order they travel.
  QList<QPair<QByteArray, QByteArray>> campos(const QString& sentencia) const;
  // The statement on one line: line breaks become blanks, except inside quoted texts (a
  // memo's line breaks are data) and a "--" comment becomes a /* */ comment, so that
  // joining the lines cannot comment out the rest.
  static QString enUnaLinea(const QString& sql);

 private:
  // False when the transfer failed (mensajeError_ says why).
  bool enviar(const QString& sql, TMemDataSet& into);

  Process& process_;
  QString url_, servidor_, puerto_, usuario_, clave_, nombreBase_, token_, certificadoCA_;
  QString mensajeError_;
  TunnelReply::Estado estado_;
  std::atomic<bool> cancelar_{false};
  std::atomic<bool> enCurso_{false};
};

}  // namespace vd::data
