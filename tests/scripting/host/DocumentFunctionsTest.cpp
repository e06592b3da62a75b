/*
 * Drives the script function vdCorvanMostrarDocumento against a local HTTP server and records what
 * the dialogs were asked to open. Together the tests pin down the whole exchange. The request is a
 * multipart POST with fixed form fields. The returned PDF is written to a new temporary file and
 * passed to openDocument. The user gets a message only when there is no file or it cannot be
 * opened. Server errors, refused connections and an empty URL end the function silently. A
 * configured proxy carries the request with Basic credentials, and the service URL is read from an
 * ini file.
 */
#include "HostTestSupport.h"
#include "LoopbackServer.h"

#include "scripting/host/HostDialogs.h"

#include <QFile>
#include <QFileInfo>
#include <QTcpServer>
#include <QTemporaryDir>

#include <mutex>

using namespace vd::script;
using vd::test::HostUnderTest;
using vd::test::LoopbackServer;

namespace {

// An HTTP server that answers every request with a fixed status and body and
// keeps the last request it got.
class DocumentServer {
 public:
  // server_ is declared last, so status_, body_ and the mutex are already built when its thread
  // starts calling serve.
  DocumentServer(int status, QByteArray body)
      : status_(status), body_(std::move(body)), server_([this](QTcpSocket& s) { serve(s); }) {}

  // The path is cosmetic: serve answers every request the same way, whatever its path.
  QString url() const { return QStringLiteral("http://127.0.0.1:%1/tunel/documentos.php").arg(server_.port()); }
  quint16 port() const { return server_.port(); }
  QByteArray request() const {
    // The lock is needed because serve writes request_ on the server's thread.
    std::lock_guard lock(mutex_);
    return request_;
  }

 private:
  void serve(QTcpSocket& s) {
    QByteArray head;
    qint64 length = 0;
    // Header lines are read up to the blank line; a timeout also yields an empty line and ends the
    // loop.
    for (QByteArray line = LoopbackServer::readLine(s); !line.isEmpty(); line = LoopbackServer::readLine(s)) {
      head += line + "\r\n";
      // "content-length:" is 15 characters long, so mid(15) is the value.
      if (line.toLower().startsWith("content-length:")) length = line.mid(15).trimmed().toLongLong();
      // Answering 100 Continue lets a client that waits for it go on and send the body.
      if (line.toLower() == "expect: 100-continue") LoopbackServer::send(s, "HTTP/1.1 100 Continue\r\n\r\n");
    }
    // With no Content-Length, length stays 0 and no body is read; a short body stops at the read
    // timeout.
    const QByteArray body = LoopbackServer::readBytes(s, length);
    {
      std::lock_guard lock(mutex_);
      // The header, blank line and body are kept together, so tests can check the request line and
      // search the form fields.
      request_ = head + "\r\n" + body;
    }
    // Connection: close and an exact Content-Length let the client know where the body ends.
    LoopbackServer::send(s, "HTTP/1.1 " + QByteArray::number(status_) + " X\r\nContent-Length: " +
                                QByteArray::number(body_.size()) + "\r\nConnection: close\r\n\r\n" + body_);
  }

  int status_;
  QByteArray body_;
  mutable std::mutex mutex_;
  QByteArray request_;
  LoopbackServer server_;
};

class Opener : public HostDialogs {
 public:
  explicit Opener(bool opens) : opens_(opens) {}
  int selectRecord(const QString&) override { return 0; }
  // It records the path, keeps the file's bytes, then deletes the file so no temporary file is
  // left behind, and answers the configured result.
  bool openDocument(const QString& path) override {
    opened << path;
    QFile file(path);
    if (file.open(QIODevice::ReadOnly)) content = file.readAll();
    QFile::remove(path);
    return opens_;
  }
  QStringList opened;
  QByteArray content;

 private:
  bool opens_;
};

// The value of one field of a multipart form.
QByteArray formField(const QByteArray& request, const QByteArray& name) {
  // The marker matches only a name attribute followed directly by the blank line, and the value
  // runs to the next CRLF; "(missing)" makes an absent field show up in the failed expectation.
  const QByteArray marker = "name=\"" + name + "\"\r\n\r\n";
  const qsizetype at = request.indexOf(marker);
  if (at < 0) return "(missing)";
  const qsizetype start = at + marker.size();
  return request.mid(start, request.indexOf("\r\n", start) - start);
}

// The arguments carry spaces: the file name joins them trimmed (F001000123.pdf), while the no-file
// message quotes them as given.
const QString kScript = QStringLiteral("begin vdCorvanMostrarDocumento(' F001 ', '000123 '); WriteLn('fin'); end.");

}  // namespace

TEST(DocumentFunctions, TheStoredPdfIsSavedAsANewTemporaryFileAndOpened) {
  const QByteArray pdf = "%PDF-1.4\n% documento 123\n%%EOF\n";
  DocumentServer server(200, pdf);
  HostUnderTest t;
  Opener opener(true);
  t.host.setDialogs(&opener);
  t.host.settings().documentServiceUrl = server.url();
  EXPECT_EQ(t.run(kScript), QStringLiteral("fin\n"));

  const QByteArray request = server.request();
  EXPECT_TRUE(request.startsWith("POST /tunel/documentos.php HTTP/1.1\r\n")) << request.toStdString();
  EXPECT_TRUE(request.contains("Content-Type: multipart/form-data; boundary="));
  EXPECT_EQ(formField(request, "accion"), "4");
  EXPECT_EQ(formField(request, "ruta"), "adjuntos");
  EXPECT_EQ(formField(request, "nombre_archivo"), "F001000123.pdf");
  ASSERT_EQ(opener.opened.size(), 1);
  // Only the suffix is checked, since the temporary file's name is new on each run.
  EXPECT_EQ(QFileInfo(opener.opened.first()).suffix(), QStringLiteral("pdf"));
  EXPECT_EQ(opener.content, pdf);
  EXPECT_TRUE(t.ui.messages.isEmpty());
}

TEST(DocumentFunctions, WhatTheUserHearsWhenThereIsNoFileOrNoApplication) {
  const struct {
    QByteArray body;
    bool opens;
    QString message;
  } cases[] = {
      {QByteArray(), true, QStringLiteral("No existe archivo digital para el documento  F001 000123 ")},
      {"%PDF-1.4", false,
       QStringLiteral("Se ha producido un error al intentar abrir archivo %1, es posible que no tenga una aplicacion "
                      "instalada para manejar este tipo de archivos")},
  };
  for (const auto& c : cases) {
    DocumentServer server(200, c.body);
    HostUnderTest t;
    Opener opener(c.opens);
    t.host.setDialogs(&opener);
    t.host.settings().documentServiceUrl = server.url();
    t.run(kScript);
    // The expected message takes the temporary path through %1 only when openDocument was called.
    const QString expected = opener.opened.isEmpty() ? c.message : c.message.arg(opener.opened.first());
    EXPECT_EQ(t.ui.messages, QStringList{expected});
  }
}

TEST(DocumentFunctions, FailuresEndTheFunctionWithoutAWord) {
  // Once the probe is destroyed, its port has no listener, so a connection to it is refused.
  quint16 closedPort = 0;
  {
    QTcpServer probe;
    ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
    closedPort = probe.serverPort();
  }
  DocumentServer failing(500, "Internal error");
  // Three failures: an HTTP 500 answer, a refused connection and no URL at all; in each the script
  // still prints "fin" and nothing is opened or shown.
  const QString urls[] = {failing.url(), QStringLiteral("http://127.0.0.1:%1/x.php").arg(closedPort), QString()};
  for (const QString& url : urls) {
    HostUnderTest t;
    Opener opener(true);
    t.host.setDialogs(&opener);
    t.host.settings().documentServiceUrl = url;
    EXPECT_EQ(t.run(kScript), QStringLiteral("fin\n")) << url.toStdString();
    EXPECT_TRUE(opener.opened.isEmpty());
    EXPECT_TRUE(t.ui.messages.isEmpty());
  }
}

TEST(DocumentFunctions, TheSessionProxyCarriesTheRequestWithBasicAuthentication) {
  // the proxy is a server on loopback; the service's name is never looked up here
  DocumentServer proxy(200, "%PDF-1.4");
  HostUnderTest t;
  Opener opener(true);
  t.host.setDialogs(&opener);
  t.host.settings().documentServiceUrl = QStringLiteral("http://documentos.acme.invalid/tunel.php");
  t.host.settings().proxy = {true, QStringLiteral("127.0.0.1"), proxy.port(), QStringLiteral("ana"),
                             QStringLiteral("s3creta")};
  t.run(kScript);
  const QByteArray request = proxy.request();
  // Through a proxy the request line carries the absolute URL of the service.
  EXPECT_TRUE(request.startsWith("POST http://documentos.acme.invalid/tunel.php HTTP/1.1\r\n"))
      << request.toStdString();
  // The header value is "Basic" followed by the Base64 of user and password joined by a colon.
  EXPECT_TRUE(request.contains("Proxy-Authorization: Basic " + QByteArray("ana:s3creta").toBase64() + "\r\n"));
  EXPECT_EQ(opener.opened.size(), 1);
}

TEST(DocumentFunctions, TheServiceAddressIsASetting) {
  QTemporaryDir dir;
  const QString file = dir.filePath(QStringLiteral("vendimar.ini"));
  QFile ini(file);
  ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
  ini.write("[Scripts]\nServicioDocumentos=https://documentos.acme.invalid/tunel.php\n");
  ini.close();
  // The address comes from ServicioDocumentos in the [Scripts] section; a file that does not exist
  // leaves it empty.
  EXPECT_EQ(HostSettings::load(file).documentServiceUrl, QStringLiteral("https://documentos.acme.invalid/tunel.php"));
  EXPECT_TRUE(HostSettings::load(dir.filePath(QStringLiteral("ninguno.ini"))).documentServiceUrl.isEmpty());
}
