#include "LazyCurl.h"

#include <QLibrary>
#include <stdexcept>

namespace vd::script {

namespace {

CurlFunctions load() {
  static QLibrary library(QStringLiteral("curl"), 4);
  if (!library.isLoaded() && !library.load())
    throw std::runtime_error("No se pudo cargar libcurl: " + library.errorString().toStdString());
  CurlFunctions f{};
  const auto resolve = [](auto& slot, const char* name) {
    slot = reinterpret_cast<std::remove_reference_t<decltype(slot)>>(library.resolve(name));
    if (!slot) throw std::runtime_error(std::string("libcurl no tiene ") + name);
  };
  resolve(f.easy_init, "curl_easy_init");
  resolve(f.easy_cleanup, "curl_easy_cleanup");
  resolve(f.easy_setopt, "curl_easy_setopt");
  resolve(f.easy_perform, "curl_easy_perform");
  resolve(f.easy_getinfo, "curl_easy_getinfo");
  resolve(f.easy_strerror, "curl_easy_strerror");
  resolve(f.mime_init, "curl_mime_init");
  resolve(f.mime_free, "curl_mime_free");
  resolve(f.mime_addpart, "curl_mime_addpart");
  resolve(f.mime_name, "curl_mime_name");
  resolve(f.mime_data, "curl_mime_data");
  resolve(f.slist_append, "curl_slist_append");
  resolve(f.slist_free_all, "curl_slist_free_all");
  return f;
}

}  // namespace

const CurlFunctions& lazyCurl() {
  // A failed load throws from the initialiser and is tried again on the next use.
  static const CurlFunctions functions = load();
  return functions;
}

}  // namespace vd::script
