/*
 * Sends one multipart POST through the lazily loaded libcurl functions and streams the reply body
 * into the caller's callback. enviar builds the form, headers and options on one easy handle,
 * performs the transfer, then reads byte counts and the HTTP status into a Resultado. Smart
 * pointers with custom deleters free the handle, form and header list on every way out. The write
 * callback reports back through a Recepcion: the bytes seen and any exception the caller's
 * callback threw, which enviar rethrows once libcurl has returned.
 */
#include "TunnelTransfer.h"

#include "data/LazyCurl.h"

#include <exception>
#include <memory>

namespace vd::data {

namespace {

// State shared by the write callback and enviar. It lives on enviar's stack, so it outlasts
// easy_perform.
struct Recepcion {
  const std::function<void(std::string_view)>* alRecibir = nullptr;
  std::exception_ptr fallo;
  qint64 bytes = 0;
};

size_t recibir(char* datos, size_t tamano, size_t cuantos, void* destino) {
  auto* r = static_cast<Recepcion*>(destino);
  // A piece's size is tamano times cuantos. It is counted before the callback runs, so a piece the
  // callback rejects is still counted.
  const size_t n = tamano * cuantos;
  // An exception must not cross libcurl: it is kept, and answering less than was given
  // stops the transfer.
  try {
    r->bytes += qint64(n);
    (*r->alRecibir)(std::string_view(datos, n));
    return n;
  } catch (...) {
    r->fallo = std::current_exception();
    return 0;
  }
}

// A nonzero return makes libcurl stop with CURLE_ABORTED_BY_CALLBACK, which enviar reports as a
// cancelled statement.
int progreso(void* cancelar, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  const auto* bandera = static_cast<const std::atomic<bool>*>(cancelar);
  return bandera && bandera->load() ? 1 : 0;
}

struct CurlDeleter {
  void operator()(CURL* c) const { lazyCurl().easy_cleanup(c); }
};
struct MimeDeleter {
  void operator()(curl_mime* m) const { lazyCurl().mime_free(m); }
};
struct ListDeleter {
  void operator()(curl_slist* l) const { lazyCurl().slist_free_all(l); }
};

}  // namespace

TunnelTransfer::Resultado TunnelTransfer::enviar(const Peticion& p,
                                                 const std::function<void(std::string_view)>& alRecibir) {
  const CurlFunctions& curl = lazyCurl();
  Resultado resultado;
  std::unique_ptr<CURL, CurlDeleter> c(curl.easy_init());
  if (!c) {
    resultado.error = QStringLiteral("libcurl no pudo iniciar la transferencia");
    return resultado;
  }
  std::unique_ptr<curl_mime, MimeDeleter> formulario(curl.mime_init(c.get()));
  for (const auto& [nombre, valor] : p.campos) {
    curl_mimepart* parte = curl.mime_addpart(formulario.get());
    curl.mime_name(parte, nombre.constData());
    curl.mime_data(parte, valor.constData(), size_t(valor.size()));
  }
  std::unique_ptr<curl_slist, ListDeleter> cabeceras;
  // No "Expect: 100-continue" round trip before each statement.
  curl_slist* lista = curl.slist_append(nullptr, "Expect:");
  const QByteArray autorizacion = QByteArray("Authorization: Bearer ") + p.token;
  if (!p.token.isEmpty()) lista = curl.slist_append(lista, autorizacion.constData());
  cabeceras.reset(lista);

  // Byte arrays such as url, ca and proxy are locals of enviar, so the pointers handed to libcurl
  // stay valid through easy_perform.
  const QByteArray url = p.url.toUtf8();
  // Zeroed so that a first byte still 0 after the transfer means libcurl wrote no message, and
  // easy_strerror's text is used instead.
  char error[CURL_ERROR_SIZE] = {0};
  Recepcion recepcion{&alRecibir, nullptr, 0};
  auto set = [&](CURLoption opcion, auto valor) { curl.easy_setopt(c.get(), opcion, valor); };
  set(CURLOPT_URL, url.constData());
  set(CURLOPT_PROTOCOLS_STR, "http,https");
  set(CURLOPT_FOLLOWLOCATION, 0L);
  set(CURLOPT_MIMEPOST, formulario.get());
  set(CURLOPT_HTTPHEADER, cabeceras.get());
  set(CURLOPT_ACCEPT_ENCODING, "gzip");
  set(CURLOPT_WRITEFUNCTION, recibir);
  set(CURLOPT_WRITEDATA, &recepcion);
  set(CURLOPT_ERRORBUFFER, error);
  set(CURLOPT_NOSIGNAL, 1L);
  set(CURLOPT_SSL_VERIFYPEER, 1L);
  set(CURLOPT_SSL_VERIFYHOST, 2L);
  const QByteArray ca = p.certificadoCA.toLocal8Bit();
  if (!ca.isEmpty()) set(CURLOPT_CAINFO, ca.constData());
  set(CURLOPT_CONNECTTIMEOUT, p.segundosConexion);
  // The transfer is dropped once it runs below one byte per second for segundosSinDatos seconds.
  if (p.segundosSinDatos > 0) {
    set(CURLOPT_LOW_SPEED_LIMIT, 1L);
    set(CURLOPT_LOW_SPEED_TIME, p.segundosSinDatos);
  }
  // Turning NOPROGRESS off is what makes libcurl call progreso at all.
  if (p.cancelar) {
    set(CURLOPT_XFERINFOFUNCTION, progreso);
    set(CURLOPT_XFERINFODATA, const_cast<std::atomic<bool>*>(p.cancelar));
    set(CURLOPT_NOPROGRESS, 0L);
  }
  // Built as "server:port" before the check, so it stays alive through easy_perform even though it
  // is used only when a proxy is in use.
  const QByteArray proxy = p.proxy.servidor.toUtf8() + ':' + QByteArray::number(p.proxy.puerto);
  const QByteArray proxyUsuario = p.proxy.usuario.toUtf8(), proxyClave = p.proxy.clave.toUtf8();
  if (p.proxy.enUso && !p.proxy.servidor.isEmpty()) {
    set(CURLOPT_PROXY, proxy.constData());
    if (!proxyUsuario.isEmpty()) {
      set(CURLOPT_PROXYAUTH, long(CURLAUTH_ANY));
      set(CURLOPT_PROXYUSERNAME, proxyUsuario.constData());
      set(CURLOPT_PROXYPASSWORD, proxyClave.constData());
    }
  } else {
    set(CURLOPT_PROXY, "");  // not the environment's either: the login dialog decides
  }

  const CURLcode codigo = curl.easy_perform(c.get());
  curl_off_t subidos = 0, bajados = 0;
  long cabecerasEnviadas = 0;
  curl.easy_getinfo(c.get(), CURLINFO_SIZE_UPLOAD_T, &subidos);
  curl.easy_getinfo(c.get(), CURLINFO_SIZE_DOWNLOAD_T, &bajados);
  curl.easy_getinfo(c.get(), CURLINFO_REQUEST_SIZE, &cabecerasEnviadas);
  curl.easy_getinfo(c.get(), CURLINFO_RESPONSE_CODE, &resultado.estadoHttp);
  // Bytes sent are the request's header size added to the uploaded body.
  resultado.enviados = qint64(subidos) + cabecerasEnviadas;
  resultado.recibidos = qint64(bajados);
  resultado.descomprimidos = recepcion.bytes;
  // Rethrown before the curl code is checked, since that code would only say that the write
  // callback refused data.
  if (recepcion.fallo) std::rethrow_exception(recepcion.fallo);
  if (codigo != CURLE_OK) {
    if (codigo == CURLE_ABORTED_BY_CALLBACK)
      resultado.error = QStringLiteral("La sentencia fue cancelada");
    else
      resultado.error = QString::fromUtf8(error[0] ? error : curl.easy_strerror(codigo));
    return resultado;
  }
  // ok means only that the transfer completed. libcurl returns success for HTTP error statuses
  // too, so callers check estadoHttp.
  resultado.ok = true;
  return resultado;
}

}  // namespace vd::data
