#pragma once

#include <QString>

namespace vd::script {

struct MailMessage;

// Sends mail through an SMTP server with libcurl. Each operation opens its
// own connection; connect() only proves that the server answers and, with
// credentials, accepts them. TLS certificates are verified.
class SmtpClient {
 public:
  // How TLS is used: not at all, from the first byte (SMTPS), STARTTLS
  // required, or STARTTLS when the server offers it.
  enum class Tls { None, Implicit, Required, Explicit };

  QString host;
  int port = 25;
  QString username;  // no authentication when empty
  QString password;
  Tls tls = Tls::None;
  QString heloName;       // the name given in EHLO; the machine's when empty
  int timeoutMs = 30000;  // connecting and each step

  // Throws std::runtime_error with the server's or libcurl's message.
  void connect() const;
  void send(const MailMessage& message) const;

 private:
  QByteArray url() const;
};

}  // namespace vd::script
