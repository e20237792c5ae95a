#pragma once
// A sprite's named animations: builds them from the sprite's frames, plays
// one at a time, advances it every game frame and sets the sprite's frame.
//
// Laid down with what the sprite calls (construction, frameIndex and its
// setter, destroyAnimations, update, curAnim); the animations and the
// building and playing operations grow here with the animation module.
#include <optional>
#include <string>

#include "engine/util/IGxDestroyable.h"
#include "runtime/Function.h"
#include "runtime/Maps.h"

namespace gx {

class GxSprite;

class GxAnimationController : public rt::Object, public IGxDestroyable {
  GX_CLASS(GxAnimationController, rt::Object)

  int32_t frameIndex = -1;
  // (name, frameNumber, frameIndex) after every frameIndex change.
  rt::Ref<rt::Function> callback;
  // (name) when an animation finishes.
  rt::Ref<rt::Function> finishCallback;
  GxSprite* _sprite = nullptr;  // not owned: the sprite owns its controller
  // The current animation (typed by the animation module).
  rt::Ref<rt::Object> _curAnim;
  rt::Ref<rt::StringMap> _animations;
  rt::Ref<rt::Object> _prerotated;

  void construct(GxSprite* sprite);

  // Wraps the value by the sprite's frame count (the remainder keeps the
  // sign: -1 stays -1 and shows the first frame), shows that frame, stores
  // the value and fires the callback. Without frames nothing changes.
  int32_t set_frameIndex(int32_t value);
  rt::Ref<rt::Object> get_curAnim() const { return _curAnim; }
  // Advances the current animation.
  void update(double elapsed);
  // Plays the named animation (nothing for an unknown name).
  void play(std::optional<std::string> animName, bool force = false, bool reversed = false, int32_t frame = 0);
  // The other controller's animations and frame index, filtered by this
  // sprite's frame count.
  GxAnimationController* copyFrom(const rt::Ref<GxAnimationController>& controller);
  void fireCallback();
  void clearAnimations();
  void clearPrerotated();
  void destroyAnimations();
  void destroy() override;

  rt::Ref<GxSprite> get_sprite() const;
};

}  // namespace gx
