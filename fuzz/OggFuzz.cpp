// Feeds arbitrary bytes to the Ogg Vorbis decoder (see OggCheck.h).
#include "fuzz/OggCheck.h"
#include "fuzz/FuzzMain.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return gxfuzz::runCheck(gxfuzz::checkOgg, data, size);
}
