#pragma once
// The frame counter: a text field that shows "FPS: " and the frames drawn in
// the last whole second, averaged with the second before (a single slow or
// fast second does not make the number jump). It counts its own frame events,
// timed by the application's timer.
#include <optional>

#include "platform/text/TextField.h"

namespace platform {

class FPS : public TextField {
  GX_CLASS(FPS, TextField)
 public:
  void construct(double x = 10, double y = 10, int32_t color = 0x000000);

  int32_t currentFPS = 0;

  // One drawn frame at the given timer reading (milliseconds); the frame
  // event calls it with the application's timer.
  void countFrame(int32_t nowMs);

 private:
  int32_t windowStartMs_ = 0;
  int32_t framesInWindow_ = 0;
  std::optional<int32_t> previousCount_;
  bool started_ = false;
};

}  // namespace platform
