/*
 * Sends mail over SMTP with libcurl. open() builds a Session whose handle carries the URL,
 * timeouts, TLS mode and credentials. connect() or send() then adds its own options and calls
 * perform(), which turns a libcurl failure into std::runtime_error. The Session owns the error
 * buffer and the byte arrays libcurl points to, so it must outlive the transfer. send() streams
 * the rendered message through readUpload from an Upload kept on its own stack.
 */
#include "scripting/host/SmtpClient.h"

#include "scripting/host/MailMessage.h"

#include "scripting/host/LazyCurl.h"

#include <cstring>
#include <memory>
#include <stdexcept>

namespace vd::script {

namespace {

// Let unique_ptr release libcurl handles and lists through the lazily loaded library.
struct CurlDeleter {
  void operator()(CURL* curl) const { lazyCurl().easy_cleanup(curl); }
};
struct ListDeleter {
  void operator()(curl_slist* list) const { lazyCurl().slist_free_all(list); }
};

// The message text being uploaded and how many of its bytes libcurl has taken so far.
struct Upload {
  QByteArray data;
  qsizetype sent = 0;
};

// libcurl read callback: it copies at most size*count of the bytes not yet sent. For example, with
// 10 bytes left and a 16-byte buffer it returns 10, and on the next call it returns 0, which ends
// the upload.
size_t readUpload(char* buffer, size_t size, size_t count, void* source) {
  auto* upload = static_cast<Upload*>(source);
  const size_t n = qMin(size * count, size_t(upload->data.size() - upload->sent));
  memcpy(buffer, upload->data.constData() + upload->sent, n);
  upload->sent += qsizetype(n);
  return n;
}

// The options every SMTP operation shares; the byte arrays must outlive the transfer.
struct Session {
  std::unique_ptr<CURL, CurlDeleter> curl{lazyCurl().easy_init()};
  // libcurl writes its detailed message here. perform() prefers it to the generic text of the
  // code.
  char error[CURL_ERROR_SIZE] = {};
  QByteArray url, user, password;

  void perform() {
    const CURLcode code = lazyCurl().easy_perform(curl.get());
    if (code != CURLE_OK) throw std::runtime_error(error[0] ? error : lazyCurl().easy_strerror(code));
  }
};

std::unique_ptr<Session> open(const SmtpClient& client, const QByteArray& url) {
  auto s = std::make_unique<Session>();
  // The host check comes after the handle is made, so a missing libcurl is reported first.
  if (!s->curl) throw std::runtime_error("libcurl could not start");
  if (client.host.isEmpty()) throw std::runtime_error("No SMTP server given (Host)");
  CURL* c = s->curl.get();
  s->url = url;
  lazyCurl().easy_setopt(c, CURLOPT_URL, s->url.constData());
  lazyCurl().easy_setopt(c, CURLOPT_ERRORBUFFER, s->error);
  lazyCurl().easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
  // An empty proxy string makes libcurl ignore any proxy, including one set in the environment.
  lazyCurl().easy_setopt(c, CURLOPT_PROXY, "");
  lazyCurl().easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, long(client.timeoutMs));
  // The response timeout is in whole seconds and is at least 1: 30000 ms gives 30, and 500 ms
  // gives 1 instead of 0.
  lazyCurl().easy_setopt(c, CURLOPT_SERVER_RESPONSE_TIMEOUT, long(qMax(1, client.timeoutMs / 1000)));
  long useSsl = CURLUSESSL_NONE;
  // Implicit TLS is chosen by the smtps scheme in url(), so it keeps CURLUSESSL_NONE here.
  // Required fails without STARTTLS, and Explicit tries it.
  if (client.tls == SmtpClient::Tls::Required)
    useSsl = CURLUSESSL_ALL;
  else if (client.tls == SmtpClient::Tls::Explicit)
    useSsl = CURLUSESSL_TRY;
  lazyCurl().easy_setopt(c, CURLOPT_USE_SSL, useSsl);
  // Without a user name, no credentials are set and no authentication is attempted.
  if (!client.username.isEmpty()) {
    s->user = client.username.toUtf8();
    s->password = client.password.toUtf8();
    lazyCurl().easy_setopt(c, CURLOPT_USERNAME, s->user.constData());
    lazyCurl().easy_setopt(c, CURLOPT_PASSWORD, s->password.constData());
  }
  return s;
}

}  // namespace

// smtp[s]://host:port/helo
QByteArray SmtpClient::url() const {
  const QString scheme = tls == Tls::Implicit ? QStringLiteral("smtps") : QStringLiteral("smtp");
  QString u = QStringLiteral("%1://%2:%3").arg(scheme, host).arg(port);
  if (!heloName.isEmpty()) u += QLatin1Char('/') + heloName;
  return u.toUtf8();
}

void SmtpClient::connect() const {
  auto s = open(*this, url());
  // Stops after connecting, which also authenticates when credentials are set. No mail is sent,
  // and the connection closes when s goes away.
  lazyCurl().easy_setopt(s->curl.get(), CURLOPT_CONNECT_ONLY, 1L);
  s->perform();
}

void SmtpClient::send(const MailMessage& message) const {
  if (message.from.address.isEmpty()) throw std::runtime_error("The message has no sender (From.Address)");
  const QStringList recipients = message.envelopeRecipients();
  if (recipients.isEmpty()) throw std::runtime_error("The message has no recipients");
  auto s = open(*this, url());
  CURL* c = s->curl.get();
  const QByteArray from = '<' + message.from.address.toUtf8() + '>';
  lazyCurl().easy_setopt(c, CURLOPT_MAIL_FROM, from.constData());
  // Each append passes the current list to libcurl and keeps the head it returns, so the deleter
  // frees the whole list after perform.
  std::unique_ptr<curl_slist, ListDeleter> rcpt;
  for (const QString& r : recipients) {
    const QByteArray address = '<' + r.toUtf8() + '>';
    rcpt.reset(lazyCurl().slist_append(rcpt.release(), address.constData()));
  }
  lazyCurl().easy_setopt(c, CURLOPT_MAIL_RCPT, rcpt.get());
  // upload, from and rcpt are locals that libcurl reads during perform, so they must stay alive
  // until it returns.
  Upload upload{message.toText()};
  lazyCurl().easy_setopt(c, CURLOPT_READFUNCTION, readUpload);
  lazyCurl().easy_setopt(c, CURLOPT_READDATA, &upload);
  lazyCurl().easy_setopt(c, CURLOPT_UPLOAD, 1L);
  s->perform();
}

}  // namespace vd::script
