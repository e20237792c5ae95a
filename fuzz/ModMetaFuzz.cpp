// Feeds arbitrary bytes to the mod metadata and version readers (see ModMetaCheck.h).
#include "fuzz/FuzzMain.h"
#include "fuzz/ModMetaCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return gxfuzz::runCheck(gxfuzz::checkModMeta, data, size);
}
