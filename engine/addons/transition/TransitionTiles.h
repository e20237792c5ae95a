#pragma once
// The "tiles" effect: a grid of animated tiles over the settings' region,
// each starting a little later than its neighbour along the settings'
// direction, so that the covering (or uncovering) sweeps across the screen.
// It is over when every tile has reached the run's end phase.
#include "engine/addons/transition/GxTransitionSprite.h"
#include "engine/addons/transition/TransitionEffect.h"

namespace gx {

class TransitionTiles : public TransitionEffect {
  GX_CLASS(TransitionTiles, TransitionEffect)
 public:
  // A grid above this many tiles is refused (scripts can build settings).
  static constexpr double MAX_TILES = 65536;

  // Settings without tile data get the default record {width 32, height 32,
  // asset null} written into them.
  void construct(rt::Ref<TransitionData> data);

  void start(int32_t status) override;
  void setStatus(int32_t status) override;
  void update(double elapsed) override;
  void destroy() override;

 private:
  void buildGrid(const TransitionData& data, const rt::Record& tiles);
  bool allSettled() const;
  template <class F>
  void forEachTile(F&& f) const;

  rt::Ref<GxTypedSpriteGroup> _grpSprites;
};

}  // namespace gx
