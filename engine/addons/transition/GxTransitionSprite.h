#pragma once
// One tile of the tile transition: a sprite over a strip of frames that
// shows "empty", "full", or the shape growing ("in") or shrinking ("out"),
// and that takes its next phase only after its own start delay, so that the
// tiles of a grid follow each other across the screen.
#include <optional>

#include "engine/render/GxSprite.h"

namespace gx {

class GxTransitionSprite : public GxSprite {
  GX_CLASS(GxTransitionSprite, GxSprite)
 public:
  // A transition phase, or NONE (-1): no pending phase.
  static constexpr int32_t NONE = -1;

  int32_t status = 0;

  // Without a graphic the diamond strip is used with 32 x 32 frames; an
  // absent size or frame rate takes 32, 32 and 40.
  void construct(double x = 0, double y = 0, double delay = 0, const rt::Value& graphic = rt::Value(),
                 std::optional<int32_t> graphicWidth = std::nullopt,
                 std::optional<int32_t> graphicHeight = std::nullopt,
                 std::optional<int32_t> frameRate = std::nullopt);

  // Counts towards the delay again; the phase is taken when it is over.
  void start(int32_t phase);
  // Shows the phase's animation at once.
  void setStatus(int32_t phase);
  void startStatus(int32_t phase) { setStatus(phase); }
  void update(double elapsed) override;

 private:
  void onTime();
  void onFinishAnim(std::optional<std::string> name);
  void addAnimations(int32_t frameRate);

  double _delay = 0;
  double _count = 0;
  bool _starting = true;
  bool _finished = false;
  int32_t _newStatus = NONE;
};

}  // namespace gx
