#include "engine/addons/transition/GxTransitionSprite.h"

#include "engine/addons/transition/GraphicTransTile.h"
#include "engine/addons/transition/TransitionPhase.h"

namespace gx {

namespace {

constexpr int32_t kTileSize = 32;
constexpr int32_t kFrameRate = 40;

// Frames first ... last, counting down when reversed; empty when first > last.
rt::Ref<rt::Array> frameList(int32_t first, int32_t last, bool reversed = false) {
  auto list = rt::newArray();
  for (int32_t i = first; i <= last; ++i) list->items.emplace_back(reversed ? first + last - i : i);
  return list;
}

// The animation a phase shows; null for a value outside the table.
std::optional<std::string> animationOf(int32_t phase) {
  switch (phase) {
    case TransitionPhase::COVER: return "in";
    case TransitionPhase::REVEAL: return "out";
    case TransitionPhase::CLEAR:
    case GxTransitionSprite::NONE: return "empty";
    case TransitionPhase::COVERED: return "full";
    default: return std::nullopt;
  }
}

}  // namespace

void GxTransitionSprite::construct(double x, double y, double delay, const rt::Value& graphicSource,
                                   std::optional<int32_t> graphicWidth, std::optional<int32_t> graphicHeight,
                                   std::optional<int32_t> frameRate) {
  _newStatus = NONE;
  _starting = true;
  _finished = false;
  _count = 0;
  GxSprite::construct(x, y);
  rt::Value source = graphicSource;
  int32_t w = graphicWidth.value_or(kTileSize), h = graphicHeight.value_or(kTileSize);
  if (source.isNull()) {
    source = rt::Value(GxGraphic::fromClass(GraphicTransTileDiamond::bitmapClass()));
    w = h = kTileSize;
  }
  _delay = delay;
  loadGraphic(source, true, w, h);
  if (graphic) {
    graphic->persist = true;
    graphic->set_destroyOnNoUse(false);
  }
  addAnimations(frameRate.value_or(kFrameRate));
  animation->play(std::string("full"));
  animation->finishCallback = rt::bind(this, &GxTransitionSprite::onFinishAnim);
  status = TransitionPhase::COVERED;
}

void GxTransitionSprite::addAnimations(int32_t frameRate) {
  const int32_t n = numFrames;
  // Without frames there is nothing to show; "in" and "out" stay empty
  // below three frames.
  animation->add("empty", frameList(0, n > 0 ? 0 : -1), 0, false);
  animation->add("in", frameList(1, n - 2), frameRate, false);
  animation->add("full", frameList(n > 0 ? n - 1 : 0, n - 1), 0, false);
  animation->add("out", frameList(1, n - 2, true), frameRate, false);
}

void GxTransitionSprite::start(int32_t phase) {
  _starting = true;
  _finished = false;
  _count = 0;
  _newStatus = phase;
}

void GxTransitionSprite::setStatus(int32_t phase) {
  const std::optional<std::string> name = animationOf(phase);
  animation->play(name);
  animation->finishCallback = rt::bind(this, &GxTransitionSprite::onFinishAnim);
  status = phase;
  // A frameless animation (the controller keeps none) shows nothing and
  // never ends by itself: it ends here, so that the tile still settles.
  rt::Ref<GxAnimation> played = name ? animation->getByName(*name) : nullptr;
  if (name && (!played || played->get_numFrames() == 0)) onFinishAnim(name);
}

void GxTransitionSprite::onTime() {
  _starting = false;
  _count = 0;
  setStatus(_newStatus);
  _newStatus = NONE;
}

void GxTransitionSprite::onFinishAnim(std::optional<std::string>) {
  // Frameless animations report twice as they are played; only the first
  // end of "in" or "out" after a start moves the tile on.
  if (_finished) return;
  _finished = true;
  if (status == TransitionPhase::COVER) setStatus(TransitionPhase::COVERED);
  else if (status == TransitionPhase::REVEAL) setStatus(TransitionPhase::CLEAR);
}

void GxTransitionSprite::update(double elapsed) {
  GxSprite::update(elapsed);
  if (!_starting) return;
  _count += elapsed;
  if (_count >= _delay) onTime();
}

GX_DEFINE_CLASS(GxTransitionSprite, "gx.addons.transition.GxTransitionSprite") {
  using T = GxTransitionSprite;
  rt::Value no;
  c.field("_delay", &T::_delay)
      .field("_count", &T::_count)
      .field("_starting", &T::_starting)
      .field("_finished", &T::_finished)
      .field("status", &T::status)
      .field("_newStatus", &T::_newStatus)
      .staticField("NONE", &T::NONE)
      .method("start", &T::start)
      .method("setStatus", &T::setStatus)
      .method("startStatus", &T::startStatus)
      .method("onTime", &T::onTime)
      .method("onFinishAnim", &T::onFinishAnim)
      .method("update", &T::update)
      .constructor<double, double, double, rt::Value, std::optional<int32_t>, std::optional<int32_t>,
                   std::optional<int32_t>>({0, 0, 0, no, no, no, no});
}

}  // namespace gx
