// Feeds arbitrary bytes to the save file's reader (see UnserializerCheck.h).
#include "fuzz/UnserializerCheck.h"
#include "fuzz/FuzzMain.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return gxfuzz::runCheck(gxfuzz::checkUnserializer, data, size);
}
