// Feeds arbitrary bytes to the merge and append step of one text format (see MergeCheck.h).
#include "fuzz/FuzzMain.h"
#include "fuzz/MergeCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return gxfuzz::runCheck(gxfuzz::checkTextMerge, data, size);
}
