/*
 * Matches requests to one configured database and builds the connect string each request logs in
 * with. The pool is sized from the configuration and gets a setup that sets a connection's
 * read-only flag and read time-out.
 */
#include "TunnelTarget.h"

#include "data/ConnectString.h"
#include "data/Connection.h"

namespace vd::tunnel {

namespace {

// The back-end's own read time-out stays a little behind the statement limit, so that the
// tunnel's cancellation (and its message) comes first.
constexpr int kMargenDeLectura = 10;

SqlDialecto dialectoDe(const QString& cadena) {
  const QString p = data::ConnectString(cadena).value(QStringLiteral("Provider Name")).trimmed().toLower();
  // Any provider other than sqlite, including a missing one, counts as MySQL.
  return p == QLatin1String("sqlite") ? SqlDialecto::Sqlite : SqlDialecto::MySql;
}

bool esCredencial(const QString& clave) {
  for (const char* k : {"User ID", "Username", "UID", "User", "Password", "PWD"})
    if (clave.compare(QLatin1String(k), Qt::CaseInsensitive) == 0) return true;
  return false;
}

}  // namespace

TunnelTarget::TunnelTarget(const DestinoTunel& destino, const TunnelConfig& config)
    : destino_(destino),
      dialecto_(dialectoDe(destino.cadenaConexion)),
      conexiones_(config.conexionesPorDestino,
                  [soloLectura = destino.soloLectura, segundos = config.segundosPorSentencia](data::Connection& c) {
                    c.setSoloLectura(soloLectura);
                    // E.g. a 300 s statement limit gives the back-end 310 s.
                    c.setTimeout(segundos + kMargenDeLectura);
                  }) {}

bool TunnelTarget::atiende(const QString& servidor, const QString& puerto, const QString& nombreBase) const {
  int numero = 0;
  if (!puerto.trimmed().isEmpty()) {
    bool ok = false;
    // A port that is not a whole number never matches, e.g. "33a6"; " 3306 " is trimmed and
    // matches 3306.
    numero = puerto.trimmed().toInt(&ok);
    if (!ok) return false;
  }
  return numero == destino_.puerto && servidor.trimmed().compare(destino_.servidor, Qt::CaseInsensitive) == 0 &&
         nombreBase.trimmed().compare(destino_.nombreBase, Qt::CaseInsensitive) == 0;
}

QString TunnelTarget::cadenaPara(const QString& usuario, const QString& clave) const {
  if (!destino_.credencialesDelCliente) return destino_.cadenaConexion;
  QStringList partes;
  const data::ConnectString cadena(destino_.cadenaConexion);
  for (const auto& [k, v] : cadena.entries())
    if (!esCredencial(k)) partes << k + QLatin1Char('=') + data::ConnectString::quote(v);
  // The request's user and password go last, quoted, so they are the only credentials left in the
  // string.
  partes << QStringLiteral("User ID=") + data::ConnectString::quote(usuario)
         << QStringLiteral("Password=") + data::ConnectString::quote(clave);
  return partes.join(QLatin1Char(';'));
}

}  // namespace vd::tunnel
