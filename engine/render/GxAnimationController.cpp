/*
 * Resolves names, prefixes and numbers against the sprite's frames collection into lists of
 * positions, wraps each list in an animation stored by name, and drives whichever animation is
 * current. The addBy methods run a matching helper to fill a list and then store it, so the sprite
 * needs its frames before they are called. The append methods run the same helpers on a list
 * already in use. Frame changes made here go through set_frameIndex, which hands the sprite its
 * frame and then reports to the callback. A callback may tear down the sprite and this controller,
 * so code that goes on after one holds a reference to itself first. The closing block publishes
 * the members to the runtime by name.
 */
#include "engine/render/GxAnimationController.h"

#include <cstddef>
#include <typeinfo>
#include <vector>

#include "engine/core/GxG.h"
#include "engine/math/GxRandom.h"
#include "engine/graphics/frames/GxFrame.h"
#include "engine/graphics/frames/GxFramesCollection.h"
#include "engine/render/GxSprite.h"
#include "runtime/Utf8.h"

namespace gx {

namespace {

// The number a frame name carries between a prefix and a postfix: "0x"
// followed by hexadecimal digits (none reads as 0), else optional blanks, an
// optional sign and decimal digits, held at the int32 limits. No digits: no
// number.
std::optional<int32_t> indexNumber(std::string_view s) {
  // Hexadecimal is tried first, because the decimal path would read "0x1F" as 0 and stop at the x.
  if (s.size() >= 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
    uint32_t v = 0;
    for (size_t i = 2; i < s.size(); ++i) {
      const char c = s[i];
      int d;
      if (c >= '0' && c <= '9') d = c - '0';
      else if (c >= 'a' && c <= 'f') d = c - 'a' + 10;
      else if (c >= 'A' && c <= 'F') d = c - 'A' + 10;
      else break;
      // "1F" gives 1, then 1 * 16 + 15 = 31. Unsigned arithmetic drops the bits above 32, so
      // "0xFFFFFFFF" comes out as -1 after the cast.
      v = v * 16 + uint32_t(d);
    }
    return int32_t(v);
  }
  size_t i = 0;
  while (i < s.size() && (s[i] == ' ' || s[i] == '\t' || s[i] == '\n' || s[i] == '\r' || s[i] == '\f' || s[i] == '\v'))
    ++i;
  bool negative = false;
  // Takes one sign at most: "-7" reads as -7, while "+-7" fails the digit test that follows and
  // gives no number.
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
  if (i >= s.size() || s[i] < '0' || s[i] > '9') return std::nullopt;
  int64_t v = 0;
  // Capping at 2^32 on each digit keeps the next v * 10 + 9 far inside 64 bits however long the
  // digit run is, and 2^32 is still above the int32 limit, so the final clamp can tell that the
  // value was too large. Reading stops at the first character that is not a digit, and the rest is
  // ignored.
  for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) v = std::min<int64_t>(v * 10 + (s[i] - '0'), int64_t(1) << 32);
  if (negative) v = -v;
  return int32_t(std::clamp<int64_t>(v, rt::kIntMin, rt::kIntMax));
}

// The part of a name between a prefix and a postfix, counted in code points;
// nothing when the two overlap.
std::optional<std::string_view> between(std::string_view name, std::string_view prefix, std::string_view postfix) {
  // Prefix "ab" and postfix "ba" both match the name "aba" but share its b: 3 is less than 2 + 2,
  // so it is refused. Without this test the unsigned length computed for the substring would wrap
  // around.
  if (name.size() < prefix.size() + postfix.size()) return std::nullopt;
  if (!name.starts_with(prefix) || !name.ends_with(postfix)) return std::nullopt;
  return name.substr(prefix.size(), name.size() - prefix.size() - postfix.size());
}

}  // namespace

// The sprite is kept as a plain pointer, since it owns this controller and a counted reference
// back would form a cycle.
void GxAnimationController::construct(GxSprite* sprite) {
  rt::Object::construct();
  _sprite = sprite;
  frameIndex = -1;
  _animations = rt::New<rt::StringMap>();
}

// A borrowed pointer, null without a sprite or without frames on it. Callers test it before use
// and do not keep it beyond the call.
GxFramesCollection* GxAnimationController::collection() const {
  return _sprite ? _sprite->frames.get() : nullptr;
}

// Zero without a sprite, which makes set_frameIndex return early and add drop every position from
// 0 up.
int32_t GxAnimationController::spriteFrameCount() const { return _sprite ? _sprite->numFrames : 0; }

void GxAnimationController::store(std::string name, const rt::Ref<rt::Array>& list, double frameRate, bool looped,
                                  bool flipX, bool flipY) {
  // An empty list stores nothing, so an animation already held under the same name stays in the
  // map.
  if (!list || list->length() == 0) return;
  // The table is gone after releaseAnimations, and it is made again here on demand.
  if (!_animations) _animations = rt::New<rt::StringMap>();
  // The name is copied into the animation first, because the next statement moves it into the map
  // as the key. An older animation that is still current lives on through _curAnim after its entry
  // is replaced.
  auto anim = rt::New<GxAnimation>(this, name, list, frameRate, looped, flipX, flipY);
  _animations->set(std::move(name), rt::Value(anim));
}

void GxAnimationController::add(std::string name, rt::Ref<rt::Array> frames, double frameRate, bool looped,
                                bool flipX, bool flipY) {
  if (!frames) return;
  const int32_t count = spriteFrameCount();
  // A live view keeps no items of its own: its entries are read through it.
  std::vector<rt::Value> scratch;
  // The result may refer to the items of the caller's own list, so nothing may be erased from that
  // list while the loop reads it.
  const std::vector<rt::Value>& entries = frames->walk(scratch);
  rt::Ref<rt::Array> list = frames;
  // Walking from the end keeps index i the same in entries and in the copy, since an erase shifts
  // only entries already visited. With 4 sprite frames, [0, 5, 2, 9] loses 9 at index 3, then 5 at
  // index 1, and leaves [0, 2]. Negative positions pass the test and stay.
  for (size_t i = entries.size(); i-- > 0;) {
    if (rt::valueToInt(entries[i]) < count) continue;
    // The copy is made at the first drop and only once: the caller's list is never shortened, and
    // a list with nothing to drop remains shared with the caller.
    if (list == frames) list = rt::newArray(entries);
    list->items.erase(list->items.begin() + ptrdiff_t(i));
  }
  store(std::move(name), list, frameRate, looped, flipX, flipY);
}

void GxAnimationController::addByNames(std::string name, const Names& frameNames, int32_t frameRate, bool looped,
                                       bool flipX, bool flipY) {
  // Without a collection nothing can match, so this leaves before a list is made. If no name
  // matches, the list stays empty and store drops it.
  if (!collection()) return;
  auto list = rt::newArray();
  byNamesHelper(list, frameNames);
  store(std::move(name), list, frameRate, looped, flipX, flipY);
}

void GxAnimationController::addByIndices(std::string name, std::string_view prefix, const Indices& indices,
                                         std::string_view postfix, int32_t frameRate, bool looped, bool flipX,
                                         bool flipY) {
  if (!collection()) return;
  auto list = rt::newArray();
  byIndicesHelper(list, prefix, indices, postfix);
  store(std::move(name), list, frameRate, looped, flipX, flipY);
}

void GxAnimationController::addByStringIndices(std::string name, std::string_view prefix, const Names& indices,
                                               std::string_view postfix, int32_t frameRate, bool looped, bool flipX,
                                               bool flipY) {
  if (!collection()) return;
  auto list = rt::newArray();
  byStringIndicesHelper(list, prefix, indices, postfix);
  store(std::move(name), list, frameRate, looped, flipX, flipY);
}

void GxAnimationController::addByPrefix(std::string name, std::string_view prefix, int32_t frameRate, bool looped,
                                        bool flipX, bool flipY) {
  if (!collection()) return;
  // The matches are gathered as frames rather than positions, because byPrefixHelper has to sort
  // them by name before it looks up where they stand.
  std::vector<rt::Ref<GxFrame>> found;
  findByPrefix(found, prefix);
  if (found.empty()) return;
  auto list = rt::newArray();
  byPrefixHelper(list, found, prefix);
  store(std::move(name), list, frameRate, looped, flipX, flipY);
}

void GxAnimationController::append(std::string_view name, const Indices& frames) {
  auto anim = getByName(name);
  if (!anim || !anim->frames) return;
  const int32_t count = spriteFrameCount();
  // Pushes onto the animation's own list, so whoever shares that list sees the new entries too.
  // With 4 sprite frames, appending 1, 7, 3 adds 1 and 3. As in add, only the upper bound is
  // tested.
  for (int32_t f : frames)
    if (f < count) anim->frames->push(f);
}

void GxAnimationController::appendByNames(std::string_view name, const Names& frameNames) {
  auto anim = getByName(name);
  // The list is extended in place and the animation is neither restarted nor stopped, so a running
  // one reaches the new entries as it plays on.
  if (anim && anim->frames && collection()) byNamesHelper(anim->frames, frameNames);
}

void GxAnimationController::appendByIndices(std::string_view name, std::string_view prefix, const Indices& indices,
                                            std::string_view postfix) {
  auto anim = getByName(name);
  if (anim && anim->frames && collection()) byIndicesHelper(anim->frames, prefix, indices, postfix);
}

void GxAnimationController::appendByStringIndices(std::string_view name, std::string_view prefix,
                                                  const Names& indices, std::string_view postfix) {
  auto anim = getByName(name);
  if (anim && anim->frames && collection()) byStringIndicesHelper(anim->frames, prefix, indices, postfix);
}

void GxAnimationController::appendByPrefix(std::string_view name, std::string_view prefix) {
  auto anim = getByName(name);
  if (!anim || !anim->frames || !collection()) return;
  std::vector<rt::Ref<GxFrame>> found;
  findByPrefix(found, prefix);
  if (!found.empty()) byPrefixHelper(anim->frames, found, prefix);
}

// Stopping comes before letting go, so that anyone else holding the animation sees it as finished
// and paused. The frame on show is left alone.
void GxAnimationController::stopCurrent() {
  if (_curAnim) _curAnim->stop();
  _curAnim = nullptr;
}

void GxAnimationController::play(Name animName, bool force, bool reversed, int32_t frame) {
  if (!animName) {
    stopCurrent();
    return;
  }
  // Looked up before anything is touched, so an unknown name leaves the current animation running.
  auto anim = getByName(*animName);
  if (!anim) return;
  // Both stay false when there was no animation before or the same name is played again; the
  // comparison at the end then marks the sprite dirty exactly when the animation has a flip set.
  bool oldFlipX = false, oldFlipY = false;
  if (_curAnim && _curAnim->name != animName) {
    oldFlipX = _curAnim->flipX;
    oldFlipY = _curAnim->flipY;
    _curAnim->stop();
  }
  // Made current before it plays: fireCallback reads the name and entry from _curAnim, so a frame
  // change reported during the play belongs to the new animation.
  _curAnim = anim;
  anim->play(force, reversed, frame);
  // The sprite reads the flips of the current animation, so a change of flips needs a redraw even
  // if the frame stays the same.
  if ((oldFlipX != anim->flipX || oldFlipY != anim->flipY) && _sprite) _sprite->dirty = true;
}

// Unlike stopCurrent, this keeps the animation current: its name and flips still apply, and a
// later resume only clears paused and leaves it finished.
void GxAnimationController::stop() {
  if (_curAnim) _curAnim->stop();
}
void GxAnimationController::pause() {
  if (_curAnim) _curAnim->pause();
}
void GxAnimationController::resume() {
  if (_curAnim) _curAnim->resume();
}
void GxAnimationController::finish() {
  if (_curAnim) _curAnim->finish();
}
void GxAnimationController::reset() {
  if (_curAnim) _curAnim->reset();
}
void GxAnimationController::reverse() {
  if (_curAnim) _curAnim->reverse();
}

void GxAnimationController::randomFrame() {
  // Without this the running animation would replace the random frame at its next step. It also
  // means the callback reports no name.
  stopCurrent();
  // Both bounds are meant as positions, hence the count less one. When the sprite has no frames,
  // set_frameIndex discards the number drawn.
  set_frameIndex(GxG::random->int_(0, spriteFrameCount() - 1));
}

void GxAnimationController::update(double elapsed) {
  // The callbacks may remove the animation or destroy the sprite (and drop
  // this controller) while it steps: both stay alive until it returns.
  // Without callbacks nothing in the step can drop them: no references taken.
  if (!callback && !finishCallback && _curAnim) {
    // An animation of that very class steps directly (a subclass's update
    // goes through its table).
    if (typeid(*_curAnim) == typeid(GxAnimation)) _curAnim->GxAnimation::update(elapsed);
    else _curAnim->update(elapsed);
    return;
  }
  rt::Ref<GxAnimationController> keep(this);
  // A current animation takes precedence, and the pre-rotated sheet follows the sprite's angle
  // only when there is none. The local reference keeps the animation alive if a callback removes
  // it during its own update.
  if (rt::Ref<GxAnimation> anim = _curAnim) {
    anim->update(elapsed);
  } else if (_prerotated && _sprite) {
    // Held for the same reason: choosing a frame for the angle may reach a callback that clears
    // _prerotated.
    rt::Ref<GxPrerotatedAnimation> p = _prerotated;
    p->set_angle(_sprite->angle);
  }
}

// With 4 frames, 6 becomes 2, while -5 becomes -1, which is stored as it is although the sprite
// shows its first frame. The stored index can therefore be negative, and -4 becomes 0.
int32_t GxAnimationController::set_frameIndex(int32_t value) {
  GxFramesCollection* c = collection();
  const int32_t count = spriteFrameCount();
  // Nothing is shown or reported here, and the remainder below is never taken with a zero count. A
  // collection also implies a sprite, so _sprite needs no test further down.
  if (!c || count <= 0) return frameIndex;
  value %= count;  // keeps the sign: -1 stays -1
  // A negative position (or one the collection no longer holds) gives the
  // sprite no frame, and it falls back to its first. The collection holds
  // the frame: no reference is taken for the plain step below.
  GxFrame* shown = value >= 0 && size_t(value) < c->frames.size() ? c->frames[size_t(value)].get() : nullptr;
  // A sprite of that very class shows it directly, and without a callback
  // nothing in the step runs code of its own. A subclass's showFrame goes
  // through its table, with the frame held for it.
  if (!callback && typeid(*_sprite) == typeid(GxSprite)) {
    _sprite->GxSprite::showHeldFrame(shown);
    frameIndex = value;
    return frameIndex;
  }
  // Through the callback (only one can drop the sprite and this).
  rt::Ref<GxAnimationController> keep(callback ? this : nullptr);
  _sprite->showFrame(rt::Ref<GxFrame>(shown));
  // Stored before the callback fires, because fireCallback passes frameIndex on and the callback
  // may read it back.
  frameIndex = value;
  fireCallback();
  return frameIndex;
}

// Returns its argument even when no such frame exists, in which case the current animation keeps
// running.
GxAnimationController::Name GxAnimationController::set_frameName(Name value) {
  GxFramesCollection* c = collection();
  if (!c || !value) return value;
  auto frame = c->getByName(*value);
  if (!frame) return value;
  // The animation is stopped only once the frame is known to exist, and before it is shown, so the
  // next update does not step away from it.
  stopCurrent();
  set_frameIndex(getFrameIndex(frame));
  return value;
}

// Assigning the animation that is already current neither stops nor restarts it. Null stops the
// old one and leaves none current.
rt::Ref<GxAnimation> GxAnimationController::set_curAnim(rt::Ref<GxAnimation> anim) {
  if (anim != _curAnim) {
    if (_curAnim) _curAnim->stop();
    if (anim) anim->play();
  }
  _curAnim = anim;
  return anim;
}

// Returns the argument whether or not there was an animation to act on; with none, get_paused
// still answers false.
bool GxAnimationController::set_paused(bool value) {
  if (_curAnim) {
    if (value) _curAnim->pause();
    else _curAnim->resume();
  }
  return value;
}

bool GxAnimationController::set_finished(bool value) {
  // Only true has an effect: assigning false does not set a finished animation going again.
  if (value && _curAnim) _curAnim->finish();
  return value;
}

GxAnimationController::Name GxAnimationController::set_name(Name value) {
  // Uses the defaults of play, so naming an animation that is running forwards does not restart
  // it, and null clears the current one.
  play(value);
  return value;
}

GxAnimationController::Name GxAnimationController::get_frameName() const {
  // Read from the frame the sprite shows, not from frameIndex, so a negative index still gives the
  // name of the frame the sprite fell back to.
  if (!_sprite || !_sprite->frame) return std::nullopt;
  return _sprite->frame->name;
}

GxAnimationController::Name GxAnimationController::get_name() const {
  return _curAnim ? _curAnim->name : std::nullopt;
}

int32_t GxAnimationController::get_frames() const { return spriteFrameCount(); }

rt::Ref<GxAnimation> GxAnimationController::getByName(std::string_view name) const {
  if (!_animations) return nullptr;
  const rt::Value* v = _animations->find(std::string(name));
  // The result is a counted reference, which lets remove go on using the animation after the map
  // has dropped its entry.
  return v ? rt::Ref<GxAnimation>(v->as<GxAnimation>()) : nullptr;
}

int32_t GxAnimationController::getFrameIndex(const rt::Ref<GxFrame>& frame) const {
  GxFramesCollection* c = collection();
  return c ? c->getFrameIndex(frame) : -1;
}

// Matches are appended in the order of the collection, and frames without a name are passed over.
// The caller does the sorting.
void GxAnimationController::findByPrefix(std::vector<rt::Ref<GxFrame>>& animFrames, std::string_view prefix) const {
  GxFramesCollection* c = collection();
  if (!c) return;
  for (const auto& f : c->frames)
    if (f && f->name && std::string_view(*f->name).starts_with(prefix)) animFrames.push_back(f);
}

// Compares numbers, not text. With prefix "run", index 10 and postfix ".png", the name
// "run0010.png" leaves "0010", which reads as 10 and matches, as "run10.png" would; the lowest
// position wins. Each call scans the sprite's frames from the start, so a long list of indices
// costs one scan per index.
int32_t GxAnimationController::findSpriteFrame(std::string_view prefix, int32_t index,
                                               std::string_view postfix) const {
  GxFramesCollection* c = collection();
  if (!c) return -1;
  const int32_t count = spriteFrameCount();
  for (int32_t i = 0; i < count; ++i) {
    auto f = c->getByIndex(i);
    if (!f || !f->name) continue;
    auto part = between(*f->name, prefix, postfix);
    if (!part) continue;
    if (auto n = indexNumber(*part); n && *n == index) return i;
  }
  return -1;
}

// The list follows the order of the names given, with repeats kept: a name listed twice gives two
// entries. A name that is not found leaves no gap.
void GxAnimationController::byNamesHelper(const rt::Ref<rt::Array>& addTo, const Names& frameNames) const {
  GxFramesCollection* c = collection();
  if (!c || !addTo) return;
  for (const std::string& n : frameNames)
    if (auto f = c->getByName(n)) addTo->push(getFrameIndex(f));
}

void GxAnimationController::byIndicesHelper(const rt::Ref<rt::Array>& addTo, std::string_view prefix,
                                            const Indices& indices, std::string_view postfix) const {
  if (!addTo) return;
  for (int32_t index : indices)
    if (int32_t p = findSpriteFrame(prefix, index, postfix); p != -1) addTo->push(p);
}

void GxAnimationController::byStringIndicesHelper(const rt::Ref<rt::Array>& addTo, std::string_view prefix,
                                                  const Names& indices, std::string_view postfix) const {
  GxFramesCollection* c = collection();
  if (!c || !addTo) return;
  std::string key;
  for (const std::string& text : indices) {
    // The text is matched exactly, unlike in byIndicesHelper: "3" finds "run3.png" but not
    // "run03.png". Leading zeros have to be in the text given. The key's buffer is reused from one
    // round to the next.
    key.assign(prefix).append(text).append(postfix);
    if (auto f = c->getByName(key)) addTo->push(getFrameIndex(f));
  }
}

void GxAnimationController::byPrefixHelper(const rt::Ref<rt::Array>& addTo, std::vector<rt::Ref<GxFrame>>& animFrames,
                                           std::string_view prefix) const {
  if (!addTo || animFrames.empty()) return;
  // The postfix comes from the first match: from the first "." after the
  // prefix to the end of its name (pose0000.png gives ".png").
  std::string_view first = animFrames.front()->name ? std::string_view(*animFrames.front()->name) : std::string_view();
  // The search starts after the prefix, so a dot inside the prefix is not taken for the start of
  // the postfix. For prefix "pose" and "pose0000.png" the dot is at 8 and the postfix is 4 long.
  // With no dot found, the postfix is empty.
  size_t dot = first.size() >= prefix.size() ? first.find('.', prefix.size()) : std::string_view::npos;
  std::string_view postfix = dot == std::string_view::npos ? std::string_view() : first.substr(dot);
  // The lengths go in as code points, not bytes, so names with non-ASCII letters are cut in the
  // right place. The sort reorders the caller's vector itself, which the runtime binding of this
  // helper relies on.
  GxFrame::sort(animFrames, int32_t(rt::utf8::length(prefix)), int32_t(rt::utf8::length(postfix)));
  for (const auto& f : animFrames) addTo->push(getFrameIndex(f));
}

void GxAnimationController::fireCallback() {
  if (!callback) return;
  rt::Ref<GxAnimationController> keep(this);  // the callback may destroy the sprite
  rt::Ref<rt::Function> f = callback;        // or replace itself
  // With an animation "walk" over positions [4, 5, 6] standing at its entry 1, the arguments are
  // "walk", 1, 5. Without one, the name is null and both numbers are frameIndex.
  const rt::Value args[] = {_curAnim ? rt::toValue(_curAnim->name) : rt::Value(),
                            rt::Value(_curAnim ? _curAnim->curFrame : frameIndex), rt::Value(frameIndex)};
  f->call(args);
}

void GxAnimationController::fireFinishCallback(const Name& name) {
  if (!finishCallback) return;
  rt::Ref<GxAnimationController> keep(this);
  // The local reference keeps the function alive while it runs, even if it clears or replaces
  // finishCallback.
  rt::Ref<rt::Function> f = finishCallback;
  const rt::Value args[] = {rt::toValue(name)};
  f->call(args);
}

// Starts from an empty controller, so a null source simply leaves this one cleared. The animations
// are built anew through add, which checks the positions against this sprite's frame count and
// shares the list object when none is dropped.
rt::Ref<GxAnimationController> GxAnimationController::copyFrom(const rt::Ref<GxAnimationController>& other) {
  destroyAnimations();
  if (!other) return rt::Ref<GxAnimationController>(this);
  if (other->_animations) {
    // A copy of the entries: add may run callbacks that change the other map.
    const auto entries = other->_animations->entries();
    for (const auto& [key, value] : entries) {
      auto* anim = value.as<GxAnimation>();
      if (!anim || !anim->name) continue;
      add(*anim->name, anim->frames, anim->frameRate, anim->looped, anim->flipX, anim->flipY);
    }
  }
  if (other->_prerotated) createPrerotated();
  // Playing by name starts this controller's own animation from its beginning; how far the other
  // one had got is not carried over.
  if (other->_curAnim && other->_curAnim->name) play(other->_curAnim->name);
  // Comes after the play, so that the frame on show at the end is the other controller's and not
  // the entry the play began with.
  set_frameIndex(other->frameIndex);
  return rt::Ref<GxAnimationController>(this);
}

void GxAnimationController::createPrerotated(GxAnimationController* controller) {
  // Clears the current animation as well, which update needs: it turns to the pre-rotated one only
  // when none is current.
  destroyAnimations();
  GxAnimationController* c = controller ? controller : this;
  const double baked = c->_sprite ? c->_sprite->bakedRotationAngle : 0;
  _prerotated = rt::New<GxPrerotatedAnimation>(c, baked);
  // The baked angle comes from the given controller's sprite, but the angle shown is this
  // sprite's. It is set at once, so the right frame appears without waiting for an update.
  _prerotated->set_angle(_sprite ? _sprite->angle : 0);
}

void GxAnimationController::clearAnimations() {
  // An empty table is kept: a sprite that loads graphic after graphic without
  // animations makes no new one each time.
  if (!_animations || _animations->size() > 0) {
    releaseAnimations();
    _animations = rt::New<rt::StringMap>();
  }
  _curAnim = nullptr;
}

// Leaves the table null, not empty. getByName and store allow for that, and clearAnimations puts a
// new one in its place.
void GxAnimationController::releaseAnimations() {
  if (!_animations) return;
  // Taken out first: an animation's destroy must not see a half-cleared map.
  auto old = std::move(_animations);
  for (const auto& [key, value] : old->entries())
    if (auto* anim = value.as<GxAnimation>()) anim->destroy();
}

// Destroyed before the reference is dropped, since another holder could keep the object alive.
void GxAnimationController::clearPrerotated() {
  if (_prerotated) _prerotated->destroy();
  _prerotated = nullptr;
}

void GxAnimationController::destroyAnimations() {
  clearAnimations();
  clearPrerotated();
}

void GxAnimationController::remove(std::string_view name) {
  auto anim = getByName(name);
  if (!anim) return;
  // The table exists here, because getByName found the animation in it. The entry goes before the
  // destroy, so the map never holds a destroyed animation.
  _animations->remove(std::string(name));
  // A destroyed animation has no frames left to play: it must not stay current.
  if (anim == _curAnim) {
    anim->stop();
    _curAnim = nullptr;
  }
  anim->destroy();
}

// The current animation is dropped without a stop, so no end is reported. With the sprite pointer
// cleared, collection gives null, and the addBy methods and set_frameIndex return without effect.
void GxAnimationController::destroy() {
  releaseAnimations();
  _curAnim = nullptr;
  clearPrerotated();
  // The sprite's own controller stays inside the destroyed sprite: what it
  // holds goes now (a finish callback bound to the sprite would keep it).
  callback = nullptr;
  finishCallback = nullptr;
  _sprite = nullptr;
}

namespace {
using C = GxAnimationController;
using FrameList = std::vector<rt::Ref<GxFrame>>;

// Gives an empty list for a value that is not an array, and skips entries that are not frames. The
// references taken here keep the frames alive when the caller's array is later emptied.
FrameList framesOf(const rt::Value& v) {
  FrameList out;
  if (auto* a = v.as<rt::Array>())
    for (const rt::Value& x : a->items)
      if (auto* f = x.as<GxFrame>()) out.emplace_back(f);
  return out;
}
}  // namespace

GX_DEFINE_CLASS(GxAnimationController, "gx.animation.GxAnimationController") {
  // Fills the slots of parameters that have no default. The lists below have one slot per
  // parameter and repeat the defaults of the header, which a member pointer does not carry, so a
  // change to one must be made in both.
  const rt::Value no;
  c.property("curAnim", &C::get_curAnim, &C::set_curAnim)
      .field("frameIndex", &C::frameIndex, &C::set_frameIndex)
      .property("frameName", &C::get_frameName, &C::set_frameName)
      .property("name", &C::get_name, &C::set_name)
      .property("paused", &C::get_paused, &C::set_paused)
      .property("finished", &C::get_finished, &C::set_finished)
      .property("frames", &C::get_frames)
      .field("_sprite", &C::_sprite)
      .field("_curAnim", &C::_curAnim)
      .field("_animations", &C::_animations)
      .field("_prerotated", &C::_prerotated)
      .field("callback", &C::callback)
      .field("finishCallback", &C::finishCallback)
      .method("add", &C::add, {no, no, 30, true, false, false})
      .method("addByNames", &C::addByNames, {no, no, 30, true, false, false})
      .method("addByIndices", &C::addByIndices, {no, no, no, no, 30, true, false, false})
      .method("addByStringIndices", &C::addByStringIndices, {no, no, no, no, 30, true, false, false})
      .method("addByPrefix", &C::addByPrefix, {no, no, 30, true, false, false})
      .method("append", &C::append)
      .method("appendByNames", &C::appendByNames)
      .method("appendByIndices", &C::appendByIndices)
      .method("appendByStringIndices", &C::appendByStringIndices)
      .method("appendByPrefix", &C::appendByPrefix)
      .method("play", &C::play, {no, false, false, 0})
      .method("stop", &C::stop)
      .method("pause", &C::pause)
      .method("resume", &C::resume)
      .method("finish", &C::finish)
      .method("reset", &C::reset)
      .method("reverse", &C::reverse)
      .method("randomFrame", &C::randomFrame)
      .method("update", &C::update)
      .method("set_frameIndex", &C::set_frameIndex)
      .method("set_frameName", &C::set_frameName)
      .method("set_curAnim", &C::set_curAnim)
      .method("set_paused", &C::set_paused)
      .method("set_finished", &C::set_finished)
      .method("set_name", &C::set_name)
      .method("get_curAnim", &C::get_curAnim)
      .method("get_frameName", &C::get_frameName)
      .method("get_name", &C::get_name)
      .method("get_paused", &C::get_paused)
      .method("get_finished", &C::get_finished)
      .method("get_frames", &C::get_frames)
      .method("getByName", &C::getByName)
      .method("getFrameIndex", &C::getFrameIndex)
      // The frame lists of these two are runtime arrays by name: the matches
      // are appended to the caller's array, and its order follows the sort.
      .methodFn("findByPrefix",
                [](C& self, rt::Args args) {
                  FrameList found;
                  self.findByPrefix(found, rt::arg(args, 1).asString());
                  if (auto* a = rt::arg(args, 0).as<rt::Array>())
                    for (auto& f : found) a->push(rt::Value(f));
                  return rt::Value();
                })
      .method("findSpriteFrame", &C::findSpriteFrame)
      .method("byNamesHelper", &C::byNamesHelper)
      .method("byIndicesHelper", &C::byIndicesHelper)
      .method("byStringIndicesHelper", &C::byStringIndicesHelper)
      .methodFn("byPrefixHelper",
                [](C& self, rt::Args args) {
                  // The helper sorts a vector, not a runtime array, so the frames are copied out,
                  // sorted, and written back to the array below.
                  FrameList found = framesOf(rt::arg(args, 1));
                  self.byPrefixHelper(rt::FromValue<rt::Ref<rt::Array>>::get(rt::arg(args, 0)), found,
                                      rt::arg(args, 2).asString());
                  if (auto* a = rt::arg(args, 1).as<rt::Array>()) {
                    // Emptied only after the sort, when found holds the frames. Entries that were
                    // not frames are lost in the rewrite.
                    a->items.clear();
                    for (auto& f : found) a->push(rt::Value(f));
                  }
                  return rt::Value();
                })
      .method("fireCallback", &C::fireCallback)
      .method("fireFinishCallback", &C::fireFinishCallback)
      .method("copyFrom", &C::copyFrom)
      .method("createPrerotated", &C::createPrerotated)
      .method("clearAnimations", &C::clearAnimations)
      .method("clearPrerotated", &C::clearPrerotated)
      .method("destroyAnimations", &C::destroyAnimations)
      .method("remove", &C::remove)
      .method("destroy", &C::destroy)
      .implements<IGxDestroyable>()
      .constructor<GxSprite*>();
}

}  // namespace gx
