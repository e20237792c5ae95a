#include "platform/app/FreePages.h"

#include <malloc.h>

namespace platform {

void returnFreePages() {
#if defined(__GLIBC__)
  // Every arena, not only the top of the main heap (pad 0).
  ::malloc_trim(0);
#endif
}

}  // namespace platform
