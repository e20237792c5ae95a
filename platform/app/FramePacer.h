#pragma once
// Frame deadlines. Each deadline is the previous one plus one period, so the
// rate does not drift with the time each frame takes. A frame that ends more
// than a period after its deadline re-anchors the chain at the present instead
// of running a burst of catch-up frames.
namespace platform {

class FramePacer {
 public:
  // Called at the end of a frame that started at frameStartMs. Returns the
  // time to sleep until, or a negative number when the next frame is due now.
  double next(double frameStartMs, double nowMs, double frameRate);
  void reset() { anchored_ = false; }

 private:
  bool anchored_ = false;
  double deadline_ = 0;
};

}  // namespace platform
