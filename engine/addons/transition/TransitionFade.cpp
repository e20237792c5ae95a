#include "engine/addons/transition/TransitionFade.h"

#include "engine/addons/transition/TransitionPhase.h"
#include "engine/core/GxG.h"
#include "engine/util/GxGradient.h"
#include "platform/assets/EmbeddedResources.h"
#include "platform/bitmap/BitmapDataChannel.h"
#include "platform/bitmap/Image.h"
#include "platform/geom/Matrix.h"
#include "platform/geom/Point.h"
#include "runtime/Numbers.h"

namespace gx {

const char* const GraphicDiagonalGradient::resourceName =
    "__ASSET__:bitmap_gx_addons_transition__TransitionFade_GraphicDiagonalGradient";

void GraphicDiagonalGradient::construct(int32_t, int32_t, bool transparent, int32_t fillRGBA) {
  platform::BitmapData::construct(0, 0, transparent, fillRGBA);
  if (const platform::EmbeddedResource* r = platform::findEmbeddedResource(resourceName))
    fromImage(platform::Image::fromMemory(r->data, r->size));
}

namespace {

constexpr double kTwoThirds = 0.6666666666666666;

// Copies a whole gradient strip over the sprite's own pixels, replacing
// what is there (the gradient's transparency included). A trailing strip is
// placed flush with the far edge, so that a region of fractional size leaves
// no solid line beyond the transparent end.
void copyGradient(GxSprite& sprite, const rt::Ref<platform::BitmapData>& gradient, double x, double y) {
  rt::Ref<platform::BitmapData> pixels = sprite.get_pixels();
  if (!pixels || !gradient) return;
  pixels->copyPixels(gradient, gradient->get_rect(), rt::New<platform::Point>(x, y), nullptr, nullptr, false);
  sprite.set_pixels(pixels);
  gradient->dispose();
}

}  // namespace

void TransitionFade::construct(rt::Ref<TransitionData> data) {
  tweenValStart = tweenValStart2 = tweenValEnd = tweenValEnd2 = 0;
  tweenStr.clear();
  tweenStr2.clear();
  TransitionEffect::construct(data);
  back = makeSprite(data->direction->x, data->direction->y, data->region);
  back->scrollFactor->set(0, 0);
  add(back);
}

rt::Ref<GxSprite> TransitionFade::makeSprite(double dx, double dy, const rt::Ref<GxRect>& r) {
  auto sprite = rt::New<GxSprite>(r->x, r->y);
  const GxColor c = _data->color;
  const GxGradient::Colors colors{c.toInt(), 0x00000000};
  if (dx == 0 && dy == 0) {
    sprite->makeGraphic(rt::toInt32(r->width), rt::toInt32(r->height), c);
  } else if (dx == 0) {
    // A unique graphic: the gradient is written into its pixels, and an entry
    // and an exit of the same size and colour must not share them.
    const int32_t size = rt::toInt32(2 * r->height), half = rt::toInt32(r->height);
    sprite->makeGraphic(1, size, c, true);
    auto gradient = GxGradient::createGradientBitmapData(1, half, colors, 1, dy > 0 ? 90 : 270);
    copyGradient(*sprite, gradient, 0, dy > 0 ? size - half : 0);
    sprite->scale->set(r->width, 1);
    sprite->updateHitbox();
  } else if (dy == 0) {
    const int32_t size = rt::toInt32(2 * r->width), half = rt::toInt32(r->width);
    sprite->makeGraphic(size, 1, c, true);
    auto gradient = GxGradient::createGradientBitmapData(half, 1, colors, 1, dx > 0 ? 0 : 180);
    copyGradient(*sprite, gradient, dx > 0 ? size - half : 0, 0);
    sprite->scale->set(1, r->height);
    sprite->updateHitbox();
  } else {
    sprite->loadGraphic(rt::Value(getGradient()));
    sprite->set_flipX(dx < 0);
    sprite->set_flipY(dy < 0);
  }
  return sprite;
}

TransitionFade::Bitmap TransitionFade::getGradient() {
  const int32_t w = GxG::width, h = GxG::height;
  auto image = rt::New<GraphicDiagonalGradient>(0, 0, true, -1);
  auto scaled = rt::New<platform::BitmapData>(w * 2, h * 2, true);
  if (image->get_width() > 0 && image->get_height() > 0) {
    auto matrix = rt::New<platform::Matrix>();
    matrix->scale(double(scaled->get_width()) / image->get_width(), double(scaled->get_height()) / image->get_height());
    scaled->draw(image, matrix, nullptr, platform::BlendMode::NORMAL, nullptr, true);
  }
  auto answer = rt::New<platform::BitmapData>(w * 3, h * 3, true, _data->color.toInt());
  answer->copyChannel(scaled, scaled->get_rect(),
                      rt::New<platform::Point>(answer->get_width() - scaled->get_width(),
                                               answer->get_height() - scaled->get_height()),
                      platform::BitmapDataChannel::RED, platform::BitmapDataChannel::ALPHA);
  image->dispose();
  scaled->dispose();
  return answer;
}

void TransitionFade::setTweenValues(int32_t status, double dx, double dy) {
  const double w = back->get_width(), h = back->get_height();
  const double gw = GxG::width, gh = GxG::height;
  const bool cover = status == TransitionPhase::COVER;
  // One axis: towards positive the solid part leads from -size to 0; towards
  // negative it enters from the far edge and stops at -factor x size.
  auto axis = [cover](double d, double size, double screen, double factor, double& from, double& to) {
    if (d > 0) {
      from = cover ? -size : 0;
      to = cover ? 0 : -size;
    } else {
      from = cover ? screen : -factor * size;
      to = cover ? -factor * size : screen;
    }
  };
  tweenStr2.clear();
  tweenValStart2 = tweenValEnd2 = 0;
  if (dx == 0 && dy == 0) {
    tweenStr = "alpha";
    tweenValStart = cover ? 0 : 1;
    tweenValEnd = cover ? 1 : 0;
  } else if (dy == 0) {
    tweenStr = "x";
    axis(dx, w, gw, 0.5, tweenValStart, tweenValEnd);
  } else if (dx == 0) {
    tweenStr = "y";
    axis(dy, h, gh, 0.5, tweenValStart, tweenValEnd);
  } else {
    tweenStr = "x";
    tweenStr2 = "y";
    axis(dx, w, gw, kTwoThirds, tweenValStart, tweenValEnd);
    axis(dy, h, gh, kTwoThirds, tweenValStart2, tweenValEnd2);
  }
}

void TransitionFade::applyStart(const std::string& name, double value) {
  if (name == "alpha") back->set_alpha(value);
  else if (name == "x") back->set_x(value);
  else if (name == "y") back->set_y(value);
}

void TransitionFade::start(int32_t status) {
  TransitionEffect::start(status);
  setTweenValues(status, _data->direction->x, _data->direction->y);
  applyStart(tweenStr, tweenValStart);
  applyStart(tweenStr2, tweenValStart2);
  auto values = rt::newRecord();
  values->set(tweenStr, rt::Value(tweenValEnd));
  if (!tweenStr2.empty()) values->set(tweenStr2, rt::Value(tweenValEnd2));
  // The options are shared by every effect of these settings: each start
  // writes its own hook, and the tween takes its copy as it is made.
  finishHook_ = rt::bind(this, &TransitionFade::finishTween);
  _data->tweenOptions->set("onComplete", rt::Value(finishHook_));
  GxTween::tween(rt::Value(back), rt::Value(values), _data->duration, _data->tweenOptions);
}

void TransitionFade::finishTween(rt::Ref<GxTween>) { delayThenFinish(); }

void TransitionFade::destroy() {
  TransitionEffect::destroy();
  // The shared options would otherwise keep this effect alive (and hold it in
  // a cycle through its settings) until the next start writes its own hook.
  if (finishHook_ && _data && _data->tweenOptions &&
      _data->tweenOptions->get("onComplete") == rt::Value(finishHook_))
    _data->tweenOptions->set("onComplete", rt::Value());
  finishHook_ = nullptr;
  back = nullptr;
}

GX_DEFINE_CLASS(GraphicDiagonalGradient, "gx.addons.transition._TransitionFade.GraphicDiagonalGradient") {
  c.staticGetter("resourceName", [] { return std::string(GraphicDiagonalGradient::resourceName); })
      .constructor<int32_t, int32_t, bool, int32_t>({0, 0, true, -1});
}

GX_DEFINE_CLASS(TransitionFade, "gx.addons.transition.TransitionFade") {
  using T = TransitionFade;
  c.field("back", &T::back)
      .field("tweenStr", &T::tweenStr)
      .field("tweenStr2", &T::tweenStr2)
      .field("tweenValStart", &T::tweenValStart)
      .field("tweenValStart2", &T::tweenValStart2)
      .field("tweenValEnd", &T::tweenValEnd)
      .field("tweenValEnd2", &T::tweenValEnd2)
      .method("start", &T::start)
      .method("setTweenValues", &T::setTweenValues)
      .method("makeSprite", &T::makeSprite)
      .method("getGradient", &T::getGradient)
      .method("finishTween", &T::finishTween)
      .method("destroy", &T::destroy)
      .constructor<rt::Ref<TransitionData>>();
}

}  // namespace gx
