/*
 * Performs one HTTP GET on a thread the constructor starts and leaves the outcome in a result the
 * owner reads later. The worker drives a libcurl multi handle in short polls; body bytes arrive
 * through a write callback, and the cancel flag is read both in the loop and in the progress
 * callback. The result has no lock: only the worker writes it, and its last step is the release
 * store that pairs with the acquire load in finished().
 */
#include "platform/net/WebRequest.h"

#include <cmath>
#include <utility>

#include "platform/net/CurlLibrary.h"

namespace platform {

namespace {

long milliseconds(double seconds) {
  // NaN, infinite, zero and negative times become 1 ms; 2.5 gives 2500.
  return std::isfinite(seconds) && seconds > 0 ? long(std::lround(seconds * 1000)) : 1;
}

}  // namespace

WebRequest::WebRequest(std::string url, WebRequestOptions options)
    : url_(std::move(url)), options_(std::move(options)) {
  worker_ = std::thread([this] { run(); });
}

WebRequest::~WebRequest() {
  cancel();
  // The worker uses this object through its pointer, so it has to end before the members go.
  if (worker_.joinable()) worker_.join();
}

size_t WebRequest::take(char* data, size_t size, size_t count, void* self) {
  auto* request = static_cast<WebRequest*>(self);
  const size_t n = size * count;
  // Checked before appending, so the body never passes maxBytes: with 65536 allowed and 65000
  // held, a chunk of 600 is refused. Returning 0 for it makes libcurl fail the transfer, and the
  // flag lets run() report the size as the reason.
  if (request->result_.body.size() + n > request->options_.maxBytes) {
    request->tooLarge_ = true;
    return 0;
  }
  request->result_.body.append(data, n);
  return n;
}

int WebRequest::progress(void* self, long long, long long, long long, long long) {
  return static_cast<WebRequest*>(self)->cancel_.load(std::memory_order_relaxed) ? 1 : 0;
}

void WebRequest::run() {
  std::string missing;
  const CurlLibrary* curl = curlLibrary(&missing);
  if (!curl) {
    result_.error = "web requests are unavailable (" + missing + ")";
    finished_.store(true, std::memory_order_release);
    return;
  }
  CURL* easy = curl->easy_init();
  CURLM* multi = curl->multi_init();
  char errors[CURL_ERROR_SIZE] = {0};
  // Stands as the outcome unless a finished transfer or a cancel replaces it.
  CURLcode code = CURLE_FAILED_INIT;
  if (easy && multi) {
    curl->easy_setopt(easy, CURLOPT_URL, url_.c_str());
    curl->easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    curl->easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl->easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl->easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl->easy_setopt(easy, CURLOPT_MAXREDIRS, options_.maxRedirects);
    curl->easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, milliseconds(options_.timeoutSeconds));
    curl->easy_setopt(easy, CURLOPT_TIMEOUT_MS, milliseconds(options_.timeoutSeconds));
    // This refuses a size announced up front; take() catches a body that grows past the limit
    // without one.
    curl->easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(options_.maxBytes));
    curl->easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl->easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!options_.caFile.empty()) curl->easy_setopt(easy, CURLOPT_CAINFO, options_.caFile.c_str());
    curl->easy_setopt(easy, CURLOPT_FAILONERROR, 1L);
    curl->easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl->easy_setopt(easy, CURLOPT_ERRORBUFFER, errors);
    curl->easy_setopt(easy, CURLOPT_WRITEFUNCTION, &WebRequest::take);
    curl->easy_setopt(easy, CURLOPT_WRITEDATA, this);
    curl->easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, &WebRequest::progress);
    curl->easy_setopt(easy, CURLOPT_XFERINFODATA, this);
    // libcurl calls the progress function only with this switched off.
    curl->easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
    curl->multi_add_handle(multi, easy);
    int running = 1;
    while (running && !cancel_.load(std::memory_order_relaxed)) {
      if (curl->multi_perform(multi, &running) != CURLM_OK) break;
      if (running) curl->multi_poll(multi, nullptr, 0, POLL_MS, nullptr);
    }
    int left = 0;
    while (CURLMsg* message = curl->multi_info_read(multi, &left))
      if (message->msg == CURLMSG_DONE) code = message->data.result;
    // A cancel counts even when the transfer has just completed, so a cancelled request does not
    // report success.
    if (running || cancel_.load(std::memory_order_relaxed)) code = CURLE_ABORTED_BY_CALLBACK;
    curl->easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &result_.status);
    curl->multi_remove_handle(multi, easy);
  }
  result_.ok = code == CURLE_OK;
  if (!result_.ok) {
    result_.body.clear();
    if (tooLarge_ || code == CURLE_FILESIZE_EXCEEDED)
      result_.error = curl->easy_strerror(CURLE_FILESIZE_EXCEEDED);
    else
      result_.error = errors[0] ? errors : curl->easy_strerror(code);
  }
  if (multi) curl->multi_cleanup(multi);
  if (easy) curl->easy_cleanup(easy);
  finished_.store(true, std::memory_order_release);
}

}  // namespace platform
