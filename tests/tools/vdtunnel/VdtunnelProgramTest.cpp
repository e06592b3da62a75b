// The vdtunnel program: --check-config, and a run stopped by SIGTERM.
#include "TunnelTestServer.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

using namespace vd::tunnel::test;

namespace {

// VD_BINARY_DIR comes from the build, so the path to the program is fixed at compile time.
const QString kPrograma = QStringLiteral(VD_BINARY_DIR "/bin/vdtunnel");

// Joins the lines with '\n' and no trailing newline, writes the file into the directory, and
// returns its full path for the command line.
QString escribir(const QTemporaryDir& dir, const QString& nombre, const QStringList& lineas) {
  const QString ruta = dir.filePath(nombre);
  QFile f(ruta);
  f.open(QIODevice::WriteOnly);
  f.write(lineas.join(QLatin1Char('\n')).toUtf8());
  return ruta;
}

// A complete configuration that carries a token and an encryption key, so the output of
// --check-config can be searched for them.
QStringList valido(const QTemporaryDir& dir) {
  return {
      "[servidor]",
      "puerto = 0",
      "ruta = /tunel",
      "token = token-secreto-del-tunel-99",
      "registro = " + dir.filePath(QStringLiteral("acceso.log")),
      "[destino negocio]",
      "servidor = demo",
      "nombre_base = negocio",
      "cadena_conexion = Provider Name=sqlite;Force Create Database=True;Encryption Key=clave-cifrado-77;Database=" +
          dir.filePath(QStringLiteral("negocio.db"))};
}

}  // namespace

TEST(VdtunnelProgram, CheckConfigSaysWhatIsWrongOrWhatItFoundWithoutSecrets) {
  QTemporaryDir dir;
  QProcess p;
  p.start(kPrograma, {"--check-config", escribir(dir, "malo.conf", {"[servidor]", "puerto = 1", "color = azul"})});
  ASSERT_TRUE(p.waitForFinished(10000));
  // An invalid configuration gives exit code 1.
  EXPECT_EQ(p.exitCode(), 1);
  const QString errores = QString::fromUtf8(p.readAllStandardError());
  EXPECT_TRUE(errores.contains(QStringLiteral("malo.conf:3: Clave desconocida en [servidor]: color")))
      << errores.toStdString();
  EXPECT_TRUE(errores.contains(QStringLiteral("malo.conf:0: No hay ningún destino"))) << errores.toStdString();

  // The same QProcess is reused; each start waits for the previous run to finish.
  p.start(kPrograma, {"--check-config", escribir(dir, "bueno.conf", valido(dir))});
  ASSERT_TRUE(p.waitForFinished(10000));
  EXPECT_EQ(p.exitCode(), 0);
  const QString salida = QString::fromUtf8(p.readAllStandardOutput());
  EXPECT_TRUE(salida.contains(QStringLiteral("configuración válida"))) << salida.toStdString();
  EXPECT_TRUE(salida.contains(QStringLiteral("destino negocio"))) << salida.toStdString();
  // The summary must name the destino but leave out both the token and the encryption key.
  EXPECT_FALSE(salida.contains(QStringLiteral("token-secreto"))) << salida.toStdString();
  EXPECT_FALSE(salida.contains(QStringLiteral("clave-cifrado"))) << salida.toStdString();

  p.start(kPrograma, {});
  ASSERT_TRUE(p.waitForFinished(10000));
  // Running with no arguments gives exit code 2.
  EXPECT_EQ(p.exitCode(), 2);
}

TEST(VdtunnelProgram, ServesUntilSigterm) {
  QTemporaryDir dir;
  QProcess p;
  // With "puerto = 0" the system chooses the port, so the test has to read it from the program's
  // first line of output.
  p.start(kPrograma, {"--config", escribir(dir, "tunel.conf", valido(dir))});
  // The test waits for the first output, then reads the startup line, which must contain the port.
  ASSERT_TRUE(p.waitForReadyRead(10000));
  const QString inicio = QString::fromUtf8(p.readLine());
  const auto m = QRegularExpression(QStringLiteral("^vdtunnel escucha en http://127\\.0\\.0\\.1:(\\d+)/tunel con 1 "
                                                   "destino \\(HTTP sin cifrar: solo atiende a esta máquina\\)"))
                     .match(inicio);
  ASSERT_TRUE(m.hasMatch()) << inicio.toStdString();

  httplib::Client cliente("127.0.0.1", m.captured(1).toInt());
  Campos campos;
  campos.sentencia = QStringLiteral("select 7");
  // The token must match the one in the configuration.
  const auto r = enviar(cliente, campos, "token-secreto-del-tunel-99");
  ASSERT_TRUE(r);
  EXPECT_EQ(r->status, 200);
  EXPECT_TRUE(mensajeDeError(r->body).isEmpty()) << mensajeDeError(r->body).toStdString();

  // The program has to catch SIGTERM and exit normally with code 0, printing "vdtunnel detenido"
  // after it stops.
  p.terminate();  // SIGTERM
  ASSERT_TRUE(p.waitForFinished(10000));
  EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(p.exitCode(), 0);
  EXPECT_TRUE(QString::fromUtf8(p.readAllStandardOutput()).contains(QStringLiteral("vdtunnel detenido")));
}
