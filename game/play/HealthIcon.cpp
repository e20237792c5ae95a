/*
 * Builds a portrait sprite from the shared icon grid, registers one animation per table row and
 * plays the one named after the character. From then on update only moves it, keeping it next to
 * the tracked sprite when there is one.
 */
#include "game/play/HealthIcon.h"

#include <vector>

#include "game/data/Paths.h"
#include "runtime/Record.h"

namespace game {

namespace {

constexpr int32_t CELL = 150;

struct IconCells {
  const char* name;
  std::vector<int32_t> cells;
};

const std::vector<IconCells>& iconTable() {
  // The numbers are cell indices in the grid. A row may repeat a cell, as bf-pixel does with 21,
  // so both faces look alike, or hold just one, as gf does with 16.
  static const std::vector<IconCells> table = {
      {"bf", {0, 1}},          {"bf-car", {0, 1}},         {"bf-christmas", {0, 1}},     {"bf-pixel", {21, 21}},
      {"spooky", {2, 3}},      {"rook", {4, 5}},           {"mom", {6, 7}},              {"mom-car", {6, 7}},
      {"ironhelm", {8, 9}},    {"face", {10, 11}},         {"dad", {12, 13}},            {"senpai", {22, 22}},
      {"senpai-angry", {22, 22}}, {"spirit", {23, 23}},    {"bf-old", {14, 15}},         {"gf", {16}},
      {"gf-christmas", {16}},  {"gf-pixel", {16}},         {"parents-christmas", {17, 18}}, {"monster", {19, 20}},
      {"monster-christmas", {19, 20}}, {"bf-X", {0, 1}},   {"ferris", {24, 25}},         {"marlo", {26, 27}},
      {"marloX", {28, 29}},
  };
  return table;
}

// Pixel-art portraits stay sharp.
bool isPixelArt(const std::string& character) {
  // Whole names are compared, so a new pixel character needs an entry here as well as in the
  // table.
  return character == "bf-pixel" || character == "gf-pixel" || character == "senpai" || character == "senpai-angry" ||
         character == "spirit";
}

}  // namespace

void HealthIcon::construct(std::string character, bool isPlayer) {
  gx::GxSprite::construct(0, 0);
  loadGraphic(rt::Value(Paths::getPath("images/iconGrid.png", "IMAGE")), true, CELL, CELL);
  antialiasing = true;
  for (const IconCells& row : iconTable()) {
    std::vector<rt::Value> frames;
    for (int32_t cell : row.cells) frames.emplace_back(cell);
    // The flip is given to each animation as it is added, so isPlayer cannot be changed later
    // through this class.
    animation->add(row.name, rt::newArray(std::move(frames)), 0, false, isPlayer);
  }
  animation->play(character);
  // Overrides the smoothing switched on above for every icon.
  if (isPixelArt(character)) antialiasing = false;
  scrollFactor->set(0, 0);
}

void HealthIcon::update(double elapsed) {
  // A tracker at x 100, y 50 and 300 wide puts the icon at x 410, y 20. Without a tracker the
  // position is left alone.
  gx::GxSprite::update(elapsed);
  // The tracker may be a sprite group (a song name): its size is its
  // members' extent, which only the getter gives.
  if (sprTracker_) setPosition(sprTracker_->x + sprTracker_->get_width() + 10, sprTracker_->y - 30);
}

GX_DEFINE_CLASS(HealthIcon, "game.play.HealthIcon") {
  c.field("sprTracker", &HealthIcon::sprTracker_).method("update", &HealthIcon::update);
}

}  // namespace game
