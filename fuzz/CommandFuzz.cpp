// Feeds arbitrary text to the console's command language (see CommandCheck.h).
#include "fuzz/CommandCheck.h"
#include "fuzz/FuzzMain.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return gxfuzz::runCheck(gxfuzz::checkCommand, data, size);
}
