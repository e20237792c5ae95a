#pragma once
// A press and release that both come between two updates is a tap, not a
// lost press: the input reads just pressed during the next update's step and
// just released during the one after (its release waits for an update to
// have seen it down). A second down before that update keeps it down (one
// press); a down after it ends the tap and is a new press.
//
// One latch per input, kept by its owner (the key manager for each key, each
// mouse button for itself), which hands it the input's events and calls it
// around the input's update: `releaseSeen` first, then the input's
// `update`, then `markSeen`.
#include "engine/input/GxInput.h"

namespace gx {

class GxTapLatch {
 public:
  // A down or up event of the input (in place of its press or release).
  void event(GxInput& input, bool down);
  // Before the input's update: a tap an update has seen down comes up now;
  // true when it did.
  bool releaseSeen(GxInput& input);
  // After the input's update: a held release has now been seen down.
  void markSeen() { seen_ = releaseDue_; }
  // Drops a held release (a reset releases the input itself).
  void clear() { releaseDue_ = seen_ = false; }

  // Up again before an update saw it down: its release is held.
  bool releaseDue() const { return releaseDue_; }
  // An update has seen the held tap down.
  bool seen() const { return seen_; }

 private:
  // The input was set by other means (a reset, a playback) since the tap:
  // the held release no longer applies.
  void forgetIfUp(GxInput& input);

  bool releaseDue_ = false;
  bool seen_ = false;
};

}  // namespace gx
