// Feeds arbitrary bytes to the save slot as its file (see SaveSlotCheck.h).
#include "fuzz/SaveSlotCheck.h"
#include "fuzz/FuzzMain.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return gxfuzz::runCheck(gxfuzz::checkSaveSlot, data, size);
}
