// Feeds arbitrary texts to the modchart host's convert (see LuaBridgeCheck.h).
#include "fuzz/FuzzMain.h"
#include "fuzz/LuaBridgeCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return gxfuzz::runCheck(gxfuzz::checkLuaConvert, data, size);
}
