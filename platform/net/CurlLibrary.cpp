/*
 * Looks up the libcurl functions by name in a shared library opened at run time and hands out one
 * table of them for the whole process. The accessor's first call runs the loader inside a static
 * initialiser, so opening, look-ups and global set-up happen once. Later calls, from whichever
 * thread, get the same table or the same stored failure.
 */
#include "platform/net/CurlLibrary.h"

#include <mutex>

#include "platform/loader/LazyLibrary.h"

namespace platform {

namespace {

template <class F>
bool bindSymbol(const LazyLibrary& library, const char* name, F& function, std::string& missing) {
  function = reinterpret_cast<F>(library.symbol(name));
  if (!function) missing = std::string("libcurl has no ") + name;
  return function != nullptr;
}

struct Loaded {
  CurlLibrary functions{};
  bool ok = false;
  std::string error;
};

Loaded load() {
  // The OpenSSL and the GnuTLS builds of libcurl 4 share one interface.
  static LazyLibrary library{"libcurl.so.4", "libcurl-gnutls.so.4"};
  Loaded l;
  if (!library.open()) {
    l.error = library.error();
    return l;
  }
  CurlLibrary& f = l.functions;
  std::string& e = l.error;
  // The chain stops at the first name that is absent, so the error names that one and the pointers
  // after it stay null.
  l.ok = bindSymbol(library, "curl_global_init", f.global_init, e) && bindSymbol(library, "curl_easy_init", f.easy_init, e) &&
         bindSymbol(library, "curl_easy_setopt", f.easy_setopt, e) && bindSymbol(library, "curl_easy_getinfo", f.easy_getinfo, e) &&
         bindSymbol(library, "curl_easy_strerror", f.easy_strerror, e) &&
         bindSymbol(library, "curl_easy_cleanup", f.easy_cleanup, e) && bindSymbol(library, "curl_multi_init", f.multi_init, e) &&
         bindSymbol(library, "curl_multi_add_handle", f.multi_add_handle, e) &&
         bindSymbol(library, "curl_multi_perform", f.multi_perform, e) && bindSymbol(library, "curl_multi_poll", f.multi_poll, e) &&
         bindSymbol(library, "curl_multi_info_read", f.multi_info_read, e) &&
         bindSymbol(library, "curl_multi_remove_handle", f.multi_remove_handle, e) &&
         bindSymbol(library, "curl_multi_cleanup", f.multi_cleanup, e);
  if (l.ok) f.global_init(CURL_GLOBAL_DEFAULT);
  return l;
}

}  // namespace

const CurlLibrary* curlLibrary(std::string* error) {
  // A failure is kept like a success: the library is not tried again until the program restarts.
  static const Loaded loaded = load();
  if (!loaded.ok && error) *error = loaded.error;
  return loaded.ok ? &loaded.functions : nullptr;
}

}  // namespace platform
