/*
 * Drives the host's SMTP, message and POP3 script classes from Pascal scripts against an SmtpSink
 * on the loopback address, then checks the SMTP commands and the message data the sink recorded.
 * Each mail test builds its script with smtpScript, runs it in a fresh HostUnderTest, and reads
 * the sink only after the run returns, because the sink's server thread fills it while the script
 * talks to it. The script prints only from its EIdException handler, so an empty output means
 * Connect, Send and Disconnect all succeeded.
 */
#include "HostTestSupport.h"
#include "LoopbackServer.h"
#include "SmtpSink.h"

#include <QTcpServer>
#include <QTemporaryDir>

#include <mutex>

using namespace vd::script;
using vd::test::HostUnderTest;
using vd::test::LoopbackServer;
using vd::test::SmtpSink;

namespace {

// Keeps everything up to and including the CRLF that ends the last header, so a header can be
// matched together with its own trailing CRLF.
QByteArray headersOf(const QByteArray& data) { return data.left(data.indexOf("\r\n\r\n") + 2); }

// Skips the blank line that ends the headers; the body keeps the CRLF the sink appends after its
// last line.
QByteArray bodyOf(const QByteArray& data) { return data.mid(data.indexOf("\r\n\r\n") + 4); }

// The message code (%3) runs before the TIdSMTP exists, and the setup code (%2) runs after Host
// and Port are set but before Connect. The port fills %1 in a first arg call. Setup and message
// then go in through one multi-argument call, which replaces both in a single pass, so a percent
// sign inside either text is not read as a marker.
QString smtpScript(quint16 port, const QString& setup, const QString& message) {
  return QStringLiteral(
             "var S: TIdSMTP; M: TIdMessage;\n"
             "begin\n"
             "  M := TIdMessage.Create(nil);\n"
             "  M.From.Address := 'ventas@acme.cl'; M.From.Name := 'Ventas';\n"
             "  M.Recipients.EMailAddresses := 'ana@acme.cl';\n"
             "  M.Subject := 'Aviso';\n"
             "  M.Body.Add('Hola');\n"
             "%3\n"
             "  S := TIdSMTP.Create(nil);\n"
             "  S.Host := '127.0.0.1'; S.Port := %1;\n"
             "%2\n"
             "  try\n"
             "    S.Connect; S.Send(M); S.Disconnect;\n"
             "  except on E: EIdException do WriteLn(E.ClassName, ': ', E.Message); end;\n"
             "  S.Free; M.Free;\n"
             "end.")
      .arg(port)
      .arg(setup, message);
}

}  // namespace

// Ana comes from the base message, Luis from a 'Name <address>' text, and the CC and BCC addresses
// from their lists. Every one of them must become a RCPT TO, while the BCC address stays out of
// the headers. The '.oculto' line checks that a body line starting with a dot arrives intact.
TEST(MailClasses, SendGivesTheServerTheEnvelopeAndTheComposedMessage) {
  SmtpSink sink;
  HostUnderTest t;
  const QString out =
      t.run(smtpScript(sink.port(), QString(),
                       QStringLiteral("  M.Recipients.Add.Text := 'Luis Rojas <luis@acme.cl>';\n"
                                      "  M.CCList.EMailAddresses := 'jefe@acme.cl';\n"
                                      "  M.BccList.EMailAddresses := 'archivo@acme.cl';\n"
                                      "  M.Subject := 'Compañia Nueva';\n"
                                      "  M.Body.Add('.oculto'); M.Body.Add('Razón Social: Ñandú Ltda.');\n")));
  EXPECT_EQ(out, QString());

  const QList<QByteArray> commands = sink.commands();
  EXPECT_TRUE(commands.contains("MAIL FROM:<ventas@acme.cl>")) << commands.join('\n').toStdString();
  for (const char* rcpt :
       {"RCPT TO:<ana@acme.cl>", "RCPT TO:<luis@acme.cl>", "RCPT TO:<jefe@acme.cl>", "RCPT TO:<archivo@acme.cl>"})
    EXPECT_TRUE(commands.contains(rcpt)) << rcpt;
  EXPECT_FALSE(commands.join('\n').contains("AUTH")) << "no user name, no authentication";

  const QByteArray data = sink.data();
  const QByteArray headers = headersOf(data);
  EXPECT_TRUE(headers.contains("From: \"Ventas\" <ventas@acme.cl>\r\n")) << headers.toStdString();
  EXPECT_TRUE(headers.contains("To: ana@acme.cl, \"Luis Rojas\" <luis@acme.cl>\r\n"));
  EXPECT_TRUE(headers.contains("Cc: jefe@acme.cl\r\n"));
  EXPECT_FALSE(headers.contains("archivo@acme.cl"));
  // A non-ASCII subject is expected as one UTF-8 encoded word in base64, covering the whole
  // subject.
  EXPECT_TRUE(
      headers.contains("Subject: =?UTF-8?B?" + QStringLiteral("Compañia Nueva").toUtf8().toBase64() + "?=\r\n"));
  EXPECT_TRUE(headers.contains("Content-Transfer-Encoding: base64\r\n"));
  // QByteArray::fromBase64 skips the CRLFs around the encoded text, and the decoded body has its
  // lines joined by CRLF with none after the last line.
  EXPECT_EQ(QString::fromUtf8(QByteArray::fromBase64(bodyOf(data))),
            QStringLiteral("Hola\r\n.oculto\r\nRazón Social: Ñandú Ltda."));
}

// The sink shows an AUTH PLAIN response with its NUL separators as bars. An empty authorization
// identity, then the user name and the password, gives the text expected here. satNone must
// suppress AUTH even though credentials are set, and in both cases the body still arrives as plain
// text.
TEST(MailClasses, CredentialsGoOutUnlessAuthenticationIsOff) {
  const struct {
    const char* setup;
    bool authenticates;
  } cases[] = {
      {"  S.Username := 'ventas'; S.Password := 'cl@ve';", true},
      {"  S.Username := 'ventas'; S.Password := 'cl@ve'; S.AuthType := satNone;", false},
  };
  for (const auto& c : cases) {
    // A new sink and host for each case, so the commands of one case never show up in the next.
    SmtpSink sink;
    HostUnderTest t;
    EXPECT_EQ(t.run(smtpScript(sink.port(), QString::fromLatin1(c.setup), QString())), QString());
    EXPECT_EQ(sink.commands().contains("AUTH |ventas|cl@ve"), c.authenticates) << c.setup;
    EXPECT_TRUE(bodyOf(sink.data()).startsWith("Hola")) << c.setup;
  }
}

// The CSV goes in through a real file, so the attachment part carries the file's name and its
// exact bytes.
TEST(MailClasses, AttachedFilesTravelAsBase64Parts) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("informe.csv"));
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("Id;Monto\r\n1;1500\r\n");
  file.close();

  SmtpSink sink;
  HostUnderTest t;
  // The script prints the part count, which is one for the single attachment; nothing else prints
  // when sending succeeds.
  EXPECT_EQ(t.run(smtpScript(
                sink.port(), QString(),
                QStringLiteral("  TIdAttachmentFile.Create(M.MessageParts, '%1'); WriteLn(M.MessageParts.Count);")
                    .arg(path))),
            QStringLiteral("1\n"));
  const QByteArray data = sink.data();
  EXPECT_TRUE(headersOf(data).contains("Content-Type: multipart/mixed; boundary="));
  EXPECT_TRUE(data.contains("Content-Disposition: attachment; filename=\"informe.csv\"\r\n\r\n" +
                            QByteArray("Id;Monto\r\n1;1500\r\n").toBase64() + "\r\n"));
  // The plain body text becomes a 7bit part of its own inside the multipart message.
  EXPECT_TRUE(data.contains("Content-Transfer-Encoding: 7bit\r\n\r\nHola\r\n"));
}

TEST(MailClasses, FailuresRaiseIdExceptions) {
  quint16 closedPort = 0;
  {
    // The probe takes a free port and releases it at the end of this block, so nothing listens
    // there afterwards. Only the class prefix is matched for that case.
    QTcpServer probe;
    ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
    closedPort = probe.serverPort();
  }
  // One sink serves the second case; the first case connects to the closed port and the third
  // never connects.
  SmtpSink sink;
  const struct {
    QString script;
    const char* expected;
  } cases[] = {
      {smtpScript(closedPort, QString(), QString()), "EIdException: "},
      {smtpScript(sink.port(), QString(), QStringLiteral("  M.Recipients.Clear;")),
       "EIdException: The message has no recipients\n"},
      {QStringLiteral("var S: TIdSMTP; M: TIdMessage;\n"
                      "begin S := TIdSMTP.Create(nil); M := TIdMessage.Create(nil);\n"
                      "  try S.Send(M); except on E: EIdException do WriteLn(E.ClassName, ': ', E.Message); end;\n"
                      "end."),
       "EIdException: Not Connected\n"},
  };
  for (const auto& c : cases) {
    HostUnderTest t;
    const QString out = t.run(c.script);
    EXPECT_TRUE(out.startsWith(QLatin1String(c.expected))) << out.toStdString();
  }
}

// Values set through published properties read back, next to defaults the script never set: names
// numbered after the class name, ports 110 and 25, and Connected FALSE before any connection.
TEST(MailClasses, PublishedPropertiesKeepTheirValues) {
  HostUnderTest t;
  EXPECT_EQ(t.run(QStringLiteral(
                "var P: TIdPOP3; S: TIdSMTP;\n"
                "begin\n"
                "  P := TIdPOP3.Create(nil); P.Host := 'pop.acme.cl'; P.Username := 'ana';\n"
                "  WriteLn(P.Name, ' ', P.Host, ' ', P.Port, ' ', P.Username);\n"
                "  S := TIdSMTP.Create(nil); S.UseTLS := utUseRequireTLS; S.Tag := 3;\n"
                "  WriteLn(S.Name, ' ', S.Port, ' ', S.UseTLS = utUseRequireTLS, ' ', S.Tag, ' ', S.Connected);\n"
                "  P.Free; S.Free;\n"
                "end.")),
            QStringLiteral("IdPOP31 pop.acme.cl 110 ana\nIdSMTP1 25 TRUE 3 FALSE\n"));
}
