// Every atlas entry, given its reader's calls, gives each animation at least
// one frame and every listed index, and only frames of its own prefix (so
// prefixes that begin one another share no frame); grid sheets have the
// cells their readers index; the characters' figures are whole in every
// frame.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/render/GxAnimation.h"
#include "engine/render/GxAnimationController.h"
#include "engine/render/GxSprite.h"
#include "platform/assets/Assets.h"
#include "tests/content/AssetLookup.h"

namespace gxtest::content {
namespace {

class Atlases : public ContentTest {};

// The frame names an animation shows.
std::vector<std::string> shownNames(const gx::GxSprite& sprite, const std::string& name) {
  std::vector<std::string> out;
  auto anim = sprite.animation->getByName(name);
  if (!anim || !anim->frames) return out;
  for (int32_t i = 0; i < anim->frames->length(); ++i) {
    auto f = sprite.frames->frames.at(size_t(anim->frames->get(i).asInt()));
    out.push_back(f->name ? *f->name : std::string());
  }
  return out;
}

bool ownFrame(const std::string& frame, const std::string& prefix) {
  if (frame.size() != prefix.size() + 4 || frame.compare(0, prefix.size(), prefix) != 0) return false;
  for (size_t i = prefix.size(); i < frame.size(); ++i)
    if (frame[i] < '0' || frame[i] > '9') return false;
  return true;
}

// Adds one animation as its reader does and returns the frames it shows.
std::vector<std::string> addAsReader(gx::GxSprite& sprite, const Json& row) {
  const std::string name = row.at("name").get<std::string>(), prefix = row.at("prefix").get<std::string>();
  if (row.at("indices").is_null()) {
    sprite.animation->addByPrefix(name, prefix, 24, false);
  } else {
    sprite.animation->addByIndices(name, prefix, row.at("indices").get<std::vector<int32_t>>(), "", 24, false);
  }
  return shownNames(sprite, name);
}

TEST_F(Atlases, EveryAnimationFindsItsOwnFramesAndEveryIndex) {
  for (const Json& e : entriesOf({"sparrow", "packer"})) {
    SCOPED_TRACE(e.at("id").get<std::string>());
    auto atlas = loadAtlas(e);
    ASSERT_TRUE(atlas);
    for (const Json& row : e.at("animations")) {
      const std::string prefix = row.at("prefix").get<std::string>();
      SCOPED_TRACE(prefix);
      auto sprite = rt::New<gx::GxSprite>();
      sprite->set_frames(atlas);
      std::vector<std::string> names = addAsReader(*sprite, row);
      ASSERT_FALSE(names.empty());
      if (!row.at("indices").is_null()) {
        const auto indices = row.at("indices").get<std::vector<int32_t>>();
        ASSERT_EQ(names.size(), indices.size());
        for (size_t i = 0; i < indices.size(); ++i) {
          char digits[8];
          std::snprintf(digits, sizeof digits, "%04d", indices[i]);
          EXPECT_EQ(names[i], prefix + digits);
        }
      }
      // A shorter prefix may reach the frames of a longer one only when both
      // rows are the same animation (the customisation screen's strums read
      // the play state's strum frames).
      std::vector<std::string> own{prefix};
      for (const Json& other : e.at("animations")) {
        const std::string p = other.at("prefix").get<std::string>();
        if (p != prefix && p.starts_with(prefix) && other.at("name") == row.at("name")) own.push_back(p);
      }
      for (const std::string& n : names) {
        EXPECT_TRUE(std::any_of(own.begin(), own.end(), [&](const std::string& p) { return ownFrame(n, p); })) << n;
      }
    }
    if (e.contains("frames")) {
      EXPECT_EQ(atlas->get_numFrames(), e.at("frames").get<int32_t>());
    }
  }
}

// The prefixes of one atlas where one begins the other, or that read alike:
// each animation keeps to its own frames.
TEST_F(Atlases, PrefixPairsShareNoFrame) {
  struct Pair {
    const char* atlas;
    const char* a;
    const char* b;
  };
  const Pair pairs[] = {
      {"characters/BOYFRIEND", "BF NOTE UP0", "BF NOTE UP MISS"},
      {"characters/BOYFRIEND", "BF NOTE LEFT0", "BF NOTE LEFT MISS"},
      {"characters/Mom_Assets", "Mom Pose Left", "Mom Left Pose"},
      {"titleFerris", "titleFerris move0000", "titleFerris move0001"},
      {"characters/Rook_BPL_assetss", "Rook NOTE LEFT0", "Rook NOTE LEFT miss"},
  };
  for (const Pair& p : pairs) {
    SCOPED_TRACE(std::string(p.atlas) + ": " + p.a + " / " + p.b);
    const Json* entry = nullptr;
    for (const Json& e : content().inventory.at("entries"))
      if (e.at("kind") == "sparrow" && e.at("key") == p.atlas) entry = &e;
    ASSERT_NE(entry, nullptr);
    auto atlas = loadAtlas(*entry);
    ASSERT_TRUE(atlas);
    auto sprite = rt::New<gx::GxSprite>();
    sprite->set_frames(atlas);
    sprite->animation->addByPrefix("a", p.a, 24, false);
    sprite->animation->addByPrefix("b", p.b, 24, false);
    std::vector<std::string> a = shownNames(*sprite, "a"), b = shownNames(*sprite, "b");
    ASSERT_FALSE(a.empty());
    ASSERT_FALSE(b.empty());
    for (const std::string& n : a) {
      EXPECT_EQ(std::find(b.begin(), b.end(), n), b.end()) << n;
    }
  }
  // "GF Dancing Beat" is read by index: its numbers skip the frames of the
  // hair rows, whose names begin with it.
  const Json* gf = nullptr;
  for (const Json& e : content().inventory.at("entries"))
    if (e.at("key") == "characters/GF_assets") gf = &e;
  ASSERT_NE(gf, nullptr);
  auto sprite = rt::New<gx::GxSprite>();
  sprite->set_frames(loadAtlas(*gf));
  sprite->animation->addByIndices("danceRight", "GF Dancing Beat", {15, 16, 29}, "", 24, false);
  EXPECT_EQ(shownNames(*sprite, "danceRight"),
            (std::vector<std::string>{"GF Dancing Beat0015", "GF Dancing Beat0016", "GF Dancing Beat0029"}));
}

TEST_F(Atlases, GridSheetsHoldTheCellsTheirReadersIndex) {
  for (const Json& e : entriesOf({"grid"})) {
    SCOPED_TRACE(e.at("id").get<std::string>());
    auto bitmap = platform::Assets::getBitmapData(fileId(e), false);
    ASSERT_TRUE(bitmap);
    const int32_t cw = e.at("cell").at(0).get<int32_t>(), ch = e.at("cell").at(1).get<int32_t>();
    EXPECT_EQ(bitmap->get_width() % cw, 0);
    EXPECT_EQ(bitmap->get_height() % ch, 0);
    EXPECT_GE((bitmap->get_width() / cw) * (bitmap->get_height() / ch), e.at("cells").get<int32_t>());
  }
}

// A figure cut by its frame's edge shows ink on the frame's outermost rows or
// columns; our characters keep a clear margin there in every pose.
TEST_F(Atlases, CharacterFiguresStayInsideTheirFrames) {
  size_t checked = 0;
  for (const Json& e : entriesOf({"sparrow", "packer"})) {
    if (e.at("reader").get<std::string>() != "Character") continue;
    SCOPED_TRACE(e.at("id").get<std::string>());
    auto atlas = loadAtlas(e);
    auto sheet = platform::Assets::getBitmapData(fileId(e), false);
    ASSERT_TRUE(atlas && sheet);
    for (const auto& f : atlas->frames) {
      const int32_t x0 = int32_t(f->frame->x), y0 = int32_t(f->frame->y);
      const int32_t x1 = x0 + int32_t(f->frame->width) - 1, y1 = y0 + int32_t(f->frame->height) - 1;
      auto inked = [&](int32_t x, int32_t y) { return (uint32_t(sheet->getPixel32(x, y)) >> 24) != 0; };
      bool cut = false;
      for (int32_t x = x0; x <= x1 && !cut; ++x) cut = inked(x, y0) || inked(x, y1);
      for (int32_t y = y0; y <= y1 && !cut; ++y) cut = inked(x0, y) || inked(x1, y);
      EXPECT_FALSE(cut) << (f->name ? *f->name : std::string()) << ": ink on the frame's edge";
      ++checked;
    }
  }
  EXPECT_GT(checked, 0u);
}

}  // namespace
}  // namespace gxtest::content
