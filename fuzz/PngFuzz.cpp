// Feeds arbitrary bytes to the PNG reader (see PngCheck.h).
#include "fuzz/PngCheck.h"
#include "fuzz/FuzzMain.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return gxfuzz::runCheck(gxfuzz::checkPng, data, size);
}
