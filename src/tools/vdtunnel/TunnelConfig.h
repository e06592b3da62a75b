#pragma once

#include "ConfigFileText.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <vector>

namespace vd::tunnel {

// When a reply is sent gzip-compressed (to a client that accepts it): always, never, or
// only to clients on other machines (compressing costs more than it saves on loopback).
enum class Compresion { Auto, Si, No };

// One database the tunnel serves: a request reaches it by naming its servidor, puerto and
// nombre_base.
struct DestinoTunel {
  QString nombre;
  int linea = 0;  // of its section
  QString servidor;
  int puerto = 0;
  QString nombreBase;
  QString cadenaConexion;  // the data layer's connect string
  QString token;           // its own, or the server's; empty: none asked
  bool soloLectura = false;
  bool credencialesDelCliente = false;  // the request's usuario/clave log in (MySQL targets)
};

// The tunnel's configuration file (see deploy/vdtunnel.conf.example for every key):
// [servidor] with where and how it listens, then one [destino NOMBRE] per database.
struct TunnelConfig {
  QString direccion = QStringLiteral("127.0.0.1");
  int puerto = -1;  // 0: a free port the system chooses
  QString ruta = QStringLiteral("/");
  QString certificado, clavePrivada;
  qint64 maxPeticion = 1048576;
  qint64 maxRespuesta = 1073741824;
  int segundosPorSentencia = 300;
  int conexionesPorDestino = 4;
  int esperaConexion = 30;
  int hilos = 8;
  QString registro;  // the access log; empty: standard error
  Compresion compresion = Compresion::Auto;
  std::vector<DestinoTunel> destinos;

  bool tls() const { return !certificado.isEmpty(); }

  // Reads and checks a configuration file; `errores` gets every problem with its line, and
  // the configuration is usable only when it stays empty.
  static TunnelConfig leer(const QString& archivo, QList<ConfigError>& errores);
  static TunnelConfig leerTexto(const QString& texto, QList<ConfigError>& errores);

  // What the configuration says, a line per item, with every secret masked (tokens,
  // passwords of connect strings): what --check-config prints.
  QStringList resumen() const;
};

}  // namespace vd::tunnel
