#pragma once
// The thread that opened a GL context or an audio device. GL and OpenAL
// objects belong to that thread (the main thread); debug and sanitizer builds
// stop the program, naming the call, when another thread (a loader, the
// caching screen's worker) reaches one. Release builds check nothing.
#include <thread>

namespace platform {

class OwnerThread {
 public:
  OwnerThread() : owner_(std::this_thread::get_id()) {}

  // Writes "<call> called off the thread that owns it" to stderr and aborts
  // when the calling thread is not the owner (only without NDEBUG).
  void check(const char* call) const {
#ifndef NDEBUG
    if (std::this_thread::get_id() != owner_) failOffThread(call);
#else
    (void)call;
#endif
  }

 private:
  [[noreturn]] static void failOffThread(const char* call);

  std::thread::id owner_;
};

}  // namespace platform
