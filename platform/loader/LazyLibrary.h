#pragma once
// A shared library opened the first time it is needed instead of by the
// program loader before main. The video decoder and the web client pull in
// well over a hundred libraries between them (codecs, TLS, name services);
// opened this way they cost nothing until a video plays or a request goes
// out, and a machine without them still starts (the interface that needs
// them says why it does nothing).
//
// Opened once for the run and never closed: what the library hands out
// (codecs, threads, handlers it installs) may outlive any one user.
#include <initializer_list>
#include <mutex>
#include <string>
#include <vector>

namespace platform {

class LazyLibrary {
 public:
  // The file names to try, in order (the build's own version first).
  LazyLibrary(std::initializer_list<const char*> names);
  LazyLibrary(const LazyLibrary&) = delete;
  LazyLibrary& operator=(const LazyLibrary&) = delete;

  // Opens the library on the first call (any thread; later calls wait for
  // the first). False when no name opens: error() gives the loader's reason.
  bool open();
  // A symbol of the library or of the libraries it needs; null when absent
  // or not open.
  void* symbol(const char* name) const;
  const std::string& error() const { return error_; }

 private:
  std::vector<std::string> names_;
  std::once_flag once_;
  void* handle_ = nullptr;
  std::string error_;
};

}  // namespace platform
