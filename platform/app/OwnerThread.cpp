/*
 * Names the offending call on stderr, then aborts, so check() does not return.
 */
#include "platform/app/OwnerThread.h"

#include <cstdio>
#include <cstdlib>

namespace platform {

void OwnerThread::failOffThread(const char* call) {
  std::fprintf(stderr, "%s called off the thread that owns it\n", call);
  std::fflush(stderr);
  std::abort();
}

}  // namespace platform
