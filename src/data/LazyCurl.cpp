/*
 * Fills a CurlFunctions table with libcurl's functions through LazyLibrary, once per process by
 * way of loadedOnce. A missing library or symbol throws out of load, so a partly filled table is
 * never handed out.
 */
#include "LazyCurl.h"

#include "data/LazyLibrary.h"

namespace vd::data {

namespace {

struct Loaded : CurlFunctions {
  static Loaded load() {
    // By LazyLibrary's naming, this opens libcurl.so.4.
    LazyLibrary library("curl", 4);
    Loaded f{};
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
  }
};

}  // namespace

// Once a load has succeeded, every later call returns the same table without opening the library
// again.
const CurlFunctions& lazyCurl() { return loadedOnce<Loaded>(); }

}  // namespace vd::data
