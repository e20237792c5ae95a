// Feeds arbitrary bytes to the texture atlas readers (see AtlasCheck.h).
#include "fuzz/AtlasCheck.h"
#include "fuzz/FuzzMain.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return gxfuzz::runCheck(gxfuzz::checkAtlas, data, size);
}
