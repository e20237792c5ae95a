/*
 * Hands out sprites and texts for the rating pop-ups and takes them back for reuse. A sprite goes
 * out through sprite(), is faded by fade(), and becomes free again when the owner calls release();
 * stock() runs the same round ahead of time. The count of entries showing each image and the kept
 * frames work together, so a free entry can change its image without a new load. Entries are found
 * by their sprite's pointer, so objects from elsewhere are ignored.
 */
#include "game/play/RatingPopUps.h"

#include "engine/tweens/GxTween.h"
#include "game/data/Paths.h"
#include "game/play/OffScreen.h"

namespace game {

namespace {

// Indexed by the Image enum, so the orders must match: digit 7 is NUM0 + 7 = 12, "num7".
const char* const NAMES[] = {"sick", "good", "bad", "shit", "combo", "num0", "num1", "num2",
                             "num3", "num4", "num5", "num6", "num7", "num8", "num9"};

}  // namespace

RatingPopUps::~RatingPopUps() {
  for (Entry& e : sprites_)
    if (e.fade) e.fade->cancel();
}

const std::string& RatingPopUps::key(int32_t image, bool pixel) {
  std::string& k = keys_[size_t(image * 2 + (pixel ? 1 : 0))];
  // Built on first use, an empty string meaning not built yet. Image 6 on a pixel stage uses slot
  // 13 and gives "weeb/pixelUI/num1-pixel".
  if (k.empty()) k = pixel ? std::string("weeb/pixelUI/") + NAMES[image] + "-pixel" : std::string(NAMES[image]);
  return k;
}

int32_t RatingPopUps::ratingImage(Rating rating) {
  switch (rating) {
    case Rating::Sick: return SICK;
    case Rating::Good: return GOOD;
    case Rating::Bad: return BAD;
    case Rating::Shit:
    case Rating::Miss: break;
  }
  return SHIT;
}

// Undoes what the last showing left behind: the kill by release(), the motion, the scale and the
// faded alpha.
void RatingPopUps::rest(gx::GxSprite& s) {
  s.revive();
  s.setPosition(0, 0);
  s.velocity->set(0, 0);
  s.acceleration->set(0, 0);
  s.scale->set(1, 1);
  s.set_alpha(1);
  s.antialiasing = false;
}

// An entry already showing the image wins at once; otherwise the first convertible one serves.
// With two free "num3" entries and "num7" wanted, one is converted and the count for "num3" falls
// to 1, so the other keeps its image.
RatingPopUps::Entry* RatingPopUps::spare(int32_t image, bool pixel) {
  Entry* other = nullptr;
  for (Entry& e : sprites_) {
    if (!e.free || e.pixel != pixel || kindOf(e.image) != kindOf(image)) continue;
    if (e.image == image) return &e;
    // Conversion needs the wanted image's frames from an earlier load; without them the caller
    // makes a new entry.
    if (!other && frames_[slot(image, pixel)] && showing_[slot(e.image, pixel)] > 1) other = &e;
  }
  return other;
}

// The new entry counts as in use. The returned reference points into the vector and holds until
// the next entry is added, so callers take the sprite from it at once.
RatingPopUps::Entry& RatingPopUps::addEntry(int32_t image, bool pixel) {
  rt::Ref<gx::GxSprite> s = rt::New<gx::GxSprite>();
  s->loadGraphic(rt::Value(Paths::image(key(image, pixel))));
  if (!frames_[slot(image, pixel)]) frames_[slot(image, pixel)] = s->frames;
  ++showing_[slot(image, pixel)];
  Entry e;
  e.image = image;
  e.pixel = pixel;
  e.sprite = s;
  sprites_.push_back(std::move(e));
  return sprites_.back();
}

rt::Ref<gx::GxSprite> RatingPopUps::sprite(int32_t image, bool pixel) {
  Entry* e = spare(image, pixel);
  if (!e) return addEntry(image, pixel).sprite;
  e->free = false;
  // Drops the pairing of an earlier showing, so this one's end cannot take an unrelated rating
  // sprite.
  e->partner = nullptr;
  rest(*e->sprite);
  if (e->image != image) {
    // The frames a load of the image gives, so the sprite is as one loaded with it.
    --showing_[slot(e->image, pixel)];
    ++showing_[slot(image, pixel)];
    e->image = image;
    e->sprite->set_frames(frames_[slot(image, pixel)]);
  }
  // Comes last because the hitbox is measured from the scale and frame set above.
  e->sprite->updateHitbox();
  return e->sprite;
}

// Texts are all alike, so any free one serves. It still holds its old characters until the caller
// sets new ones.
rt::Ref<gx::GxText> RatingPopUps::text() {
  for (TextEntry& e : texts_) {
    if (!e.free) continue;
    e.free = false;
    rest(*e.text);
    return e.text;
  }
  rt::Ref<gx::GxText> t = newText();
  texts_.push_back({false, t});
  return t;
}

rt::Ref<gx::GxText> RatingPopUps::newText() { return rt::New<gx::GxText>(0, 0, 0, "0ms", 20); }

void RatingPopUps::stockText(std::string_view characters) {
  if (texts_.empty()) {
    texts_.push_back({true, newText()});
    // Killed as release() would leave it, to match its free mark.
    texts_.back().text->kill();
  }
  for (const TextEntry& e : texts_) e.text->preloadGlyphs(characters);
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

// Null and unknown objects are ignored. A combo's partner is not released with it; the owner must
// release both.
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

// The entries stay listed, so nothing may be taken from the pool after this.
void RatingPopUps::destroy(const gx::GxGroup& screen) {
  for (Entry& e : sprites_) {
    if (e.fade) e.fade->cancel();
    destroyUnlessMember(screen, e.sprite.get());
  }
  for (TextEntry& e : texts_) destroyUnlessMember(screen, e.text.get());
}

void RatingPopUps::fade(gx::GxSprite& sprite, double delay, double duration, const MakeCallbacks& make) {
  Entry* e = find(&sprite);
  if (!e) return;
  if (e->fade) {
    // A restarted fade takes the new delay but keeps the duration and callbacks of its first run.
    e->fade->setDelays(delay, delay);
    e->fade->start();
    return;
  }
  if (!fadeOut_) {
    fadeOut_ = rt::newRecord();
    fadeOut_->set("alpha", rt::Value(0));
  }
  const Callbacks callbacks = make(*e->sprite);
  rt::Ref<rt::Record> options = rt::newRecord();
  // A persistent tween is kept when it finishes, which is what allows the restart above.
  options->set("type", rt::Value(gx::GxTween::PERSIST));
  options->set("startDelay", rt::Value(delay));
  options->set("loopDelay", rt::Value(delay));
  if (callbacks.first) options->set("onUpdate", rt::Value(callbacks.first));
  if (callbacks.second) options->set("onComplete", rt::Value(callbacks.second));
  e->fade = gx::GxTween::tween(rt::Value(e->sprite), rt::Value(fadeOut_), duration, options);
}

void RatingPopUps::stock(int32_t image, bool pixel, int32_t count, double delay, double duration,
                         const MakeCallbacks& make) {
  // Entries in use count too: with one showing the image and a count of 3, two are made.
  while (showing_[slot(image, pixel)] < count) {
    gx::GxSprite* s = addEntry(image, pixel).sprite.get();
    fade(*s, delay, duration, make);
    // Stopped where it stands: it stays with the tweens, as a finished fade does, until a pop-up starts it.
    if (Entry* e = find(s); e && e->fade) e->fade->set_active(false);
    release(s);
  }
}

void RatingPopUps::pair(const gx::GxSprite& combo, gx::GxSprite* rating) {
  // A plain pointer that owns nothing; it is cleared when the combo is released or reused.
  if (Entry* e = find(&combo)) e->partner = rating;
}

gx::GxSprite* RatingPopUps::partner(const gx::GxSprite& combo) const {
  const Entry* e = find(&combo);
  return e ? e->partner : nullptr;
}

}  // namespace game
