#pragma once
// The sprites and texts of the rating pop-ups, kept for reuse with their
// fades. A hit shows up to six of them and each lives a beat or two, so a
// song would otherwise load, add, tween and drop thousands. A pop-up takes a
// free sprite of the same image, else a free one of the same kind (rating,
// combo or digit) that shows the image again, else makes one; it is set back
// to how a new one starts; its fade is a kept tween started again; when the
// fade ends the sprite is taken off the screen and given back here. A kind's
// sprites share one fade callback set, so one made for another image of the
// kind serves as well. The last sprite showing an image keeps it, so every
// image loaded stays loaded while the pool lives.
#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/GxSprite.h"
#include "engine/render/GxText.h"
#include "engine/tweens/VarTween.h"
#include "game/data/Ratings.h"
#include "runtime/Record.h"

namespace gx {
class GxGroup;
}  // namespace gx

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
  // The image of a judgement; SHIT for a miss.
  static int32_t ratingImage(Rating rating);
  // Which of the three sets an image belongs to: the ratings, the combo, the digits.
  static int32_t kindOf(int32_t image) { return image < COMBO ? 0 : (image == COMBO ? 1 : 2); }

  // A sprite of the image, alive, at (0, 0) at rest, scale 1, opaque,
  // without smoothing, its hitbox the frame's.
  rt::Ref<gx::GxSprite> sprite(int32_t image, bool pixel);
  // A text as a new one starts: alpha 1, at rest.
  rt::Ref<gx::GxText> text();
  // A free text made when there is none, and the glyphs of the characters
  // rendered ahead for every text.
  void stockText(std::string_view characters);
  // Back for reuse (killed; the caller takes it off the screen).
  void release(const gx::GxBasic* basic);
  // The pool's end, with its screen's: the sprites and texts off the screen
  // are destroyed (those on it go with the screen's own destroy), so each
  // image's use count comes back to the cache; the fades stop.
  void destroy(const gx::GxGroup& screen);
  size_t size() const { return sprites_.size() + texts_.size(); }

  // Fades the sprite's alpha to 0 over the duration after the delay. The
  // first fade of a sprite makes its tween, with the callbacks that make
  // gives for it (onUpdate, onComplete, either may be null); later fades
  // start it again.
  using Callbacks = std::pair<rt::Ref<rt::Function>, rt::Ref<rt::Function>>;
  using MakeCallbacks = std::function<Callbacks(gx::GxSprite&)>;
  void fade(gx::GxSprite& sprite, double delay, double duration, const MakeCallbacks& make);
  // Makes free sprites of the image until `count` sprites show it, each
  // with its fade made and stopped, as if it had shown and faded.
  void stock(int32_t image, bool pixel, int32_t count, double delay, double duration, const MakeCallbacks& make);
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
  static rt::Ref<gx::GxText> newText();
  static size_t slot(int32_t image, bool pixel) { return size_t(image * 2 + (pixel ? 1 : 0)); }
  // A free entry for the image: one showing it, else one of its kind whose
  // image another entry still shows; null when there is none.
  Entry* spare(int32_t image, bool pixel);
  Entry& addEntry(int32_t image, bool pixel);
  Entry* find(const gx::GxBasic* basic);
  const Entry* find(const gx::GxBasic* basic) const;

  std::array<std::string, IMAGES * 2> keys_;
  std::array<rt::Ref<gx::GxFramesCollection>, IMAGES * 2> frames_;  // each image's, once loaded
  std::array<int32_t, IMAGES * 2> showing_{};                       // entries showing each image
  rt::Ref<rt::Record> fadeOut_;  // {alpha: 0}
  std::vector<Entry> sprites_;
  std::vector<TextEntry> texts_;
};

}  // namespace game
