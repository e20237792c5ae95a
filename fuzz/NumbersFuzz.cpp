// Feeds arbitrary bytes to the runtime's number and UTF-8 readers (see NumbersCheck.h).
#include "fuzz/FuzzMain.h"
#include "fuzz/NumbersCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return gxfuzz::runCheck(gxfuzz::checkNumbers, data, size);
}
