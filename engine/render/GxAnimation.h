#pragma once
// A named sequence of frame positions played at a frame rate, once or
// looping, forwards or in reverse, with flips the sprite applies while the
// animation is current.
//
// The frame list is the caller's array itself, shared by reference: clones
// and the controller's append operations act on one list. Timing is an
// accumulated sum compared with a delay computed once per frame-rate change
// (an entry advances only when the sum is strictly above the delay), so an
// update allocates nothing and counts no steps.
//
// A new animation is stopped (finished and paused) until it is played.
#include "engine/render/GxBaseAnimation.h"
#include "runtime/Record.h"

namespace gx {

class GxAnimation : public GxBaseAnimation {
  GX_CLASS(GxAnimation, GxBaseAnimation)
 public:

  // First: it fills the room the base leaves after its last field.
  int32_t curFrame = 0;
  double frameRate = 0;
  double delay = 0;
  bool finished = true;
  bool paused = true;
  bool looped = true;
  bool reversed = false;
  bool flipX = false;
  bool flipY = false;
  rt::Ref<rt::Array> frames;  // of int frame positions; shared, never copied

  void construct(GxAnimationController* parent, std::optional<std::string> name, rt::Ref<rt::Array> frames,
                 double frameRate = 0, bool looped = true, bool flipX = false, bool flipY = false);

  // A forced play, a play of a finished or stopped animation, or a change of
  // direction restarts it from `frame` (counted from the end in reverse, held
  // at the last entry, random when negative); otherwise it only resumes.
  void play(bool force = false, bool reversed = false, int32_t frame = 0);
  void restart();
  // Finished and paused; fires nothing.
  void stop();
  // Stops and shows the last entry of the direction of play (fires the
  // finish callback).
  void finish();
  // Stops and shows the first entry of the direction of play (fires the
  // finish callback).
  void reset();
  void pause() { paused = true; }
  // Clears paused only: a stopped animation stays finished.
  void resume() { paused = false; }
  // Flips the direction; a finished animation starts again in the new one.
  void reverse();
  void update(double elapsed) override;

  // Returns its argument. A position before the start of the direction of
  // play picks a random entry; past the end of a non-looping animation it
  // finishes; a looping one keeps any number and shows position 0 for it.
  int32_t set_curFrame(int32_t frame);
  double set_frameRate(double value);
  // A plain list's length is its items' (only a live view answers its own).
  int32_t get_numFrames() const {
    if (!frames) return 0;
    return frames->live() ? frames->length() : static_cast<int32_t>(frames->items.size());
  }
  // Whether update(0) would step: running, and past the delay.
  bool overdue() const { return delay != 0 && !finished && !paused && _frameTimer > delay; }
  // The entry of the list at position i (0 when it is not there).
  int32_t frameAt(int32_t i) const;

  // Same name, the same list object, rate, looping and flips; stopped.
  rt::Ref<GxBaseAnimation> clone(GxAnimationController* parent) override;
  void destroy() override;

 private:
  double _frameTimer = 0;  // time into the current entry

  // frameAt for a list of count entries (the list is there when count > 0).
  int32_t entryAt(int32_t i, int32_t count) const;
  // set_curFrame on a list of count entries.
  void moveTo(int32_t frame, int32_t count);

  void fireFinished();
};

}  // namespace gx
