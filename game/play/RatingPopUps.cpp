#include "game/play/RatingPopUps.h"

#include "game/data/Paths.h"

namespace game {

namespace {

const char* const NAMES[] = {"sick", "good", "bad", "shit", "combo", "num0", "num1", "num2",
                             "num3", "num4", "num5", "num6", "num7", "num8", "num9"};

}  // namespace

const std::string& RatingPopUps::key(int32_t image, bool pixel) {
  std::string& k = keys_[size_t(image * 2 + (pixel ? 1 : 0))];
  if (k.empty()) k = pixel ? std::string("weeb/pixelUI/") + NAMES[image] + "-pixel" : std::string(NAMES[image]);
  return k;
}

const rt::Ref<rt::Record>& RatingPopUps::fadeOut() {
  if (!fadeOut_) {
    fadeOut_ = rt::newRecord();
    fadeOut_->set("alpha", rt::Value(0));
  }
  return fadeOut_;
}

int32_t RatingPopUps::ratingImage(const std::string& rating) {
  if (rating == "sick") return SICK;
  if (rating == "good") return GOOD;
  if (rating == "bad") return BAD;
  return SHIT;
}

void RatingPopUps::rest(gx::GxSprite& s) {
  s.revive();
  s.setPosition(0, 0);
  s.velocity->set(0, 0);
  s.acceleration->set(0, 0);
  s.scale->set(1, 1);
  s.set_alpha(1);
  s.antialiasing = false;
}

rt::Ref<gx::GxSprite> RatingPopUps::sprite(int32_t image, bool pixel) {
  for (Entry& e : sprites_) {
    if (!e.free || e.image != image || e.pixel != pixel) continue;
    e.free = false;
    rest(*e.sprite);
    e.sprite->updateHitbox();
    return e.sprite;
  }
  rt::Ref<gx::GxSprite> s = rt::New<gx::GxSprite>();
  s->loadGraphic(rt::Value(Paths::image(key(image, pixel))));
  sprites_.push_back({image, pixel, false, s});
  return s;
}

rt::Ref<gx::GxText> RatingPopUps::text() {
  for (TextEntry& e : texts_) {
    if (!e.free) continue;
    e.free = false;
    rest(*e.text);
    return e.text;
  }
  rt::Ref<gx::GxText> t = rt::New<gx::GxText>(0, 0, 0, "0ms", 20);
  texts_.push_back({false, t});
  return t;
}

void RatingPopUps::release(const rt::Ref<gx::GxBasic>& basic) {
  if (!basic) return;
  for (Entry& e : sprites_) {
    if (e.sprite.get() != basic.get()) continue;
    e.free = true;
    e.sprite->kill();
    return;
  }
  for (TextEntry& e : texts_) {
    if (e.text.get() != basic.get()) continue;
    e.free = true;
    e.text->kill();
    return;
  }
}

}  // namespace game
