// What the sprite's draw path keeps between frames never goes stale: after a
// change of frame, flip, scale, origin, angle, colour, alpha or clip
// rectangle, the very next frame records the same quad on the recording back
// end as a sprite set up with the changed values from scratch and drawn once.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/GxG.h"
#include "engine/graphics/frames/GxFrame.h"
#include "engine/math/GxRect.h"
#include "engine/render/GxCamera.h"
#include "engine/render/GxSprite.h"
#include "platform/bitmap/BitmapData.h"
#include "platform/bitmap/Graphics.h"
#include "platform/gpu/RecordingBackend.h"
#include "platform/gpu/Renderer.h"
#include "runtime/Reflect.h"
#include "tests/engine/render/RenderFixture.h"

using gx::GxSprite;
using platform::gpu::DrawRecord;
using platform::gpu::FrameData;

namespace {

struct Change {
  const char* name;
  std::function<void(GxSprite&)> apply;
  // Done to both sprites first (the changed one is drawn once after it).
  std::function<void(GxSprite&)> setup = {};
};

void clip(GxSprite& s, double x, double y, double w, double h) { s.set_clipRect(rt::New<gx::GxRect>(x, y, w, h)); }

// The frame's textured draws, as the back end received them.
struct Recorded {
  std::vector<float> vertices;
  std::vector<DrawRecord> records;
};

class SpriteCache : public gxtest::RenderTest {
 protected:
  platform::gpu::RecordingBackend backend;
  platform::gpu::Renderer renderer{backend};
  rt::Ref<platform::BitmapData> sheet;

  void SetUp() override {
    gxtest::RenderTest::SetUp();
    // Four 16 x 16 tiles of different colours, so a stale frame shows.
    sheet = rt::New<platform::BitmapData>(64, 16, true, 0);
    for (int32_t x = 0; x < 64; ++x)
      for (int32_t y = 0; y < 16; ++y) sheet->setPixel32(x, y, int32_t(0xFF000000u | uint32_t(x * 4) << 16 | uint32_t(y)));
  }

  // A turned, scaled, tinted sprite showing its second tile.
  rt::Ref<GxSprite> sprite() {
    auto s = rt::New<GxSprite>(100.25, 40.5);
    s->loadGraphic(rt::Value(sheet), true, 16, 16);
    s->animation->set_frameIndex(1);
    s->set_angle(30);
    s->scale->set(1.5, 0.75);
    s->set_color(gx::GxColor(0x80C0FF));
    return s;
  }

  // One frame of the main camera with the sprite drawn into it.
  Recorded frameOf(GxSprite& s) {
    gx::GxCamera& c = *gx::GxG::camera;
    c.clearDrawStack();
    c.canvasGraphics()->clear();
    s.draw();
    c.render();
    renderer.beginFrame(640, 360);
    renderer.pushObject({});
    renderer.drawList(c.canvasGraphics()->drawList());
    renderer.popObject();
    renderer.endFrame();
    const FrameData& f = backend.last;
    Recorded out;
    for (const DrawRecord& r : f.records) {
      if (r.textureCount == 0) continue;
      out.records.push_back(r);
      const float* v = f.vertices.data() + r.firstFloat;
      out.vertices.insert(out.vertices.end(), v, v + size_t(r.vertexCount) * r.stride);
    }
    return out;
  }

  // Empty when the two frames recorded the same draws, else the first
  // difference.
  static std::string difference(const Recorded& a, const Recorded& b) {
    if (a.records.size() != b.records.size()) return "draw count";
    if (a.vertices.size() != b.vertices.size()) return "vertex count";
    for (size_t i = 0; i < a.vertices.size(); ++i)
      if (a.vertices[i] != b.vertices[i])
        return "float " + std::to_string(i) + ": " + std::to_string(a.vertices[i]) + " vs " + std::to_string(b.vertices[i]);
    for (size_t i = 0; i < a.records.size(); ++i) {
      const DrawRecord &x = a.records[i], &y = b.records[i];
      if (x.program != y.program || x.stride != y.stride) return "program";
      if (x.alpha != y.alpha) return "alpha";
      for (int k = 0; k < 4; ++k)
        if (x.colorMultiplier[k] != y.colorMultiplier[k] || x.colorOffset[k] != y.colorOffset[k]) return "colour";
    }
    return "";
  }
};

TEST_F(SpriteCache, EveryChangeShowsOnTheVeryNextDraw) {
  const std::vector<Change> changes = {
      {"frame", [](GxSprite& s) { s.animation->set_frameIndex(3); }},
      {"frame of a playing animation", [](GxSprite& s) {
         s.animation->add("walk", [] {
           auto a = rt::New<rt::Array>();
           a->items = {rt::Value(2), rt::Value(0)};
           return a;
         }(), 10);
         s.animation->play(std::string("walk"), true);
       }},
      {"flip x", [](GxSprite& s) { s.set_flipX(true); }},
      {"flip y", [](GxSprite& s) { s.set_flipY(true); }},
      {"scale", [](GxSprite& s) { s.scale->set(-2, 1.25); }},
      {"origin", [](GxSprite& s) { s.origin->set(3, 11); }},
      {"angle", [](GxSprite& s) { s.set_angle(-75); }},
      {"angle back to zero", [](GxSprite& s) { s.set_angle(0); }},
      {"position", [](GxSprite& s) { s.setPosition(7.5, 300); }},
      {"colour", [](GxSprite& s) { s.set_color(gx::GxColor(0x204060)); }},
      {"colour back to white", [](GxSprite& s) { s.set_color(gx::GxColor::WHITE); }},
      {"alpha", [](GxSprite& s) { s.set_alpha(0.25); }},
      {"colour offsets", [](GxSprite& s) { s.setColorTransform(1, 0.5, 1, 1, 40, 0, -20, 0); }},
      {"clip", [](GxSprite& s) { clip(s, 2, 3, 10, 9); }},
      {"clip moved", [](GxSprite& s) { clip(s, 5, 0, 11, 16); }, [](GxSprite& s) { clip(s, 2, 3, 10, 9); }},
      {"clip removed", [](GxSprite& s) { s.set_clipRect(nullptr); }, [](GxSprite& s) { clip(s, 2, 3, 10, 9); }},
      {"frame under a clip", [](GxSprite& s) { s.animation->set_frameIndex(3); },
       [](GxSprite& s) { clip(s, 2, 3, 10, 9); }},
      {"clip after a frame change", [](GxSprite& s) { clip(s, 1, 1, 8, 8); },
       [](GxSprite& s) { s.animation->set_frameIndex(2); }},
  };
  for (const Change& change : changes) {
    auto subject = sprite();
    if (change.setup) change.setup(*subject);
    const Recorded before = frameOf(*subject);
    change.apply(*subject);
    const Recorded after = frameOf(*subject);

    auto fresh = sprite();
    if (change.setup) change.setup(*fresh);
    change.apply(*fresh);
    const Recorded want = frameOf(*fresh);
    EXPECT_EQ(difference(after, want), "") << change.name;
    // The change shows at all, else the comparison proves nothing.
    EXPECT_NE(difference(before, want), "") << change.name;
  }
}

// A destroyed sprite's clipped copy serves the next sprite of the graphic
// that clips a frame, and draws what a new copy would; a copy something else
// still holds (read by name) is never handed on.
TEST_F(SpriteCache, AClippedCopyIsHandedOnOnlyWhenNothingHoldsIt) {
  const auto drawn = [](GxSprite& s) { return rt::field(rt::Value(rt::Ref<GxSprite>(&s)), "_frame").as<gx::GxFrame>(); };
  auto reference = sprite();
  clip(*reference, 1, 1, 8, 8);
  const Recorded want = frameOf(*reference);

  auto first = sprite();
  clip(*first, 2, 3, 10, 9);
  const gx::GxFrame* copy = drawn(*first);
  first->destroy();
  first = nullptr;
  auto second = sprite();
  clip(*second, 1, 1, 8, 8);
  EXPECT_EQ(drawn(*second), copy);
  EXPECT_EQ(difference(frameOf(*second), want), "");

  const rt::Value held = rt::field(rt::Value(second), "_frame");
  second->destroy();
  second = nullptr;
  auto third = sprite();
  clip(*third, 1, 1, 8, 8);
  EXPECT_NE(drawn(*third), held.as<gx::GxFrame>());
  EXPECT_EQ(difference(frameOf(*third), want), "");
}

}  // namespace
