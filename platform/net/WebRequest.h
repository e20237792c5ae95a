#pragma once
// One HTTP(S) GET on a worker thread of its own. The owner polls finished()
// (any thread) and reads result() once it is true. Destroying the request
// cancels it and waits only for the worker to notice (a short poll), never
// for the time-out.
#include <atomic>
#include <cstddef>
#include <string>
#include <thread>

namespace platform {

struct WebRequestOptions {
  // Connection and total time-out.
  double timeoutSeconds = 10;
  // Certificates to trust instead of the system's (empty: the system's).
  std::string caFile;
  size_t maxBytes = 64 * 1024;
  long maxRedirects = 3;
};

struct WebResult {
  bool ok = false;
  long status = 0;
  std::string body;
  // The failure's text (libcurl's own words).
  std::string error;
};

class WebRequest {
 public:
  // How often the worker looks at the cancel flag while waiting.
  static constexpr int POLL_MS = 50;

  WebRequest(std::string url, WebRequestOptions options = {});
  ~WebRequest();
  WebRequest(const WebRequest&) = delete;
  WebRequest& operator=(const WebRequest&) = delete;

  bool finished() const { return finished_.load(std::memory_order_acquire); }
  // Only once finished() is true.
  const WebResult& result() const { return result_; }
  void cancel() { cancel_.store(true, std::memory_order_relaxed); }

 private:
  void run();
  static size_t take(char* data, size_t size, size_t count, void* self);
  static int progress(void* self, long long, long long, long long, long long);

  const std::string url_;
  const WebRequestOptions options_;
  WebResult result_;
  bool tooLarge_ = false;
  std::atomic<bool> cancel_{false};
  std::atomic<bool> finished_{false};
  std::thread worker_;
};

}  // namespace platform
