// The tunnel over HTTPS with a certificate made for the test: a client that trusts it reads a
// select, one that does not is refused.
#include "TunnelTestServer.h"
#include "data/ConnectionPool.h"
#include "data/TMemDataSet.h"
#include "data/tunnel/TunnelReply.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QTemporaryDir>

using namespace vd::tunnel::test;

namespace {

// Each test gets a fresh temporary directory holding a one-day self-signed EC certificate for
// localhost, its key, and an SQLite database with a table t.
class TunnelTls : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    certificado_ = dir_.filePath(QStringLiteral("cert.pem"));
    clave_ = dir_.filePath(QStringLiteral("key.pem"));
    QProcess openssl;
    openssl.start(QStringLiteral("openssl"),
                  {"req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes", "-days", "1",
                   "-subj", "/CN=localhost", "-addext", "subjectAltName=DNS:localhost,IP:127.0.0.1", "-keyout", clave_,
                   "-out", certificado_});
    // waitForFinished also returns false when the program never started, which is why the message
    // points to installing it.
    ASSERT_TRUE(openssl.waitForFinished(30000)) << "openssl is missing: run scripts/install-deps";
    ASSERT_EQ(openssl.exitCode(), 0) << openssl.readAllStandardError().constData();
    base_ = dir_.filePath(QStringLiteral("negocio.db"));
    // Force Create Database creates the file here; the tunnel's connection string leaves that
    // option out and opens the existing file.
    vd::data::ConnectionPool::create(QStringLiteral("Provider Name=sqlite;Force Create Database=True;Database=") +
                                     base_)
        ->execute(QStringLiteral("create table t (a)"));
  }

  // The key path is a parameter so that the second test can pass the certificate in place of the
  // key.
  QString configuracion(const QString& clave) const {
    return QStringList{"[servidor]",
                       "puerto = 0",
                       "ruta = /tunel",
                       "certificado = " + certificado_,
                       "clave_privada = " + clave,
                       "registro = " + dir_.filePath(QStringLiteral("acceso.log")),
                       "[destino negocio]",
                       "servidor = demo",
                       "nombre_base = negocio",
                       "cadena_conexion = Provider Name=sqlite;Database=" + base_}
        .join(QLatin1Char('\n'));
  }

  // Removed with its files when the fixture is destroyed.
  QTemporaryDir dir_;
  QString certificado_, clave_, base_;
};

}  // namespace

TEST_F(TunnelTls, AClientThatTrustsTheCertificateReadsASelect) {
  TunnelTestServer s(configuracion(clave_));
  Campos campos;
  campos.sentencia = QStringLiteral("select 'seguro' as x");

  httplib::SSLClient confiado("127.0.0.1", s.puerto());
  // The self-signed certificate is its own CA, so trusting its path is enough for verification to
  // pass.
  confiado.set_ca_cert_path(certificado_.toStdString());
  confiado.enable_server_certificate_verification(true);
  const auto r = enviar(confiado, campos);
  ASSERT_TRUE(r) << httplib::to_string(r.error());
  EXPECT_EQ(r->status, 200);
  vd::data::TMemDataSet ds;
  vd::data::TunnelReply::Estado estado;
  ASSERT_TRUE(vd::data::TunnelReply::cargar(r->body, ds, estado));
  // Row 0, column 0 holds the single value "seguro" selected as x.
  EXPECT_EQ(ds.ValueAt(0, 0).toString(), QStringLiteral("seguro"));

  httplib::SSLClient desconfiado("127.0.0.1", s.puerto());
  // No CA path is set, so the test certificate is not trusted and the handshake fails before any
  // request is sent.
  desconfiado.enable_server_certificate_verification(true);
  const auto rechazado = enviar(desconfiado, campos);
  EXPECT_FALSE(rechazado);
  EXPECT_EQ(rechazado.error(), httplib::Error::SSLServerVerification);

  httplib::Client sinTls("127.0.0.1", s.puerto());
  const auto plano = enviar(sinTls, campos);
  // Plain HTTP to the TLS port may fail to connect or get a non-200 reply; either outcome passes.
  EXPECT_TRUE(!plano || plano->status != 200);
}

// The pieces are built by hand because TunnelTestServer would record preparar's failure as a test
// failure.
TEST_F(TunnelTls, AKeyThatIsNotTheCertificatesStopsTheStart) {
  QList<vd::tunnel::ConfigError> errores;
  const auto config = vd::tunnel::TunnelConfig::leerTexto(configuracion(certificado_), errores);
  // The configuration parses cleanly: a key that does not match the certificate is only found when
  // preparar loads it.
  ASSERT_TRUE(errores.isEmpty());
  vd::tunnel::AccessLog registro(config.registro);
  vd::tunnel::TunnelService servicio(config);
  vd::tunnel::TunnelHttpServer servidor(config, servicio, registro);
  QString error;
  EXPECT_FALSE(servidor.preparar(error));
  EXPECT_TRUE(error.startsWith(QStringLiteral("No se pudo cargar la clave privada"))) << error.toStdString();
}
