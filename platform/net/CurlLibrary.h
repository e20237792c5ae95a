#pragma once
// The part of libcurl a web request uses, opened on the first request
// (platform/loader): the program starts without loading libcurl and what it
// needs (TLS, name services, compression).
#include <string>

#include <curl/curl.h>

namespace platform {

struct CurlLibrary {
  decltype(&::curl_global_init) global_init;
  decltype(&::curl_easy_init) easy_init;
  decltype(&::curl_easy_setopt) easy_setopt;
  decltype(&::curl_easy_getinfo) easy_getinfo;
  decltype(&::curl_easy_strerror) easy_strerror;
  decltype(&::curl_easy_cleanup) easy_cleanup;
  decltype(&::curl_multi_init) multi_init;
  decltype(&::curl_multi_add_handle) multi_add_handle;
  decltype(&::curl_multi_perform) multi_perform;
  decltype(&::curl_multi_poll) multi_poll;
  decltype(&::curl_multi_info_read) multi_info_read;
  decltype(&::curl_multi_remove_handle) multi_remove_handle;
  decltype(&::curl_multi_cleanup) multi_cleanup;
};

// The functions, with libcurl's global set-up done, on the first call (any
// thread); null when the library or one of them is missing, the reason in
// *error.
const CurlLibrary* curlLibrary(std::string* error);

}  // namespace platform
