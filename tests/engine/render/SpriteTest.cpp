// Sprites: loading and frames, the graphic's use count, sizes and hitbox,
// colour and clipping, the on-screen test and the draw path.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/GxG.h"
#include "engine/core/GxTypedGroup.h"
#include "engine/graphics/BitmapFrontEnd.h"
#include "engine/math/GxPoint.h"
#include "engine/render/GxBGSprite.h"
#include "engine/render/GxSprite.h"
#include "runtime/Reflect.h"
#include "tests/engine/render/RenderFixture.h"
#include "tests/engine/render/access/GxSpriteAccess.h"

using gx::GxSprite;
using gxtest::SpriteAccess;
using rt::Ref;
using rt::Value;

namespace {

class LoggedSprite : public GxSprite {
  GX_CLASS(LoggedSprite, GxSprite)
 public:
  std::vector<std::string> calls;
  double set_x(double v) override {
    calls.push_back("x");
    return GxSprite::set_x(v);
  }
};

class Sprites : public gxtest::RenderTest {
 protected:
  Ref<GxSprite> solid(int32_t w, int32_t h, gx::GxColor c = gx::GxColor::WHITE) {
    auto s = rt::New<GxSprite>();
    s->makeGraphic(w, h, c);
    return s;
  }
};

}  // namespace

GX_DEFINE_CLASS(LoggedSprite, "fx.LoggedSprite") {}

TEST_F(Sprites, LoadGraphicCutsFramesOnlyWhenAnimated) {
  assets->addImage("sheet", 240, 80);
  struct Case {
    bool animated;
    int32_t w, h;
    int32_t frames, frameW, frameH;
  };
  for (Case c : {Case{true, 0, 0, 3, 80, 80}, Case{true, 40, 0, 12, 40, 40}, Case{false, 40, 20, 1, 240, 80},
                 Case{true, 60, 40, 8, 60, 40}}) {
    auto s = rt::New<GxSprite>();
    s->loadGraphic(Value("sheet"), c.animated, c.w, c.h);
    EXPECT_EQ(s->numFrames, c.frames) << c.w << "x" << c.h;
    EXPECT_EQ(s->frameWidth, c.frameW);
    EXPECT_EQ(s->frameHeight, c.frameH);
    EXPECT_EQ(s->width, c.frameW);  // the hitbox follows the frame
    EXPECT_EQ(s->origin->x, c.frameW / 2.0);
    EXPECT_EQ(s->animation->frameIndex, 0);
    s->destroy();
  }
  // A source the cache cannot use leaves the sprite as it was.
  auto s = rt::New<GxSprite>(1, 2);
  s->loadGraphic(Value("missing"));
  EXPECT_EQ(s->frames, nullptr);
  EXPECT_EQ(s->graphic, nullptr);
  // Constructed with a source, it loads it.
  auto t = rt::New<GxSprite>(0, 0, Value("sheet"));
  EXPECT_EQ(t->frameWidth, 240);
  t->destroy();
}

TEST_F(Sprites, SolidGraphicsShareTheirKeyUnlessUnique) {
  auto a = solid(10, 10, int32_t(0xFFFF0000));
  auto b = solid(10, 10, int32_t(0xFFFF0000));
  ASSERT_NE(a->graphic, nullptr);
  EXPECT_EQ(a->graphic, b->graphic);
  EXPECT_EQ(a->graphic->key, std::optional<std::string>("10x10:-65536"));
  EXPECT_EQ(a->graphic->get_useCount(), 2);
  auto u1 = rt::New<GxSprite>();
  u1->makeGraphic(10, 10, int32_t(0xFFFF0000), true);
  auto u2 = rt::New<GxSprite>();
  u2->makeGraphic(10, 10, int32_t(0xFFFF0000), true);
  EXPECT_NE(u1->graphic, u2->graphic);
  EXPECT_NE(u1->graphic, a->graphic);

  // The last user gone, the graphic leaves the cache.
  a->destroy();
  EXPECT_NE(gx::GxG::bitmap->get("10x10:-65536"), nullptr);
  b->destroy();
  EXPECT_EQ(gx::GxG::bitmap->get("10x10:-65536"), nullptr);
  EXPECT_EQ(b->graphic, nullptr);
  b->destroy();  // twice is harmless
  u1->destroy();
  u2->destroy();
}

TEST_F(Sprites, ByNameWritesRunTheTypedSetters) {
  auto s = rt::New<LoggedSprite>();
  s->makeGraphic(4, 4);
  s->calls.clear();
  rt::setProperty(Value(s), "x", Value(12));
  EXPECT_EQ(s->calls, (std::vector<std::string>{"x"}));
  rt::setProperty(Value(s), "alpha", Value(2));
  EXPECT_EQ(s->alpha, 1);
  rt::setProperty(Value(s), "alpha", Value(0.25));
  EXPECT_TRUE(s->useColorTransform);
  EXPECT_DOUBLE_EQ(s->colorTransform->alphaMultiplier, 0.25);
  SpriteAccess::updateTrig(*s);
  EXPECT_FALSE(SpriteAccess::_angleChanged(*s));
  rt::setProperty(Value(s), "angle", Value(30));
  EXPECT_EQ(s->angle, 30);
  EXPECT_TRUE(SpriteAccess::_angleChanged(*s));
  // Plain writes store only.
  rt::setField(Value(s), "alpha", Value(5));
  EXPECT_EQ(s->alpha, 5);
  auto made = rt::createInstance(rt::resolveClass("gx.GxSprite"), rt::Args());
  EXPECT_NE(made.as<GxSprite>(), nullptr);
  s->destroy();
}

TEST_F(Sprites, GraphicSizeAndHitbox) {
  auto s = solid(60, 30);
  s->setGraphicSize(0, 90);
  EXPECT_EQ(s->scale->x, 3);
  EXPECT_EQ(s->scale->y, 3);
  EXPECT_EQ(s->width, 60);  // the hitbox waits for updateHitbox
  s->setGraphicSize(-1, -1);
  EXPECT_EQ(s->scale->x, 3);
  s->setGraphicSize(120);
  EXPECT_EQ(s->scale->x, 2);
  EXPECT_EQ(s->scale->y, 2);

  // Nothing loaded: no change, and no infinity.
  auto empty = rt::New<GxSprite>();
  empty->setGraphicSize(100, 100);
  EXPECT_EQ(empty->scale->x, 1);
  EXPECT_EQ(empty->scale->y, 1);

  s->scale->set(1, -3);
  s->updateHitbox();
  EXPECT_EQ(s->width, 60);
  EXPECT_EQ(s->height, 90);
  EXPECT_EQ(s->offset->x, 0);
  EXPECT_EQ(s->offset->y, -30);
  EXPECT_EQ(s->origin->x, 30);
  EXPECT_EQ(s->origin->y, 15);

  s->centerOffsets(true);
  EXPECT_EQ(s->offset->y, -30);
  EXPECT_EQ(s->y, -30);
  s->destroy();
  empty->destroy();
}

TEST_F(Sprites, ColourAndColourTransform) {
  auto s = solid(4, 4);
  EXPECT_EQ(s->set_alpha(2), 1);
  EXPECT_EQ(s->set_alpha(-1), 0);
  EXPECT_TRUE(s->useColorTransform);
  s->set_alpha(1);
  EXPECT_FALSE(s->useColorTransform);

  s->set_color(0x336699);
  EXPECT_TRUE(s->useColorTransform);
  EXPECT_DOUBLE_EQ(s->colorTransform->redMultiplier, 0x33 / 255.0);
  EXPECT_DOUBLE_EQ(s->colorTransform->blueMultiplier, 0x99 / 255.0);

  s->setColorTransform(0.5);
  EXPECT_EQ(int32_t(s->color), 0x80FFFF);
  EXPECT_EQ(s->colorTransform->redMultiplier, 0.5);
  EXPECT_TRUE(s->useColorTransform);
  s->setColorTransform(1, 1, 1, 1, 0, 0, 0, 10);
  EXPECT_FALSE(s->useColorTransform);  // an alpha offset alone does not count
  s->setColorTransform(1, 1, 1, 1, 0, 20);
  EXPECT_TRUE(s->useColorTransform);
  EXPECT_EQ(s->colorTransform->greenOffset, 20);
  s->destroy();
}

TEST_F(Sprites, ClipRectRoundsTheCallersRectangle) {
  auto s = solid(10, 10);
  auto r = gx::GxRect::get(1.5, 2.49, 3.5, -0.5);
  s->set_clipRect(r);
  EXPECT_EQ(s->clipRect, r);
  EXPECT_EQ(r->x, 2);
  EXPECT_EQ(r->y, 2);
  EXPECT_EQ(r->width, 4);
  EXPECT_EQ(r->height, 0);
  EXPECT_EQ(SpriteAccess::_frame(*s)->type, gx::GxFrameKind::EMPTY);

  r->set(2, 2, 4, 3);
  s->set_clipRect(r);
  EXPECT_EQ(SpriteAccess::_frame(*s)->type, gx::GxFrameKind::NORMAL);
  EXPECT_EQ(SpriteAccess::_frame(*s)->frame->width, 4);
  EXPECT_EQ(s->frame->frame->width, 10);  // the shared frame is untouched
  s->set_clipRect(nullptr);
  EXPECT_EQ(SpriteAccess::_frame(*s)->frame->width, 10);
  s->destroy();
  r->put();
}

TEST_F(Sprites, FramesFlipsAndFacing) {
  assets->addImage("sheet", 240, 80);
  auto s = rt::New<GxSprite>();
  s->loadGraphic(Value("sheet"), true);
  s->animation->set_frameIndex(7);  // wraps to 1
  EXPECT_EQ(s->animation->frameIndex, 1);
  EXPECT_EQ(s->frame, s->frames->frames[1]);
  s->animation->set_frameIndex(-1);  // the first frame
  EXPECT_EQ(s->frame, s->frames->frames[0]);
  EXPECT_EQ(s->set_frame(nullptr), s->frames->frames[0]);

  s->setFacingFlip(GxSprite::LEFT, true, false);
  s->set_facing(GxSprite::LEFT);
  EXPECT_TRUE(s->flipX);
  EXPECT_EQ(SpriteAccess::_facingHorizontalMult(*s), -1);
  s->set_facing(GxSprite::UP);  // no entry: the flips stay
  EXPECT_TRUE(s->flipX);
  EXPECT_EQ(s->facing, GxSprite::UP);

  auto empty = rt::New<GxSprite>();
  EXPECT_EQ(empty->set_frame(nullptr), nullptr);
  EXPECT_EQ(empty->frame, nullptr);

  // Clone shares the frames and the graphic.
  auto c = s->clone();
  EXPECT_EQ(c->frames, s->frames);
  EXPECT_EQ(s->graphic->get_useCount(), 2);
  c->destroy();
  s->destroy();
  empty->destroy();
}

// A plain sprite with its own motion points steps in place; a subclass, or
// one given a point of another class, steps through the setters (each write
// seen). Both come to the same state, bit for bit.
TEST_F(Sprites, APlainSpriteMovesAndTurnsAsItsSettersWould) {
  struct Case {
    const char* name;
    double vx, vy, ax, ay, dx, dy, mx, my;
    double av, aa, ad, ma;
  };
  const Case cases[] = {
      {"still", 0, 0, 0, 0, 0, 0, 10000, 10000, 0, 0, 0, 10000},
      {"drifting and turning", 37.5, -12.25, 0, 0, 0, 0, 10000, 10000, 57.29, 0, 0, 10000},
      {"accelerating to the limits", 10, 0, 400, -300, 0, 0, 60, 45, 5, 900, 0, 40},
      {"slowed by drag", 120, -80, 0, 0, 200, 150, 10000, 10000, 90, 0, 300, 10000},
      {"pushed against drag", -30, 20, -50, 50, 200, 150, 100, 100, -45, 30, 100, 60},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto plain = rt::New<GxSprite>(3.5, -7.25);
    auto sub = rt::New<LoggedSprite>(3.5, -7.25);
    auto pointed = rt::New<GxSprite>(3.5, -7.25);
    int writes = 0;
    pointed->velocity = rt::New<gx::GxCallbackPoint>(rt::fn([&writes](rt::Args) {
      ++writes;
      return Value();
    }));
    for (GxSprite* s : {plain.get(), static_cast<GxSprite*>(sub.get()), pointed.get()}) {
      s->velocity->set(c.vx, c.vy);
      s->acceleration->set(c.ax, c.ay);
      s->drag->set(c.dx, c.dy);
      s->maxVelocity->set(c.mx, c.my);
      s->angularVelocity = c.av, s->angularAcceleration = c.aa, s->angularDrag = c.ad, s->maxAngular = c.ma;
      s->touching = GxSprite::FLOOR;
    }
    writes = 0;
    sub->calls.clear();
    for (int frame = 0; frame < 5; ++frame)
      for (GxSprite* s : {plain.get(), static_cast<GxSprite*>(sub.get()), pointed.get()})
        s->update(1.0 / 60 + frame * 0.01);
    EXPECT_EQ(sub->calls.size(), 5u);
    EXPECT_EQ(writes, 20);  // two writes an axis a step
    for (GxSprite* s : {static_cast<GxSprite*>(sub.get()), pointed.get()}) {
      EXPECT_EQ(s->x, plain->x);
      EXPECT_EQ(s->y, plain->y);
      EXPECT_EQ(s->angle, plain->angle);
      EXPECT_EQ(s->angularVelocity, plain->angularVelocity);
      EXPECT_EQ(s->velocity->x, plain->velocity->x);
      EXPECT_EQ(s->velocity->y, plain->velocity->y);
      EXPECT_EQ(s->last->x, plain->last->x);
      EXPECT_EQ(s->last->y, plain->last->y);
      EXPECT_EQ(s->wasTouching, plain->wasTouching);
      EXPECT_EQ(s->touching, plain->touching);
    }
    EXPECT_EQ(plain->touching, GxSprite::NONE);
    EXPECT_EQ(plain->wasTouching, GxSprite::NONE);  // the second step's
    for (GxSprite* s : {plain.get(), static_cast<GxSprite*>(sub.get()), pointed.get()}) s->destroy();
  }
}

// The sprites showing a frame hold it together with one reference of its own:
// whichever way each came to show it (the controller on a plain sprite or a
// subclass, the setter, a plain by-name write), the frame stays alive while
// one of them shows it and is let go with the last.
TEST_F(Sprites, SpritesShowingAFrameHoldItTogetherUntilTheLastLetsGo) {
  assets->addImage("sheet", 240, 80);
  std::vector<Ref<GxSprite>> sprites;
  for (int i = 0; i < 3; ++i) sprites.push_back(rt::New<GxSprite>());
  sprites.push_back(rt::New<LoggedSprite>());  // shows through its own table
  for (auto& s : sprites) s->loadGraphic(Value("sheet"), true, 40, 40);
  ASSERT_EQ(sprites[0]->frames, sprites[3]->frames);  // one sheet's frames
  const auto& sheet = sprites[0]->frames->frames;
  ASSERT_GE(sheet.size(), 4u);
  const int32_t held = sheet[2]->refCount();  // the collection's and the shown frame 0's

  struct Step {
    const char* how;
    std::function<void(GxSprite&)> show;
  };
  const std::vector<Step> steps = {
      {"the controller", [](GxSprite& s) { s.animation->set_frameIndex(2); }},
      {"the controller with a callback",
       [](GxSprite& s) {
         s.animation->callback = rt::fn([](rt::Args) { return Value(); });
         s.animation->set_frameIndex(2);
         s.animation->callback = nullptr;
       }},
      {"the setter", [&](GxSprite& s) { s.set_frame(sheet[2]); }},
      {"a plain write", [&](GxSprite& s) { rt::setField(Value(Ref<GxSprite>(&s)), "frame", Value(sheet[2])); }},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.how);
    for (auto& s : sprites) {
      step.show(*s);
      EXPECT_EQ(s->frame, sheet[2]);
      EXPECT_EQ(sheet[2]->refCount(), held + 1);
    }
    // Read by name, the frame is a reference like any other.
    Value read = rt::field(Value(sprites[3]), "frame");
    EXPECT_EQ(read.as<gx::GxFrame>(), sheet[2].get());
    EXPECT_EQ(sheet[2]->refCount(), held + 2);
    read = Value();
    for (auto& s : sprites) {
      EXPECT_EQ(sheet[2]->refCount(), held + 1);
      s->animation->set_frameIndex(3);
    }
    EXPECT_EQ(sheet[2]->refCount(), held);
    EXPECT_EQ(sheet[3]->refCount(), held + 1);
  }

  // A frame nothing else holds lives on in the sprites showing it.
  Ref<gx::GxFrame> own = sheet[1]->copyTo(nullptr);
  gx::GxFrame* alone = own.get();
  for (auto& s : sprites) s->set_frame(own);
  own = nullptr;
  EXPECT_EQ(alone->refCount(), 1);
  sprites[0]->destroy();
  sprites[0] = nullptr;
  EXPECT_EQ(sprites[1]->frame.get(), alone);
  EXPECT_EQ(alone->refCount(), 1);
  Ref<gx::GxFrame> kept(alone);  // held from outside again, then the sprites go
  for (size_t i = 1; i < sprites.size(); ++i) sprites[i]->destroy();
  sprites.clear();
  EXPECT_EQ(kept->refCount(), 1);
}

TEST_F(Sprites, RotatedSpritesAreOnScreenByTheirEnclosingSquare) {
  // 100 x 100, origin at its centre: the square's corners reach 70.7 from it.
  auto s = solid(100, 100);
  s->set_x(-115);  // the unrotated box ends at -15
  EXPECT_FALSE(s->isOnScreen());
  s->set_angle(45);
  EXPECT_TRUE(s->isOnScreen());
  s->set_x(-125);  // the square ends at about -4.3
  EXPECT_FALSE(s->isOnScreen());
  // Scaled up, the square grows with the scale.
  s->scale->set(2, 2);
  EXPECT_TRUE(s->isOnScreen());
  s->destroy();
}

// A group's update and draw ask each member a few slots ahead for the lines
// it will read and for its current animation: members without one (stopped,
// destroyed, not sprites, holes) and a member dropped by another's update
// are passed by, and every sprite still steps once a walk.
TEST_F(Sprites, GroupWalksAskAheadOfEveryKindOfMember) {
  assets->addImage("sheet", 240, 80);
  mainCamera();
  auto group = rt::New<gx::GxGroup>();
  std::vector<Ref<GxSprite>> playing;
  const auto animated = [&] {
    auto s = rt::New<GxSprite>();
    s->loadGraphic(Value("sheet"), true, 40, 40);
    s->animation->add("run", rt::newArray({Value(0), Value(1), Value(2), Value(3)}), 10);
    s->animation->play(std::string("run"));
    group->add(s);
    return s;
  };
  for (int i = 0; i < 3; ++i) playing.push_back(animated());
  animated()->animation->play(std::nullopt);  // stopped: no current animation
  auto destroyed = animated();
  destroyed->destroy();  // no controller left
  group->add(rt::New<gx::GxBasic>());
  auto dropped = animated();
  group->add(rt::New<GxSprite>());  // nothing loaded: drawn as the placeholder
  for (int i = 0; i < 3; ++i) playing.push_back(animated());
  auto hole = animated();
  group->remove(hole);  // leaves an empty slot
  for (int i = 0; i < 4; ++i) playing.push_back(animated());
  // A member whose first frame change drops the sprite two slots further
  // on, freeing it (nothing else holds it).
  GxSprite* victim = playing[3].get();
  playing.erase(playing.begin() + 3);
  dropped->animation->callback = rt::fn([&group, &victim](rt::Args) {
    if (victim) group->remove(Ref<gx::GxBasic>(victim));
    victim = nullptr;
    return Value();
  });
  dropped = nullptr;

  for (int frame = 1; frame <= 3; ++frame) {
    group->update(0.11);
    group->draw();
    for (const auto& s : playing) EXPECT_EQ(s->animation->frameIndex, frame) << "frame " << frame;
  }
  EXPECT_EQ(victim, nullptr);
  EXPECT_TRUE(destroyed->animation == nullptr);
}
