#include "LazyCurl.h"

#include "data/EClientError.h"
#include "data/LazyLibrary.h"

#include <stdexcept>

namespace vd::script {

namespace {

CurlFunctions load() {
  // The mail and upload code reports std::runtime_error; the loader's error becomes one.
  try {
    vd::data::LazyLibrary library("curl", 4);
    CurlFunctions f{};
    library.resolve(f.easy_init, "curl_easy_init");
    library.resolve(f.easy_cleanup, "curl_easy_cleanup");
    library.resolve(f.easy_setopt, "curl_easy_setopt");
    library.resolve(f.easy_perform, "curl_easy_perform");
    library.resolve(f.easy_getinfo, "curl_easy_getinfo");
    library.resolve(f.easy_strerror, "curl_easy_strerror");
    library.resolve(f.mime_init, "curl_mime_init");
    library.resolve(f.mime_free, "curl_mime_free");
    library.resolve(f.mime_addpart, "curl_mime_addpart");
    library.resolve(f.mime_name, "curl_mime_name");
    library.resolve(f.mime_data, "curl_mime_data");
    library.resolve(f.slist_append, "curl_slist_append");
    library.resolve(f.slist_free_all, "curl_slist_free_all");
    return f;
  } catch (const vd::data::EClientError& e) {
    throw std::runtime_error(e.what());
  }
}

}  // namespace

const CurlFunctions& lazyCurl() {
  // A failed load throws from the initialiser and is tried again on the next use.
  static const CurlFunctions functions = load();
  return functions;
}

}  // namespace vd::script
