/*
 * Steps through a list of entries as time passes and shows the current one through the owning
 * controller. curFrame is a position in the list, and the entry found there becomes curIndex. The
 * controls set the flags and update turns elapsed time into steps; both change position through
 * moveTo, which handles random picks, the end of a run without looping, and the finish callback.
 * delay is the time per step, and at 0 update does nothing.
 */
#include "engine/render/GxAnimation.h"

#include <algorithm>
#include <typeinfo>

#include "engine/core/GxG.h"
#include "engine/math/GxRandom.h"
#include "engine/render/GxAnimationController.h"
#include "runtime/TypeConv.h"

namespace gx {

void GxAnimation::construct(GxAnimationController* p, std::optional<std::string> n, rt::Ref<rt::Array> list,
                            double rate, bool loop, bool fx, bool fy) {
  GxBaseAnimation::construct(p, std::move(n));
  set_frameRate(rate);
  looped = loop;
  flipX = fx;
  flipY = fy;
  frames = std::move(list);
}

int32_t GxAnimation::frameAt(int32_t i) const { return entryAt(i, get_numFrames()); }

[[gnu::always_inline]] inline int32_t GxAnimation::entryAt(int32_t i, int32_t count) const {
  // A position outside the list answers 0 instead of reading past its end.
  if (i < 0 || i >= count) return 0;
  // A live view keeps no items of its own: it answers through get.
  if (frames->live()) return rt::valueToInt(frames->get(i));
  return rt::valueToInt(frames->items[size_t(i)]);
}

void GxAnimation::fireFinished() {
  // Without a controller there is nobody to tell.
  if (parent) parent->fireFinishCallback(name);
}

void GxAnimation::play(bool force, bool reverse, int32_t frame) {
  const int32_t count = get_numFrames();
  // An empty list has no entry to start on (a random pick would be 0..-1).
  if (count == 0) return;
  paused = false;
  // A run already going in this direction only loses its pause: it continues from where it is, and
  // the frame argument is ignored.
  if (!force && !finished && reverse == reversed) {
    finished = false;
    return;
  }
  reversed = reverse;
  _frameTimer = 0;
  finished = delay == 0;
  const int32_t last = count - 1;
  if (frame < 0) {
    set_curFrame(GxG::random->int_(0, last));
  } else {
    // frame counts from the start of the run. Reversed over 5 entries, frame 1 starts at 4 - 1 =
    // 3, and a frame past the end is held to the last step.
    const int32_t f = std::min(frame, last);
    set_curFrame(reversed ? last - f : f);
  }
  if (finished) fireFinished();
}

void GxAnimation::restart() { play(true, reversed, 0); }

void GxAnimation::stop() {
  finished = true;
  paused = true;
}

void GxAnimation::finish() {
  if (get_numFrames() == 0) return;
  // stop comes first: it sets finished, which makes moveTo fire the finish callback once the final
  // entry is shown.
  stop();
  set_curFrame(reversed ? 0 : get_numFrames() - 1);
}

void GxAnimation::reset() {
  if (get_numFrames() == 0) return;
  stop();
  set_curFrame(reversed ? get_numFrames() - 1 : 0);
}

void GxAnimation::reverse() {
  reversed = !reversed;
  // play gets past its early return here because finished is set. A run still going just takes its
  // next step the other way.
  if (finished) play(false, reversed);
}

// set_curFrame's body; in place in the update's loop, which runs for every
// playing sprite on every frame.
[[gnu::always_inline]] inline void GxAnimation::moveTo(int32_t frame, int32_t count) {
  if (count == 0) return;
  const int32_t last = count - 1;
  // In 64 bits: last - frame overflows for the most negative frame.
  const int64_t t = reversed ? int64_t(last) - frame : int64_t(frame);
  // A frame before the start of the run picks a random entry. Reversed over 5 entries, 5 gives t =
  // 4 - 5 = -1 and is random, whereas -1 gives t = 5 and counts as the end of the run below.
  if (t < 0) {
    curFrame = GxG::random->int_(0, last);
  } else if (!looped && (reversed ? frame < 0 : frame > last)) {
    finished = true;
    curFrame = reversed ? 0 : last;
  } else {
    curFrame = frame;
  }
  const int32_t entry = entryAt(curFrame, count);
  if (typeid(*this) == typeid(GxAnimation)) {
    // An animation of this very class shows the entry directly: the base's
    // set_curIndex in place (a subclass's goes through its table).
    curIndex = entry;
    // An animation that is not the controller's current one keeps its own index up to date but
    // must not change what is displayed.
    if (parent && parent->_curAnim.get() == this) parent->set_frameIndex(entry);
  } else {
    set_curIndex(entry);
  }
  // Fired last, so a callback that starts a new run does not have its position overwritten.
  if (finished) fireFinished();
}

void GxAnimation::update(double elapsed) {
  if (delay == 0 || finished || paused) return;
  _frameTimer += elapsed;
  // One long update can hold several steps: with a delay of 0.1 and 0.25 gathered, two steps run
  // and about 0.05 is kept for the next update.
  while (_frameTimer > delay && !finished) {
    _frameTimer -= delay;
    const int32_t count = get_numFrames();
    const int32_t last = count - 1;
    int32_t next;
    // Only looping wraps here. Otherwise the step runs one past the end, to -1 or count, which
    // moveTo takes as the finish.
    if (reversed) next = looped && curFrame == 0 ? last : curFrame - 1;
    else next = looped && curFrame == last ? 0 : curFrame + 1;
    moveTo(next, count);
  }
}

int32_t GxAnimation::set_curFrame(int32_t frame) {
  moveTo(frame, get_numFrames());
  // The frame asked for, which differs from curFrame after a random pick or a stop at the end.
  return frame;
}

double GxAnimation::set_frameRate(double value) {
  // A rate of 0 or less leaves the delay at 0, while a rate of 8 gives 0.125.
  delay = 0;
  frameRate = value;
  if (value > 0) delay = 1 / value;
  return value;
}

rt::Ref<GxBaseAnimation> GxAnimation::clone(GxAnimationController* p) {
  // The copy shares the frames array, so a change to its entries shows in both. The playing
  // position and flags are not passed on.
  return rt::New<GxAnimation>(p, name, frames, frameRate, looped, flipX, flipY);
}

void GxAnimation::destroy() {
  frames = nullptr;
  name = std::nullopt;
  GxBaseAnimation::destroy();
}

GX_DEFINE_CLASS(GxAnimation, "gx.animation.GxAnimation") {
  c.field("frameRate", &GxAnimation::frameRate, &GxAnimation::set_frameRate)
      .field("curFrame", &GxAnimation::curFrame, &GxAnimation::set_curFrame)
      .property("numFrames", &GxAnimation::get_numFrames)
      .field("delay", &GxAnimation::delay)
      .field("finished", &GxAnimation::finished)
      .field("paused", &GxAnimation::paused)
      .field("looped", &GxAnimation::looped)
      .field("reversed", &GxAnimation::reversed)
      .field("flipX", &GxAnimation::flipX)
      .field("flipY", &GxAnimation::flipY)
      .field("frames", &GxAnimation::frames)
      .field("_frameTimer", &GxAnimation::_frameTimer)
      .method("play", &GxAnimation::play, {false, false, 0})
      .method("stop", &GxAnimation::stop)
      .method("pause", &GxAnimation::pause)
      .method("resume", &GxAnimation::resume)
      .method("reset", &GxAnimation::reset)
      .method("restart", &GxAnimation::restart)
      .method("reverse", &GxAnimation::reverse)
      .method("finish", &GxAnimation::finish)
      .method("update", &GxAnimation::update)
      .method("destroy", &GxAnimation::destroy)
      .method("clone", &GxAnimation::clone)
      .method("set_curFrame", &GxAnimation::set_curFrame)
      .method("set_frameRate", &GxAnimation::set_frameRate)
      .method("get_numFrames", &GxAnimation::get_numFrames)
      .constructor<GxAnimationController*, std::optional<std::string>, rt::Ref<rt::Array>, double, bool, bool, bool>(
          {rt::Value(), rt::Value(), rt::Value(), 0, true, false, false});
}

}  // namespace gx
