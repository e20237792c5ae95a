#pragma once
// The built-in table of singers: for each character key the atlas, the
// animations with their drawing offsets, and the steps that finish the
// sprite (the first animation, pixel scaling, flips). Nothing of it is read
// from files; a Character applies the entry whose key matches its own.
#include <cstdint>
#include <span>
#include <string_view>

namespace game {

enum class AtlasFormat : uint8_t { Sparrow, Packer };

// One animation row. By prefix when indices is empty, else the frames named
// prefix + each index in turn.
struct CharacterAnim {
  const char* name;
  const char* prefix;
  std::span<const int32_t> indices;
  int32_t rate;
  bool looped;
  bool hasOffset;  // false: no pair is stored, the animation plays at (0, 0)
  double x, y;
  const char* playerPrefix;  // the prefix on the player's side when it differs (null: the same)
};

// The steps after the offsets, in the entry's order.
enum class CharacterStep : uint8_t {
  PlayInitial,     // playAnim of the entry's initial animation
  PixelScale,      // width × 6, height alike
  PixelZoom,       // width × the play state's current pixel zoom
  UpdateHitbox,
  ShrinkHitbox,    // width and height each 100 smaller
  NoAntialiasing,
  FlipX,
};

// An offset that differs from the shared animation set.
struct CharacterOffset {
  const char* name;
  double x, y;
};

struct CharacterEntry {
  const char* key;
  const char* atlas;    // below "images/"
  const char* library;  // null: the current level, then "shared", then the default folder
  AtlasFormat format;
  std::span<const CharacterAnim> anims;
  std::span<const CharacterOffset> offsets;  // after the rows' own
  const char* initial;
  std::span<const CharacterStep> steps;
  int32_t frameCountLine;  // the diagnostic line that reports the atlas's frame count (0: none)
};

// All 25 entries in the order keys are tried.
std::span<const CharacterEntry> characterCatalogue();
// The first entry whose key equals key exactly; null for none.
const CharacterEntry* findCharacter(std::string_view key);

}  // namespace game
