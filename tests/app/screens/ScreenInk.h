#pragma once
// What a sprite really draws: the box of its ink (the pixels of its current
// frame with alpha above 1/8, not the frame, whose transparent margins are
// the art's business) placed as its camera shows it, in the game's 1280 x 720
// coordinates; and the shape of that ink, to compare two frames by their
// outline whatever their colours and sizes.
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "engine/render/GxSprite.h"

namespace screentest {

struct Box {
  double left = 0, top = 0, right = 0, bottom = 0;

  bool overlaps(const Box& o) const { return left < o.right && o.left < right && top < o.bottom && o.top < bottom; }
  bool contains(const Box& o) const {
    return o.left >= left && o.right <= right && o.top >= top && o.bottom <= bottom;
  }
  void add(const Box& o);
  std::string str() const;
};

// The whole view of the game.
constexpr Box VIEW{0, 0, 1280, 720};

// The visible cameras the sprite draws into, in its list's order.
std::vector<gx::GxCamera*> camerasOf(gx::GxSprite& sprite);

// The sprite's ink on the screen through the given camera, or through the
// first visible camera it draws into; none for a sprite that draws nothing.
std::optional<Box> inkBox(gx::GxSprite& sprite, gx::GxCamera& camera);
std::optional<Box> inkBox(gx::GxSprite& sprite);

// A box of the sprite's current frame (in the frame's own pixels, its
// corner at the untrimmed frame's corner) placed as the camera shows it.
Box placedBox(gx::GxSprite& sprite, gx::GxCamera& camera, const Box& inFrame);

// The ink of the sprite's current frame as drawn (flips applied), stretched
// over a grid of SIZE x SIZE cells.
struct Shape {
  static constexpr int32_t SIZE = 16;
  std::array<bool, SIZE * SIZE> cells{};
};
Shape shapeOf(gx::GxSprite& sprite);

// How alike two shapes are: the cells inked in both over those inked in
// either (1 for the same shape).
double likeness(const Shape& a, const Shape& b);

}  // namespace screentest
