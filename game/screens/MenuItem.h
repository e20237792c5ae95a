#pragma once
// One week's title image in the story menu's list: it glides towards the row
// of targetY (480 + 120 per row, a share of the distance each update that
// shrinks with the saved frame-rate cap) and, once started, flashes cyan
// every half cycle of fakeFramerate updates (cyan and staying when the
// "flashing" setting is off). Counted in updates, not in time.
#include <cstdint>

#include "engine/render/GxSprite.h"
#include "engine/render/GxTypedSpriteGroup.h"

namespace game {

class MenuItem : public gx::GxTypedSpriteGroup {
  GX_CLASS(MenuItem, gx::GxTypedSpriteGroup)
 public:
  double targetY = 0;

  void construct(double x = 0, double y = 0, int32_t weekNum = 0);
  void startFlashing();
  void update(double elapsed) override;

 private:
  rt::Ref<gx::GxSprite> week;
  int32_t flashingInt = 0;
  bool isFlashing = false;
  int32_t fakeFramerate = 1;
};

}  // namespace game
