/*
 * Keeps a line of sprite copies showing where and how the target was some updates ago. construct
 * makes the copies through increaseLength, hidden at first. update counts calls and, when delay is
 * reached, record pushes the target's state to the front of the histories and applyRecord gives
 * each copy the entry at its own index. The histories can differ in length, since switched-off
 * values are not recorded, so reads by index must allow for a missing entry.
 */
#include "engine/addons/effects/GxTrail.h"

#include "engine/render/GxAnimationController.h"
#include "engine/util/GxDestroyUtil.h"

namespace gx {

namespace {
// Returns missing when the history is absent or too short, as when angles are switched on after
// several positions have been recorded.
template <class T>
T entryOr(const std::optional<std::vector<T>>& history, size_t i, T missing) {
  return history && i < history->size() ? (*history)[i] : missing;
}
}  // namespace

void GxTrail::construct(rt::Ref<GxSprite> t, const rt::Value& graphic, std::optional<int32_t> length,
                        std::optional<int32_t> delay0, std::optional<double> alpha, std::optional<double> diff) {
  xEnabled = yEnabled = rotationsEnabled = scalesEnabled = framesEnabled = true;
  _counter = _trailLength = 0;
  _transp = 1.0;
  _recentPositions.emplace();
  _recentAngles.emplace();
  _recentScales.emplace();
  _recentFrames.emplace();
  _recentFlipX.emplace();
  _recentFlipY.emplace();
  _recentAnimations.emplace();
  GxTypedSpriteGroup::construct(0, 0, 0);
  _spriteOrigin = GxPoint::get();
  _spriteOrigin->set(0, 0);
  // The values are copied, so later changes to the target's origin do not reach the trail.
  if (t && t->origin) _spriteOrigin->set(t->origin->x, t->origin->y);
  target = std::move(t);
  delay = delay0.value_or(3);
  _graphic = graphic;
  _transp = alpha.value_or(0.4);
  _difference = diff.value_or(0.05);
  // Must follow the assignments above: it reads target, _graphic, _transp and _difference. The
  // base construct also has to come first, since the copies are added to the group.
  increaseLength(length.value_or(10));
  set_solid(false);
}

void GxTrail::increaseLength(int32_t amount) {
  if (amount <= 0) return;
  _trailLength = rt::wrapAdd(_trailLength, amount);
  for (int32_t n = 0; n < amount; ++n) {
    auto copy = rt::New<GxSprite>(0, 0);
    if (_graphic.isNull()) {
      if (targetReadable()) copy->loadGraphicFromSprite(target);
    } else {
      copy->loadGraphic(_graphic);
    }
    // Hidden until a record reaches this copy's index; applyRecord then shows it.
    copy->set_exists(false);
    add(copy);
    copy->set_alpha(_transp);
    // With the defaults the copies get 0.4, 0.35, 0.3 and so on; the tenth would fall below zero
    // and is killed below. _transp keeps its value between calls, so a later call goes on from
    // there.
    _transp -= _difference;
    copy->set_solid(get_solid());
    if (copy->alpha <= 0) copy->kill();
  }
}

void GxTrail::resetTrail() {
  // The points are dropped, not returned to the pool.
  for (History<rt::Ref<GxPoint>>* h : {&_recentPositions, &_recentScales})
    if (*h) (*h)->clear();
  if (_recentAngles) _recentAngles->clear();
  if (_recentFrames) _recentFrames->clear();
  if (_recentFlipX) _recentFlipX->clear();
  if (_recentFlipY) _recentFlipY->clear();
  if (_recentAnimations) _recentAnimations->clear();
  // The copies come back one at a time, as new records fill the positions again.
  transformChildren([](GxSprite& copy) { copy.set_exists(false); });
}

void GxTrail::changeGraphic(const rt::Value& graphic) {
  _graphic = graphic;
  for (int32_t i = 0; i < _trailLength; ++i) {
    // A null member is a slot emptied by a caller, or the group is gone; both are skipped.
    rt::Ref<GxSprite> copy(group ? group->memberAt(i) : nullptr);
    if (copy) copy->loadGraphic(graphic);
  }
}

void GxTrail::changeValuesEnabled(bool angle, bool x0, bool y0, bool scale0) {
  // Histories are not cleared here. Angles or scales recorded before a pause stay and are pushed
  // back by the new ones when recording resumes. framesEnabled has no parameter and stays as it
  // is.
  rotationsEnabled = angle;
  xEnabled = x0;
  yEnabled = y0;
  scalesEnabled = scale0;
}

bool GxTrail::targetReadable() const {
  // A destroyed sprite has given its points and its controller back.
  return target && target->offset && target->scale && target->origin && target->animation;
}

void GxTrail::update(double elapsed) {
  if (!group) return;  // destroyed
  _counter = rt::wrapAdd(_counter, 1);
  // With a delay of 3 every third update records; 1 or less records on each update. The counter is
  // reset only in record, so if the target is unreadable for a while, the first update after it
  // becomes readable records at once.
  if (_counter >= delay && _trailLength >= 1 && targetReadable()) record();
  GxTypedSpriteGroup::update(elapsed);
}

void GxTrail::recordPoint(History<rt::Ref<GxPoint>>& history, double px, double py) {
  rt::Ref<GxPoint> p;
  // With a length of 10, the first ten records take points from the pool and the eleventh reuses
  // the oldest. The point is removed before the insert, so the size stays at _trailLength. The
  // history itself must be present, as it is dereferenced unchecked.
  if (!history->empty() && history->size() >= size_t(_trailLength)) {
    p = std::move(history->back());
    history->pop_back();
  } else {
    p = GxPoint::get();
  }
  p->set(px, py);
  history->insert(history->begin(), std::move(p));
}

void GxTrail::record() {
  _counter = 0;
  GxSprite& t = *target;
  // The offset is taken off here: a target at x 100 with an offset of 4 is recorded at 96.
  recordPoint(_recentPositions, t.x - t.offset->x, t.y - t.offset->y);
  if (rotationsEnabled) cacheValue(_recentAngles, t.angle);
  if (scalesEnabled) recordPoint(_recentScales, t.scale->x, t.scale->y);
  // Frame indices and animations belong to the target's graphic and would mean nothing on a
  // different one.
  if (framesEnabled && _graphic.isNull()) {
    cacheValue(_recentFrames, t.animation->frameIndex);
    cacheValue(_recentFlipX, t.flipX);
    cacheValue(_recentFlipY, t.flipY);
    cacheValue(_recentAnimations, t.animation->get_curAnim());
  }
  // Runs over the records, not the copies: after 4 records with a length of 10, only copies 0 to 3
  // are placed and shown.
  for (size_t i = 0; _recentPositions && i < _recentPositions->size(); ++i) {
    // The copies are the members, in creation order; a slot emptied by a
    // caller is skipped.
    rt::Ref<GxSprite> copy(group ? group->memberAt(int32_t(i)) : nullptr);
    if (copy) applyRecord(*copy, i);
  }
}

void GxTrail::applyRecord(GxSprite& copy, size_t i) {
  const GxPoint& position = *(*_recentPositions)[i];
  copy.set_x(position.x);
  copy.set_y(position.y);
  if (rotationsEnabled) {
    copy.set_angle(entryOr(_recentAngles, i, 0.0));
    // A copy turns about the same point as the target did at construction, not about the origin
    // its own graphic gave it.
    if (copy.origin) copy.origin->set(_spriteOrigin->x, _spriteOrigin->y);
  }
  // Scales switched on after earlier recordings have no entry for the older
  // copies yet: those keep their scale.
  if (scalesEnabled && _recentScales && i < _recentScales->size() && copy.scale) {
    const GxPoint& s = *(*_recentScales)[i];
    copy.scale->set(s.x, s.y);
  }
  if (framesEnabled && _graphic.isNull() && copy.animation) {
    // Without an entry a copy falls back to frame 0, no flips and a null animation, whereas a
    // missing scale leaves the copy's scale alone.
    copy.animation->set_frameIndex(entryOr(_recentFrames, i, 0));
    copy.set_flipX(entryOr(_recentFlipX, i, false));
    copy.set_flipY(entryOr(_recentFlipY, i, false));
    // The target's own animation object: set_curAnim stops the one the copy
    // leaves and plays this one.
    copy.animation->set_curAnim(entryOr(_recentAnimations, i, rt::Ref<GxAnimation>()));
  }
  copy.set_exists(true);
}

void GxTrail::destroy() {
  // The points must go back to the pool before the reset below drops the vectors that hold them.
  if (_recentPositions) GxDestroyUtil::putArray(&*_recentPositions);
  if (_recentScales) GxDestroyUtil::putArray(&*_recentScales);
  _recentPositions.reset();
  _recentAngles.reset();
  _recentScales.reset();
  _recentFrames.reset();
  _recentFlipX.reset();
  _recentFlipY.reset();
  _recentAnimations.reset();
  // Dropped, not returned to the pool.
  _spriteOrigin = nullptr;
  // Only the reference is dropped; the target itself is not destroyed.
  target = nullptr;
  _graphic = rt::Value();
  GxTypedSpriteGroup::destroy();
}

GX_DEFINE_CLASS(GxTrail, "gx.addons.effects.GxTrail") {
  using T = GxTrail;
  const rt::Value no;
  c.field("target", &T::target)
      .field("delay", &T::delay)
      .field("xEnabled", &T::xEnabled)
      .field("yEnabled", &T::yEnabled)
      .field("rotationsEnabled", &T::rotationsEnabled)
      .field("scalesEnabled", &T::scalesEnabled)
      .field("framesEnabled", &T::framesEnabled)
      .field("_counter", &T::_counter)
      .field("_trailLength", &T::_trailLength)
      .field("_graphic", &T::_graphic)
      .field("_transp", &T::_transp)
      .field("_difference", &T::_difference)
      .field("_recentPositions", &T::_recentPositions)
      .field("_recentAngles", &T::_recentAngles)
      .field("_recentScales", &T::_recentScales)
      .field("_recentFrames", &T::_recentFrames)
      .field("_recentFlipX", &T::_recentFlipX)
      .field("_recentFlipY", &T::_recentFlipY)
      .field("_recentAnimations", &T::_recentAnimations)
      .field("_spriteOrigin", &T::_spriteOrigin)
      .method("increaseLength", &T::increaseLength)
      .method("resetTrail", &T::resetTrail)
      .method("changeGraphic", &T::changeGraphic)
      .method("changeValuesEnabled", &T::changeValuesEnabled, {false, true, true, true})
      .constructor<rt::Ref<GxSprite>, rt::Value, std::optional<int32_t>, std::optional<int32_t>,
                   std::optional<double>, std::optional<double>>({no, no, no, no, no, no});
}

}  // namespace gx
