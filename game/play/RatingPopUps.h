#pragma once
// The sprites and texts of the rating pop-ups, kept for reuse with their
// fades. A hit shows up to six of them and each lives a beat or two, so a
// song would otherwise load, add, tween and drop thousands. A pop-up takes a
// free sprite of the same image (or makes one), set back to how a new one
// starts; its fade is a kept tween started again; when the fade ends the
// sprite is taken off the screen and given back here.
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "engine/render/GxSprite.h"
#include "engine/render/GxText.h"
#include "engine/tweens/VarTween.h"
#include "runtime/Record.h"

namespace game {

class RatingPopUps {
 public:
  // The images a pop-up shows, by kind.
  enum Image { SICK, GOOD, BAD, SHIT, COMBO, NUM0 };  // NUM0 + digit for the digits
  static constexpr int32_t IMAGES = NUM0 + 10;

  RatingPopUps() = default;
  RatingPopUps(const RatingPopUps&) = delete;
  RatingPopUps& operator=(const RatingPopUps&) = delete;
  // The kept fades stop: their callbacks reach the owner.
  ~RatingPopUps();

  // The image key of a kind ("weeb/pixelUI/<name>-pixel" on the pixel stages).
  const std::string& key(int32_t image, bool pixel);
  // The kind of a rating name; SHIT for any other.
  static int32_t ratingImage(const std::string& rating);

  // A sprite of the image, alive, at (0, 0) at rest, scale 1, opaque,
  // without smoothing, its hitbox the frame's.
  rt::Ref<gx::GxSprite> sprite(int32_t image, bool pixel);
  // A text as a new one starts: alpha 1, at rest.
  rt::Ref<gx::GxText> text();
  // Back for reuse (killed; the caller takes it off the screen).
  void release(const gx::GxBasic* basic);
  size_t size() const { return sprites_.size() + texts_.size(); }

  // Fades the sprite's alpha to 0 over the duration after the delay. The
  // first fade of a sprite makes its tween, with the callbacks that make
  // gives (onUpdate, onComplete, either may be null); later fades start it again.
  using Callbacks = std::pair<rt::Ref<rt::Function>, rt::Ref<rt::Function>>;
  void fade(gx::GxSprite& sprite, double delay, double duration, const std::function<Callbacks()>& make);
  // The rating sprite shown with a combo sprite (its fade's end takes both).
  void pair(const gx::GxSprite& combo, gx::GxSprite* rating);
  gx::GxSprite* partner(const gx::GxSprite& combo) const;

 private:
  struct Entry {
    int32_t image = 0;
    bool pixel = false;
    bool free = false;
    rt::Ref<gx::GxSprite> sprite;
    rt::Ref<gx::VarTween> fade;
    gx::GxSprite* partner = nullptr;
  };
  struct TextEntry {
    bool free = false;
    rt::Ref<gx::GxText> text;
  };
  static void rest(gx::GxSprite& s);
  Entry* find(const gx::GxBasic* basic);
  const Entry* find(const gx::GxBasic* basic) const;

  std::array<std::string, IMAGES * 2> keys_;
  rt::Ref<rt::Record> fadeOut_;  // {alpha: 0}
  std::vector<Entry> sprites_;
  std::vector<TextEntry> texts_;
};

}  // namespace game
