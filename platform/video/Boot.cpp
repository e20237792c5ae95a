/*
 * Calls both staticClass functions for their effect alone and discards the results.
 */
#include "platform/video/Boot.h"

#include "platform/video/WebmIoFile.h"
#include "platform/video/WebmPlayer.h"

namespace platform {

void bootVideo() {
  (void)WebmIoFile::staticClass();
  (void)WebmPlayer::staticClass();
}

}  // namespace platform
