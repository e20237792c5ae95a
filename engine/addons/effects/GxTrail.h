#pragma once
// A fading trail behind a moving sprite: a sprite group of copies of one
// target. Every `delay` updates the target's position (minus its offset),
// angle, scale, frame, flips and current animation are recorded into short
// histories, newest first; copy i then shows entry i, so copy 0 trails
// closest. Each copy has a fixed alpha that drops from copy to copy.
//
// The copies share the target's graphic and frames (or one given graphic):
// a recording moves, turns, scales and re-frames them but copies no pixels.
// Once a history is full its oldest point is reused for the newest record.
//
// A copy's current animation is one of the target's own animation objects
// (not a clone), so a shown copy's update advances it as well, and switching
// a copy's animation stops the one it leaves: callers rely on this sharing.
//
// Once the target has been destroyed nothing more is recorded; the copies
// stay where they were. A destroyed trail ignores further updates.
#include <optional>
#include <vector>

#include "engine/math/GxPoint.h"
#include "engine/render/GxAnimation.h"
#include "engine/render/GxTypedSpriteGroup.h"
#include "engine/util/GxArrayUtil.h"

namespace gx {

class GxTrail : public GxTypedSpriteGroup {
  GX_CLASS(GxTrail, GxTypedSpriteGroup)
 public:
  template <class T>
  using History = std::optional<std::vector<T>>;  // absent after destroy

  rt::Ref<GxSprite> target;
  int32_t delay = 0;
  // Stored only: the position is recorded and applied whatever they say.
  bool xEnabled = true;
  bool yEnabled = true;
  bool rotationsEnabled = true;
  bool scalesEnabled = true;
  // Effective only while no graphic of its own is given.
  bool framesEnabled = true;
  int32_t _counter = 0;
  int32_t _trailLength = 0;  // copies made so far; the longest a history gets
  rt::Value _graphic;        // shown by every copy instead of the target's; null: the target's
  double _transp = 1.0;      // alpha of the next copy made
  double _difference = 0;
  History<rt::Ref<GxPoint>> _recentPositions;
  History<double> _recentAngles;
  History<rt::Ref<GxPoint>> _recentScales;
  History<int32_t> _recentFrames;
  History<bool> _recentFlipX;
  History<bool> _recentFlipY;
  History<rt::Ref<GxAnimation>> _recentAnimations;  // entries may be null
  rt::Ref<GxPoint> _spriteOrigin;                   // the target's origin at construction

  // Absent (or null) arguments take the defaults shown.
  void construct(rt::Ref<GxSprite> target, const rt::Value& graphic = rt::Value(),
                 std::optional<int32_t> length = 10, std::optional<int32_t> delay = 3,
                 std::optional<double> alpha = 0.4, std::optional<double> diff = 0.05);

  // amount more copies, continuing the alpha sequence; nothing for amount <= 0.
  void increaseLength(int32_t amount);
  // Hides every copy and forgets every record; the counter keeps running.
  void resetTrail();
  // Every copy made so far loads the graphic; frames stop being recorded
  // while one is set (null turns them on again, and the copies keep theirs).
  void changeGraphic(const rt::Value& graphic);
  void changeValuesEnabled(bool angle = false, bool x = true, bool y = true, bool scale = true);
  // value goes to the front; the history keeps at most _trailLength entries.
  template <class T>
  void cacheValue(History<T>& history, T value) {
    if (!history) return;
    history->insert(history->begin(), std::move(value));
    GxArrayUtil::setLength(*history, _trailLength);
  }

  void update(double elapsed) override;
  void destroy() override;

 private:
  // The target can still be read: present and not destroyed.
  bool targetReadable() const;
  void record();
  // The newest of a point history: its oldest point when it is full, else a
  // point from the pool.
  void recordPoint(History<rt::Ref<GxPoint>>& history, double x, double y);
  void applyRecord(GxSprite& copy, size_t i);
};

}  // namespace gx
