// The configuration file: every mistake reported with its line, and what a valid file sets.
#include "TunnelConfig.h"
#include "data/ConnectString.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

using vd::tunnel::Compresion;
using vd::tunnel::ConfigError;
using vd::tunnel::TunnelConfig;

namespace {

// The lines are joined with newlines and a final newline is added, so {"a", "b"} becomes "a\nb\n"
// and the last line ends as it would in a file.
QString texto(const QStringList& lineas) { return lineas.join(QLatin1Char('\n')) + QLatin1Char('\n'); }

const QStringList kDestino = {QStringLiteral("[destino negocio]"), QStringLiteral("servidor = demo"),
                              QStringLiteral("nombre_base = negocio"),
                              QStringLiteral("cadena_conexion = Provider Name=sqlite;Database=/tmp/negocio.db")};

}  // namespace

TEST(TunnelConfig, EachMistakeIsReportedAtItsLine) {
  // Each case must give exactly one error. The line numbers count from 1, and 0 marks an error
  // that belongs to no line. Lines appended after kDestino therefore fall inside the target
  // section.
  QTemporaryDir dir;
  // The PEM file holds only a header line. It exists and can be read, so the cases that name it
  // fail on something other than reading it. The contrast is "/nonexistent/cert.pem", which cannot
  // be read.
  const QString pem = dir.filePath(QStringLiteral("cert.pem"));
  QFile f(pem);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("-----BEGIN CERTIFICATE-----\n");
  f.close();
  // This token has 20 characters, above the 16-character minimum that "short token" checks. A case
  // that includes it therefore fails only on its address.
  const QString token = QStringLiteral("token = 0123456789abcdef0123");

  // How the expected lines arise. "Target without token" fails at 6, the target header after five
  // server lines. In "two targets", the second header lands at 7 (2 + 4 + 1). There, DEMO, Negocio
  // and puerto = 0 clash with a target that has no puerto, so names match without regard to case
  // and a missing port counts as 0. The credentials line at 7 falls inside the SQLite target.
  const struct {
    const char* caso;
    QStringList lineas;
    int linea;
    const char* mensaje;
  } casos[] = {
      {"missing puerto", QStringList{"[servidor]", "ruta = /tunel"} + kDestino, 1,
       "Falta la clave puerto en [servidor]"},
      {"unknown key", QStringList{"[servidor]", "puerto = 8766", "color = azul"} + kDestino, 3,
       "Clave desconocida en [servidor]: color"},
      {"unknown section", QStringList{"[servidor]", "puerto = 8766", "[base]", "x = 1"} + kDestino, 3,
       "Sección desconocida: [base]"},
      {"plain HTTP off this machine",
       QStringList{"[servidor]", "puerto = 8766", "direccion = 0.0.0.0", token} + kDestino, 3,
       "Sin certificado el túnel habla HTTP sin cifrar y solo puede escuchar en esta máquina"},
      {"target without token off this machine",
       QStringList{"[servidor]", "puerto = 8443", "direccion = 0.0.0.0", "certificado = " + pem,
                   "clave_privada = " + pem} +
           kDestino,
       6, "El destino negocio necesita un token"},
      {"two targets for one database",
       QStringList{"[servidor]", "puerto = 8766"} + kDestino +
           QStringList{"[destino copia]", "servidor = DEMO", "puerto = 0", "nombre_base = Negocio",
                       "cadena_conexion = Provider Name=sqlite;Database=/tmp/copia.db"},
       7, "El destino copia atiende el mismo servidor, puerto y nombre_base que el destino negocio (línea 3)"},
      {"missing variable",
       QStringList{"[servidor]", "puerto = 8766", "token = ${VD_TUNNEL_TEST_NO_DEFINIDA}"} + kDestino, 3,
       "La variable de entorno VD_TUNNEL_TEST_NO_DEFINIDA no está definida"},
      {"certificate without key", QStringList{"[servidor]", "puerto = 8443", "certificado = " + pem} + kDestino, 3,
       "certificado va con clave_privada, que falta"},
      {"unreadable certificate",
       QStringList{"[servidor]", "puerto = 8443", "certificado = /nonexistent/cert.pem", "clave_privada = " + pem} +
           kDestino,
       3, "No se puede leer el archivo de certificado: /nonexistent/cert.pem"},
      {"short token", QStringList{"[servidor]", "puerto = 8766", "token = corto"} + kDestino, 3,
       "El token debe tener al menos 16 caracteres"},
      {"port out of range", QStringList{"[servidor]", "puerto = 70000"} + kDestino, 2,
       "puerto debe ser un número entre 0 y 65535"},
      {"zero threads", QStringList{"[servidor]", "puerto = 8766", "hilos = 0"} + kDestino, 3,
       "hilos debe ser un número entero positivo"},
      {"client credentials on SQLite",
       QStringList{"[servidor]", "puerto = 8766"} + kDestino + QStringList{"credenciales_del_cliente = si"}, 7,
       "credenciales_del_cliente solo sirve a destinos MySQL/MariaDB"},
      {"no target", QStringList{"[servidor]", "puerto = 8766"}, 0, "No hay ningún destino"},
  };
  for (const auto& c : casos) {
    QList<ConfigError> errores;
    // The returned configuration is discarded; only the errors are checked.
    TunnelConfig::leerTexto(texto(c.lineas), errores);
    // This is an assertion, so front() below always has an element. The streamed message runs only
    // on failure and prints the first error, or nothing when the list is empty.
    ASSERT_EQ(errores.size(), 1) << c.caso << ": "
                                 << (errores.isEmpty() ? QString() : errores.front().mensaje).toStdString();
    EXPECT_EQ(errores.front().linea, c.linea) << c.caso;
    // The check is on a prefix, so the message may carry more text after it.
    EXPECT_TRUE(errores.front().mensaje.startsWith(QString::fromUtf8(c.mensaje)))
        << c.caso << ": " << errores.front().mensaje.toStdString();
  }
}

TEST(TunnelConfig, AValidFileSetsEveryKey) {
  // The variables are set before parsing because leerTexto expands ${...} while it reads. The
  // password's ';', '#' and '}' could otherwise be taken for a separator, a comment or the end of
  // the variable.
  qputenv("VD_TUNNEL_TEST_TOKEN", "el-token-del-servidor-1234");
  qputenv("VD_TUNNEL_TEST_CLAVE", "s3creta;#1}");
  const QString configuracion = texto({
      "# the tunnel of the tests",
      "[servidor]",
      "direccion = ::1",
      "puerto = 8766",
      "ruta = /tunel",
      "token = ${VD_TUNNEL_TEST_TOKEN}",
      "max_peticion = 2048",
      "max_respuesta = 4096",
      "segundos_por_sentencia = 5",
      "conexiones_por_destino = 2",
      "espera_conexion = 3",
      "hilos = 4",
      "registro = /tmp/acceso.log",
      "compresion = si",
      "",
      "[destino negocio]",
      "servidor = demo",
      "nombre_base = negocio",
      "cadena_conexion = Provider Name=sqlite;Database=/srv/negocio.db",
      "solo_lectura = si",
      "[destino ventas]",
      "servidor = db.interna",
      "puerto = 3306",
      "nombre_base = ventas",
      "cadena_conexion = Provider Name=mySQL;Data Source=db;User ID=u;Password=${VD_TUNNEL_TEST_CLAVE};Database=v",
      "token = otro-token-de-ventas-5678",
      "credenciales_del_cliente = si",
  });
  QList<ConfigError> errores;
  const TunnelConfig c = TunnelConfig::leerTexto(configuracion, errores);
  // The streamed message runs only when the assertion fails, so front() is then called on a
  // non-empty list.
  ASSERT_TRUE(errores.isEmpty()) << errores.front().linea << ": " << errores.front().mensaje.toStdString();
  EXPECT_EQ(c.direccion, QStringLiteral("::1"));
  EXPECT_EQ(c.puerto, 8766);
  EXPECT_EQ(c.ruta, QStringLiteral("/tunel"));
  // There is no certificado line, so the tunnel is not TLS.
  EXPECT_FALSE(c.tls());
  EXPECT_EQ(c.maxPeticion, 2048);
  EXPECT_EQ(c.maxRespuesta, 4096);
  EXPECT_EQ(c.segundosPorSentencia, 5);
  EXPECT_EQ(c.conexionesPorDestino, 2);
  EXPECT_EQ(c.esperaConexion, 3);
  EXPECT_EQ(c.hilos, 4);
  EXPECT_EQ(c.registro, QStringLiteral("/tmp/acceso.log"));
  EXPECT_EQ(c.compresion, Compresion::Si);
  ASSERT_EQ(c.destinos.size(), 2u);
  EXPECT_EQ(c.destinos[0].nombre, QStringLiteral("negocio"));
  EXPECT_EQ(c.destinos[0].linea, 16);
  EXPECT_EQ(c.destinos[0].token, QStringLiteral("el-token-del-servidor-1234"));  // the server's
  EXPECT_TRUE(c.destinos[0].soloLectura);
  EXPECT_EQ(c.destinos[1].puerto, 3306);
  // A target's own token replaces the server's.
  EXPECT_EQ(c.destinos[1].token, QStringLiteral("otro-token-de-ventas-5678"));
  EXPECT_TRUE(c.destinos[1].credencialesDelCliente);
  // A value runs to the end of its line; a variable in a connect string is one value of it,
  // whatever it holds.
  const vd::data::ConnectString cadena(c.destinos[1].cadenaConexion);
  // The whole secret comes back as the one Password value, with ';', '#' and '}' kept inside it
  // and not splitting it.
  EXPECT_EQ(cadena.value(QStringLiteral("Password")), QStringLiteral("s3creta;#1}"));
  EXPECT_EQ(cadena.value(QStringLiteral("Database")), QStringLiteral("v"));

  // What --check-config prints names everything but the secrets.
  const QString resumen = c.resumen().join(QLatin1Char('\n'));
  // One summary line per target names its server and port.
  EXPECT_TRUE(resumen.contains(QStringLiteral("destino ventas: servidor db.interna, puerto 3306")));
  // Prefixes of both tokens and of the password are searched for, and none may appear anywhere in
  // the summary.
  for (const char* secreto : {"el-token-del-servidor", "otro-token-de-ventas", "s3creta"})
    EXPECT_FALSE(resumen.contains(QLatin1String(secreto))) << secreto << " in\n" << resumen.toStdString();
}
