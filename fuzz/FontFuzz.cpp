// Feeds arbitrary bytes to font registration and its glyphs (see FontCheck.h).
#include "fuzz/FontCheck.h"
#include "fuzz/FuzzMain.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return gxfuzz::runCheck(gxfuzz::checkFont, data, size);
}
