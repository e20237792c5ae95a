#pragma once
// The `animation` of every sprite: its animations by name, built from the
// sprite's frames collection (by positions, exact names, numbered names or a
// name prefix), one of them current and advanced every game frame, and two
// callbacks that report frame changes and finished animations.
//
// The interface fails silently: an unknown name, a prefix or index that
// matches no frame, or an append to a missing animation changes nothing.
// The controller owns the animations of its map and its pre-rotated
// animation; it does not own the sprite.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/GxAnimation.h"
#include "engine/render/GxPrerotatedAnimation.h"
#include "runtime/Function.h"
#include "runtime/Maps.h"

namespace gx {

class GxFrame;
class GxFramesCollection;
class GxSprite;

class GxAnimationController : public rt::Object, public IGxDestroyable {
  GX_CLASS(GxAnimationController, rt::Object)
 public:
  using Name = std::optional<std::string>;
  using Names = std::vector<std::string>;
  using Indices = std::vector<int32_t>;

  int32_t frameIndex = -1;
  rt::Ref<rt::Function> callback;        // (name, frameNumber, frameIndex)
  rt::Ref<rt::Function> finishCallback;  // (name)
  // The sprite reads the current animation's flips and keeps the map over
  // a change of frames.
  rt::Ref<GxAnimation> _curAnim;
  rt::Ref<rt::StringMap> _animations;  // name -> GxAnimation

  void construct(GxSprite* sprite);

  // Adding: each stores a new animation under the name (replacing the entry,
  // not destroying the old animation) only when it found a frame.
  // Positions at or above the sprite's frame count are dropped; when none is,
  // the animation keeps the caller's list object itself.
  void add(std::string name, rt::Ref<rt::Array> frames, double frameRate = 30, bool looped = true,
           bool flipX = false, bool flipY = false);
  void addByNames(std::string name, const Names& frameNames, int32_t frameRate = 30, bool looped = true,
                  bool flipX = false, bool flipY = false);
  // For each index, the first frame named prefix + a number equal to it + postfix.
  void addByIndices(std::string name, std::string_view prefix, const Indices& indices, std::string_view postfix,
                    int32_t frameRate = 30, bool looped = true, bool flipX = false, bool flipY = false);
  void addByStringIndices(std::string name, std::string_view prefix, const Names& indices, std::string_view postfix,
                          int32_t frameRate = 30, bool looped = true, bool flipX = false, bool flipY = false);
  // Every frame whose name starts with prefix, in the order of the number in its name.
  void addByPrefix(std::string name, std::string_view prefix, int32_t frameRate = 30, bool looped = true,
                   bool flipX = false, bool flipY = false);

  // Appending to the named animation's own list, in place.
  void append(std::string_view name, const Indices& frames);
  void appendByNames(std::string_view name, const Names& frameNames);
  void appendByIndices(std::string_view name, std::string_view prefix, const Indices& indices,
                       std::string_view postfix);
  void appendByStringIndices(std::string_view name, std::string_view prefix, const Names& indices,
                             std::string_view postfix);
  void appendByPrefix(std::string_view name, std::string_view prefix);

  // Null stops and clears the current animation (the frame stays); an
  // unknown name changes nothing.
  void play(Name animName, bool force = false, bool reversed = false, int32_t frame = 0);
  void stop();
  void pause();
  void resume();
  void finish();
  void reset();
  void reverse();
  void randomFrame();
  void update(double elapsed);
  // What the sprite's new angle changes: a pre-rotated sheet's frame, or
  // (as update(0) would) an entry a raised frame rate left overdue.
  void angleChanged() {
    if (_curAnim ? _curAnim->overdue() : bool(_prerotated)) update(0);
  }

  // Wraps the value into the sprite's frame count keeping its sign (a
  // negative position shows the first frame), shows it and reports it.
  int32_t set_frameIndex(int32_t value);
  Name set_frameName(Name value);
  rt::Ref<GxAnimation> set_curAnim(rt::Ref<GxAnimation> anim);
  bool set_paused(bool value);
  bool set_finished(bool value);
  Name set_name(Name value);
  rt::Ref<GxAnimation> get_curAnim() const { return _curAnim; }
  Name get_frameName() const;
  Name get_name() const;
  bool get_paused() const { return _curAnim ? _curAnim->paused : false; }
  bool get_finished() const { return _curAnim ? _curAnim->finished : true; }
  int32_t get_frames() const;

  rt::Ref<GxAnimation> getByName(std::string_view name) const;

  // The current animation reports its end through this.
  void fireFinishCallback(const Name& name);

  rt::Ref<GxAnimationController> copyFrom(const rt::Ref<GxAnimationController>& other);
  void createPrerotated(GxAnimationController* controller = nullptr);
  void destroyAnimations();
  // Removing the current animation also stops it and clears the current one.
  void remove(std::string_view name);
  void destroy() override;

 private:
  GxSprite* _sprite = nullptr;  // not owned: the sprite owns this controller
  rt::Ref<GxPrerotatedAnimation> _prerotated;

  int32_t getFrameIndex(const rt::Ref<GxFrame>& frame) const;
  void findByPrefix(std::vector<rt::Ref<GxFrame>>& animFrames, std::string_view prefix) const;
  int32_t findSpriteFrame(std::string_view prefix, int32_t index, std::string_view postfix) const;
  void byNamesHelper(const rt::Ref<rt::Array>& addTo, const Names& frameNames) const;
  void byIndicesHelper(const rt::Ref<rt::Array>& addTo, std::string_view prefix, const Indices& indices,
                       std::string_view postfix) const;
  void byStringIndicesHelper(const rt::Ref<rt::Array>& addTo, std::string_view prefix, const Names& indices,
                             std::string_view postfix) const;
  void byPrefixHelper(const rt::Ref<rt::Array>& addTo, std::vector<rt::Ref<GxFrame>>& animFrames, std::string_view prefix) const;
  void fireCallback();
  void clearAnimations();
  // Destroys the animations and drops the table (none is left).
  void releaseAnimations();
  void clearPrerotated();
  // The sprite's collection when it has one.
  GxFramesCollection* collection() const;
  int32_t spriteFrameCount() const;
  void store(std::string name, const rt::Ref<rt::Array>& list, double frameRate, bool looped, bool flipX, bool flipY);
  void stopCurrent();
};

}  // namespace gx
