/*
 * Sends one multipart form POST with libcurl, reached through lazyCurl, and collects the answer
 * body in memory. The handle and the form are held by unique_ptrs whose deleters call the matching
 * cleanup, so both are freed on every exit, throws included. Proxy strings are kept in local
 * QByteArrays that live until the transfer ends.
 */
#include "scripting/host/DocumentService.h"

#include "scripting/host/LazyCurl.h"

#include <memory>
#include <stdexcept>

namespace vd::script {

namespace {

// The write callback appends each chunk to the QByteArray given as WRITEDATA. Returning the full
// byte count tells libcurl the chunk was taken.
size_t appendBody(char* data, size_t size, size_t count, void* target) {
  static_cast<QByteArray*>(target)->append(data, qsizetype(size * count));
  return size * count;
}

struct CurlDeleter {
  void operator()(CURL* curl) const { lazyCurl().easy_cleanup(curl); }
};
struct MimeDeleter {
  void operator()(curl_mime* mime) const { lazyCurl().mime_free(mime); }
};

void addField(curl_mime* mime, const char* name, const QString& value) {
  curl_mimepart* part = lazyCurl().mime_addpart(mime);
  lazyCurl().mime_name(part, name);
  const QByteArray data = value.toUtf8();
  // curl_mime_data copies the bytes with the given length, so the temporary QByteArray may go when
  // this returns.
  lazyCurl().mime_data(part, data.constData(), size_t(data.size()));
}

}  // namespace

QByteArray DocumentService::fetch(const QString& fileName) const {
  // An empty address fails before any libcurl call.
  if (settings_.documentServiceUrl.isEmpty()) throw std::runtime_error("the document service has no address");
  std::unique_ptr<CURL, CurlDeleter> curl(lazyCurl().easy_init());
  if (!curl) throw std::runtime_error("libcurl could not start");
  std::unique_ptr<curl_mime, MimeDeleter> form(lazyCurl().mime_init(curl.get()));
  addField(form.get(), "accion", QStringLiteral("4"));
  addField(form.get(), "ruta", QStringLiteral("adjuntos"));
  addField(form.get(), "nombre_archivo", fileName);

  const QByteArray url = settings_.documentServiceUrl.toUtf8();
  QByteArray body;
  // The buffer is zero-filled so that an untouched buffer can be told apart from a message libcurl
  // wrote.
  char error[CURL_ERROR_SIZE] = {};
  lazyCurl().easy_setopt(curl.get(), CURLOPT_URL, url.constData());
  lazyCurl().easy_setopt(curl.get(), CURLOPT_MIMEPOST, form.get());
  lazyCurl().easy_setopt(curl.get(), CURLOPT_WRITEFUNCTION, appendBody);
  lazyCurl().easy_setopt(curl.get(), CURLOPT_WRITEDATA, &body);
  lazyCurl().easy_setopt(curl.get(), CURLOPT_ERRORBUFFER, error);
  // NOSIGNAL keeps libcurl from using signals for timeouts. The 30-second limit below covers
  // connecting only, not the whole transfer.
  lazyCurl().easy_setopt(curl.get(), CURLOPT_NOSIGNAL, 1L);
  lazyCurl().easy_setopt(curl.get(), CURLOPT_CONNECTTIMEOUT, 30L);

  const HostSettings::Proxy& proxy = settings_.proxy;
  QByteArray proxyUrl, proxyUser, proxyPassword;
  if (proxy.enUso && !proxy.servidor.isEmpty()) {
    proxyUrl = QStringLiteral("http://%1:%2").arg(proxy.servidor).arg(proxy.puerto).toUtf8();
    proxyUser = proxy.usuario.toUtf8();
    proxyPassword = proxy.clave.toUtf8();
    lazyCurl().easy_setopt(curl.get(), CURLOPT_PROXY, proxyUrl.constData());
    lazyCurl().easy_setopt(curl.get(), CURLOPT_PROXYAUTH, long(CURLAUTH_BASIC));
    lazyCurl().easy_setopt(curl.get(), CURLOPT_PROXYUSERNAME, proxyUser.constData());
    lazyCurl().easy_setopt(curl.get(), CURLOPT_PROXYPASSWORD, proxyPassword.constData());
  } else {
    // the session decides about proxies, not the environment of the process
    lazyCurl().easy_setopt(curl.get(), CURLOPT_PROXY, "");
  }

  const CURLcode code = lazyCurl().easy_perform(curl.get());
  // libcurl's own message is used when it wrote one; otherwise the generic text for the code.
  if (code != CURLE_OK) throw std::runtime_error(error[0] ? error : lazyCurl().easy_strerror(code));
  long status = 0;
  lazyCurl().easy_getinfo(curl.get(), CURLINFO_RESPONSE_CODE, &status);
  // A transfer that completed with status 400 or above still fails. Lower statuses return the
  // body, which may be empty.
  if (status >= 400) throw std::runtime_error("the document service answered HTTP " + std::to_string(status));
  return body;
}

}  // namespace vd::script
