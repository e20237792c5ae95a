#include "platform/video/Boot.h"

#include "platform/video/WebmIoFile.h"
#include "platform/video/WebmPlayer.h"

extern "C" {
#include <libavutil/log.h>
}

namespace platform {

void bootVideo() {
  av_log_set_level(AV_LOG_QUIET);
  (void)WebmIoFile::staticClass();
  (void)WebmPlayer::staticClass();
}

}  // namespace platform
