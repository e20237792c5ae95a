// Feeds arbitrary bytes as table-building programs to the Lua value bridge (see LuaBridgeCheck.h).
#include "fuzz/FuzzMain.h"
#include "fuzz/LuaBridgeCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return gxfuzz::runCheck(gxfuzz::checkLuaValues, data, size);
}
