#pragma once

#include <curl/curl.h>

namespace vd::data {

// libcurl, loaded the first time the tunnel, mail or a document upload needs it: a process
// that never sends anything (most vdtool commands, a client on a direct connection) does not
// pay at start for loading libcurl and the TLS stack behind it.
struct CurlFunctions {
  CURL* (*easy_init)();
  void (*easy_cleanup)(CURL*);
  CURLcode (*easy_setopt)(CURL*, CURLoption, ...);
  CURLcode (*easy_perform)(CURL*);
  CURLcode (*easy_getinfo)(CURL*, CURLINFO, ...);
  const char* (*easy_strerror)(CURLcode);
  curl_mime* (*mime_init)(CURL*);
  void (*mime_free)(curl_mime*);
  curl_mimepart* (*mime_addpart)(curl_mime*);
  CURLcode (*mime_name)(curl_mimepart*, const char*);
  CURLcode (*mime_data)(curl_mimepart*, const char*, size_t);
  curl_slist* (*slist_append)(curl_slist*, const char*);
  void (*slist_free_all)(curl_slist*);
};

// Loads the library on first use; throws EDatabaseError naming what is missing (and tries
// again at the next use).
const CurlFunctions& lazyCurl();

}  // namespace vd::data
