/*
 * Sends each statement to the tunnel as one HTTP request and streams the answer into a dataset.
 * The constructor reads the fields once from the key=value record. enviar builds the request from
 * them through campos, with the SQL flattened by enUnaLinea, and feeds each received piece to
 * CuerpoRecibido. CuerpoRecibido either hands the bytes to a TunnelReplyLoader or keeps the start
 * of a body that is not a reply. After the transfer, enviar adds the traffic to the process
 * counters, turns a cancel, a bad HTTP status or a transport error into an exception or into
 * mensajeError_, and keeps the reply's status in estado_. select and execute differ in what they
 * do with mensajeError_.
 */
#include "TunnelConnection.h"

#include "data/EDatabaseError.h"
#include "data/Process.h"
#include "data/TMemDataSet.h"
#include "data/TOParser.h"

#include <QScopeGuard>

namespace vd::data {

TunnelConnection::TunnelConnection(QString connectString, Process& process)
    : Connection(std::move(connectString)), process_(process) {
  // Reads connectString_ rather than the parameter, since the parameter was handed to the base
  // with std::move and its content can no longer be relied on.
  TOParser record(connectString_);
  auto value = [&record](const char* key) { return record.FieldByName(QLatin1String(key)).AsString(); };
  url_ = value("URL");
  servidor_ = value("Servidor");
  puerto_ = value("Puerto");
  usuario_ = value("Usuario");
  clave_ = value("Clave");
  nombreBase_ = value("Nombre_base");
  token_ = value("Token");
  certificadoCA_ = value("Certificado_CA");
}

QList<QPair<QByteArray, QByteArray>> TunnelConnection::campos(const QString& sentencia) const {
  return {{"servidor", servidor_.toUtf8()},
          {"puerto", puerto_.toUtf8()},
          {"usuario", usuario_.toUtf8()},
          {"clave", clave_.toUtf8()},
          {"nombre_base", nombreBase_.toUtf8()},
          {"accion", "1"},
          {"ci", "1"},
          {"c1", enUnaLinea(sentencia).toUtf8()}};
}

QString TunnelConnection::enUnaLinea(const QString& sql) {
  QString out;
  out.reserve(sql.size());
  QChar comilla;  // the quote of the text being read; null outside texts
  for (qsizetype i = 0; i < sql.size(); ++i) {
    const QChar c = sql[i];
    // Inside a quote every character is copied as is, line breaks included. A doubled quote such
    // as 'it''s' closes and reopens the text, which gives the same output.
    if (!comilla.isNull()) {
      out += c;
      if (c == comilla) comilla = QChar();
      continue;
    }
    if (c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('`')) {
      comilla = c;
      out += c;
    } else if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
      // A CRLF pair counts as one break, so it gives one blank and not two.
      if (c == QLatin1Char('\r') && i + 1 < sql.size() && sql[i + 1] == QLatin1Char('\n')) ++i;
      out += QLatin1Char(' ');
    } else if (c == QLatin1Char('-') && i + 1 < sql.size() && sql[i + 1] == QLatin1Char('-')) {
      qsizetype fin = i + 2;
      while (fin < sql.size() && sql[fin] != QLatin1Char('\r') && sql[fin] != QLatin1Char('\n')) ++fin;
      QString comentario = sql.mid(i + 2, fin - i - 2);
      comentario.replace(QLatin1String("*/"), QLatin1String("* /"));
      out += QStringLiteral("/*") + comentario + QStringLiteral(" */");
      // Leaves i on the comment's last character, so the loop's ++i lands on the line break, which
      // the branch above turns into a blank.
      i = fin - 1;
    } else if (c == QLatin1Char('/') && i + 1 < sql.size() && sql[i + 1] == QLatin1Char('*')) {
      // A block comment may hold quotes and line breaks of its own.
      const qsizetype fin = sql.indexOf(QLatin1String("*/"), i + 2);
      QString comentario = sql.mid(i, fin < 0 ? -1 : fin + 2 - i);
      for (QChar& ch : comentario)
        if (ch == QLatin1Char('\r') || ch == QLatin1Char('\n')) ch = QLatin1Char(' ');
      out += comentario;
      // An unclosed block comment takes the rest of the text, and i moves past the end so the loop
      // stops. Otherwise i sits on the closing "/".
      i = fin < 0 ? sql.size() : fin + 1;
    } else {
      out += c;
    }
  }
  return out;
}

namespace {

// The reply's body as it arrives: a reply goes into the dataset line by line; anything else
// (a proxy's error page) is kept, its first 4 KiB, to say what came instead. Which of the two
// it is shows in its first two bytes.
class CuerpoRecibido {
 public:
  explicit CuerpoRecibido(TMemDataSet& destino) : loader_(destino) {}

  void agregar(std::string_view bytes) {
    if (!decidido_) {
      inicio_.append(bytes);
      if (inicio_.size() < 2) return;
      decidir();
      // Once decided, the gathered bytes go on rather than only the latest piece, so the first
      // byte of a body split across pieces is not lost.
      bytes = inicio_;
    }
    if (esRespuesta_)
      loader_.agregar(bytes);
    else if (otro_.size() < 4096)
      otro_.append(bytes.substr(0, 4096 - otro_.size()));
  }
  // The body is over; answers whether it was a reply.
  bool terminar() {
    // One byte cannot pass decidir's two-byte test, so it is judged not a reply and kept in otro_.
    if (!decidido_ && !inicio_.empty()) {  // a body of one byte
      decidir();
      agregar(inicio_);
    }
    return esRespuesta_;
  }
  TunnelReplyLoader& loader() { return loader_; }
  const std::string& otro() const { return otro_; }

 private:
  void decidir() {
    decidido_ = true;
    esRespuesta_ = inicio_.compare(0, 2, "rc") == 0;
  }
  TunnelReplyLoader loader_;
  bool decidido_ = false, esRespuesta_ = false;
  std::string inicio_, otro_;
};

}  // namespace

bool TunnelConnection::enviar(const QString& sql, TMemDataSet& into) {
  RunLog& log = process_.runLog();
  const bool registrando = log.enabled();
  TunnelTransfer::Peticion peticion;
  peticion.url = url_;
  peticion.campos = campos(sql);
  peticion.token = token_.toUtf8();
  peticion.certificadoCA = certificadoCA_;
  peticion.proxy = process_.proxy;
  if (noTimeout_) peticion.segundosSinDatos = 0;
  peticion.cancelar = &cancelar_;
  // The log shows "****" for a set password and nothing for an empty one, so it tells whether one
  // was sent without showing it.
  if (registrando)
    log.write(QStringLiteral("Post %1 servidor=%2;puerto=%3;usuario=%4;clave=%5;nombre_base=%6")
                  .arg(url_, servidor_, puerto_, usuario_, clave_.isEmpty() ? QString() : QStringLiteral("****"),
                       nombreBase_));

  CuerpoRecibido cuerpo(into);
  mensajeError_.clear();
  estado_ = TunnelReply::Estado{};
  // Clears a cancel left from an earlier request. cancelarSentencia sets the flag only while
  // enCurso_ is true.
  cancelar_ = false;
  TunnelTransfer::Resultado r;
  {
    enCurso_ = true;
    // The guard clears enCurso_ even if the transfer or the body callback throws, for example when
    // the loader meets an error header.
    const auto fin = qScopeGuard([this] { enCurso_ = false; });
    r = TunnelTransfer::enviar(peticion, [&cuerpo](std::string_view bytes) { cuerpo.agregar(bytes); });
  }
  // Must run after the transfer and before esRespuesta is used, since a one-byte body is judged
  // only here.
  const bool esRespuesta = cuerpo.terminar();

  process_.trafico.enviados += r.enviados;
  process_.trafico.recibidos += r.recibidos;
  process_.trafico.descomprimidos += r.descomprimidos;
  if (registrando) {
    log.write(QStringLiteral("Bytes enviados %1 - Bytes Recibidos %2 -> %3")
                  .arg(r.enviados)
                  .arg(r.recibidos)
                  .arg(r.descomprimidos));
    log.write(QStringLiteral("Actualizando Datos"));
  }

  // A cancelled statement fails, as on every back-end.
  if (cancelar_.exchange(false)) throw EDatabaseError(QStringLiteral("La sentencia fue cancelada"));
  QString fallo = r.error;
  // A reply body counts as success whatever the HTTP status. A proxy page sent with status 502
  // ends as "Excepcion: el túnel respondió HTTP 502 en <URL>". With status 200 it reaches the
  // header error below instead.
  if (r.ok && !esRespuesta && r.estadoHttp != 200)
    fallo = QStringLiteral("el túnel respondió HTTP %1").arg(r.estadoHttp);
  if (!fallo.isEmpty()) mensajeError_ = QStringLiteral("Excepcion: %1 en %2").arg(fallo, url_);
  if (esRespuesta) {
    cuerpo.loader().terminar();  // raises an error status
    estado_ = cuerpo.loader().estado();
  } else if (fallo.isEmpty() && !cuerpo.otro().empty()) {
    const std::string& otro = cuerpo.otro();
    throw EDatabaseError(QStringLiteral("La respuesta del túnel no tiene la cabecera esperada: %1")
                             .arg(QString::fromUtf8(otro.data(), qsizetype(std::min<size_t>(otro.size(), 80)))));
  }
  if (registrando) log.write(QStringLiteral("Finalizando Validacion"));
  return mensajeError_.isEmpty();
}

void TunnelConnection::select(const QString& sql, TMemDataSet& into) {
  // A failed select shows the message and returns, leaving in `into` whatever rows the loader had
  // put there before the failure.
  if (!enviar(sql, into)) process_.avisarAlUsuario(mensajeError_);
}

qint64 TunnelConnection::execute(const QString& sql, const QList<BoundParameter>& parameters) {
  if (!parameters.isEmpty())
    throw EDatabaseError(QStringLiteral("El túnel no recibe parámetros: la sentencia lleva sus valores escritos"));
  // An execute's rows go into a throwaway dataset; only the status read from the header is kept.
  TMemDataSet resultado;
  if (!enviar(sql, resultado)) throw EDatabaseError(mensajeError_);
  lastInsertId_ = estado_.llaveInsertada;
  return estado_.filasAfectadas;
}

void TunnelConnection::beginTransaction() {
  throw EDatabaseError(QStringLiteral("El túnel no lleva transacciones: cada sentencia se confirma al ejecutarse"));
}
// Commit and rollback raise the same error as beginTransaction.
void TunnelConnection::commit() { beginTransaction(); }
void TunnelConnection::rollback() { beginTransaction(); }

bool TunnelConnection::cancelarSentencia() {
  // False when no request is in flight. Otherwise the transfer sees the flag through
  // peticion.cancelar, and enviar raises the cancel error once the transfer returns.
  if (!enCurso_) return false;
  cancelar_ = true;
  return true;
}

}  // namespace vd::data
