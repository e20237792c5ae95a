#pragma once
// The sprites and texts of the rating pop-ups, kept for reuse. A hit shows
// up to six of them and each lives a beat or two, so a song would otherwise
// load, add and drop thousands. A pop-up takes a free sprite of the same
// image (or makes one), set back to how a new one starts; when its fade
// ends it is taken off the screen and given back here.
#include <array>
#include <string>
#include <vector>

#include "engine/render/GxSprite.h"
#include "engine/render/GxText.h"
#include "runtime/Record.h"

namespace game {

class RatingPopUps {
 public:
  // The images a pop-up shows, by kind.
  enum Image { SICK, GOOD, BAD, SHIT, COMBO, NUM0 };  // NUM0 + digit for the digits
  static constexpr int32_t IMAGES = NUM0 + 10;

  // The image key of a kind ("weeb/pixelUI/<name>-pixel" on the pixel stages).
  const std::string& key(int32_t image, bool pixel);
  // The kind of a rating name; SHIT for any other.
  static int32_t ratingImage(const std::string& rating);

  // A sprite of the image, alive, at (0, 0) at rest, scale 1, opaque,
  // without smoothing, its hitbox the frame's.
  rt::Ref<gx::GxSprite> sprite(int32_t image, bool pixel);
  // A text as a new one starts: "", no border, alpha 1, at rest.
  rt::Ref<gx::GxText> text();
  // Back for reuse (killed; the caller takes it off the screen).
  void release(const rt::Ref<gx::GxBasic>& basic);
  size_t size() const { return sprites_.size() + texts_.size(); }
  // The fade's target, {alpha: 0}, shared by every pop-up tween.
  const rt::Ref<rt::Record>& fadeOut();

 private:
  struct Entry {
    int32_t image = 0;
    bool pixel = false;
    bool free = false;
    rt::Ref<gx::GxSprite> sprite;
  };
  struct TextEntry {
    bool free = false;
    rt::Ref<gx::GxText> text;
  };
  static void rest(gx::GxSprite& s);

  std::array<std::string, IMAGES * 2> keys_;
  rt::Ref<rt::Record> fadeOut_;
  std::vector<Entry> sprites_;
  std::vector<TextEntry> texts_;
};

}  // namespace game
