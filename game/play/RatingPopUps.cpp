#include "game/play/RatingPopUps.h"

#include "engine/tweens/GxTween.h"
#include "game/data/Paths.h"

namespace game {

namespace {

const char* const NAMES[] = {"sick", "good", "bad", "shit", "combo", "num0", "num1", "num2",
                             "num3", "num4", "num5", "num6", "num7", "num8", "num9"};

}  // namespace

RatingPopUps::~RatingPopUps() {
  for (Entry& e : sprites_)
    if (e.fade) e.fade->cancel();
}

const std::string& RatingPopUps::key(int32_t image, bool pixel) {
  std::string& k = keys_[size_t(image * 2 + (pixel ? 1 : 0))];
  if (k.empty()) k = pixel ? std::string("weeb/pixelUI/") + NAMES[image] + "-pixel" : std::string(NAMES[image]);
  return k;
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
    e.partner = nullptr;
    rest(*e.sprite);
    e.sprite->updateHitbox();
    return e.sprite;
  }
  rt::Ref<gx::GxSprite> s = rt::New<gx::GxSprite>();
  s->loadGraphic(rt::Value(Paths::image(key(image, pixel))));
  Entry e;
  e.image = image;
  e.pixel = pixel;
  e.sprite = s;
  sprites_.push_back(std::move(e));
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

RatingPopUps::Entry* RatingPopUps::find(const gx::GxBasic* basic) {
  for (Entry& e : sprites_)
    if (e.sprite.get() == basic) return &e;
  return nullptr;
}

const RatingPopUps::Entry* RatingPopUps::find(const gx::GxBasic* basic) const {
  for (const Entry& e : sprites_)
    if (e.sprite.get() == basic) return &e;
  return nullptr;
}

void RatingPopUps::release(const gx::GxBasic* basic) {
  if (!basic) return;
  if (Entry* e = find(basic)) {
    e->free = true;
    e->partner = nullptr;
    e->sprite->kill();
    return;
  }
  for (TextEntry& e : texts_) {
    if (e.text.get() != basic) continue;
    e.free = true;
    e.text->kill();
    return;
  }
}

void RatingPopUps::fade(gx::GxSprite& sprite, double delay, double duration, const std::function<Callbacks()>& make) {
  Entry* e = find(&sprite);
  if (!e) return;
  if (e->fade) {
    e->fade->setDelays(delay, delay);
    e->fade->start();
    return;
  }
  if (!fadeOut_) {
    fadeOut_ = rt::newRecord();
    fadeOut_->set("alpha", rt::Value(0));
  }
  const Callbacks callbacks = make();
  rt::Ref<rt::Record> options = rt::newRecord();
  options->set("type", rt::Value(gx::GxTween::PERSIST));
  options->set("startDelay", rt::Value(delay));
  options->set("loopDelay", rt::Value(delay));
  if (callbacks.first) options->set("onUpdate", rt::Value(callbacks.first));
  if (callbacks.second) options->set("onComplete", rt::Value(callbacks.second));
  e->fade = gx::GxTween::tween(rt::Value(e->sprite), rt::Value(fadeOut_), duration, options);
}

void RatingPopUps::pair(const gx::GxSprite& combo, gx::GxSprite* rating) {
  if (Entry* e = find(&combo)) e->partner = rating;
}

gx::GxSprite* RatingPopUps::partner(const gx::GxSprite& combo) const {
  const Entry* e = find(&combo);
  return e ? e->partner : nullptr;
}

}  // namespace game
