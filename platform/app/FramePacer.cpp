#include "platform/app/FramePacer.h"

namespace platform {

double FramePacer::next(double frameStartMs, double nowMs, double frameRate) {
  double period = 1000.0 / frameRate;
  if (!anchored_) {
    deadline_ = frameStartMs;
    anchored_ = true;
  }
  deadline_ += period;
  if (nowMs >= deadline_ + period) {
    deadline_ = nowMs;  // a whole period late: start again from now
    return -1;
  }
  return deadline_ > nowMs ? deadline_ : -1;
}

}  // namespace platform
