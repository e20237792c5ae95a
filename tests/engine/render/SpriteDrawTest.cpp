// The sprite's draw path through the real camera's draw stack: the matrix
// each sprite queues, what is skipped, the placeholder image and the
// sub-state background.
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/GxG.h"
#include "engine/graphics/BitmapFrontEnd.h"
#include "engine/graphics/frames/GxFramesCollection.h"
#include "engine/render/GxBGSprite.h"
#include "engine/render/GxDrawQuadsItem.h"
#include "engine/render/GxSprite.h"
#include "runtime/Record.h"
#include "runtime/Reflect.h"
#include "tests/engine/render/RenderFixture.h"
#include "tests/engine/render/access/GxCameraAccess.h"
#include "tests/engine/render/access/GxDrawQuadsItemAccess.h"
#include "tests/engine/render/access/GxSpriteAccess.h"

using gx::GxCamera;
using gx::GxSprite;
using gxtest::CameraAccess;
using gxtest::QuadsItemAccess;
using gxtest::SpriteAccess;
using rt::Ref;
using rt::Value;

namespace {

using Matrix6 = std::array<double, 6>;

// Checks what sprites queue for drawing by reading quads straight out of a camera's draw stack. A
// test sets up a sprite, calls draw(), walks the camera's linked items and compares the six matrix
// numbers of a quad (a, b, c, d, tx, ty) with hand-worked values, a step-by-step rebuild or
// another sprite's output. Items pile up from draw to draw, so a test clears the stack before
// drawing again unless the earlier draws queued nothing. One sprite subclass logs and alters the
// draw steps and another changes nothing, which sets the plain class's direct route against the
// general one.
class SpriteDraw : public gxtest::RenderTest {
 protected:
  // The queued items of the camera's frame, oldest first.
  static std::vector<gx::GxDrawQuadsItem*> items(const GxCamera& camera) {
    std::vector<gx::GxDrawQuadsItem*> out;
    // The cast is unchecked, so a test using this helper must queue quads items only.
    for (gx::GxDrawBaseItem* i = CameraAccess::_headOfDrawStack(camera); i; i = i->next)
      out.push_back(static_cast<gx::GxDrawQuadsItem*>(i));
    return out;
  }
  // The matrix of quad q of the camera's only item.
  static Matrix6 matrixOf(const GxCamera& camera, int32_t q = 0) {
    auto list = items(camera);
    Matrix6 m{};
    // Any count but one is recorded as a failure and yields a zero matrix. The early return also
    // keeps list[0] from being read on an empty stack.
    if (list.size() != 1) {
      ADD_FAILURE() << "items: " << list.size();
      return m;
    }
    // Transforms lie flat, six numbers to a quad, so quad 1 starts at index 6.
    for (int32_t i = 0; i < 6; ++i) m[size_t(i)] = QuadsItemAccess::transforms(*list[0])->get(q * 6 + i);
    return m;
  }
  static void expectMatrix(const Matrix6& got, const Matrix6& want) {
    // The tolerance absorbs trigonometric rounding: the cosine of 90 degrees comes out near 6e-17,
    // not 0.
    for (size_t i = 0; i < 6; ++i) EXPECT_NEAR(got[i], want[i], 1e-9) << "entry " << i;
  }
  Ref<GxSprite> solid(int32_t w, int32_t h) {
    auto s = rt::New<GxSprite>();
    s->makeGraphic(w, h);
    return s;
  }
};

// A sprite class that hooks every step the plain class takes directly.
class HookedSprite : public GxSprite {
  GX_CLASS(HookedSprite, GxSprite)
 public:
  std::vector<std::string> calls;
  // False forces the sprite off screen; true leaves the decision to the base class.
  bool onScreen = true;
  bool isOnScreen(GxCamera* camera) override {
    calls.push_back("isOnScreen");
    return onScreen && GxSprite::isOnScreen(camera);
  }
  void calcFrame(bool always) override {
    calls.push_back("calcFrame");
    GxSprite::calcFrame(always);
  }
  gx::GxFrame* showFrame(Ref<gx::GxFrame> value) override {
    calls.push_back("showFrame");
    return GxSprite::showFrame(std::move(value));
  }

 protected:
  void drawComplex(GxCamera* camera) override {
    calls.push_back("drawComplex");
    GxSprite::drawComplex(camera);
  }
  void screenPosition(gx::GxPoint& point, GxCamera& camera) override {
    calls.push_back("screenPosition");
    GxSprite::screenPosition(point, camera);
    // The shift comes after the base call because that call writes the point.
    point.set_x(point.x + 1000);  // where it shows, not where it is
  }
};

// A sprite class of its own that changes nothing: every step general.
class PlainSubclass : public GxSprite {
  GX_CLASS(PlainSubclass, GxSprite)
};

}  // namespace

GX_DEFINE_CLASS(HookedSprite, "fx.HookedSprite") {}
GX_DEFINE_CLASS(PlainSubclass, "fx.PlainSubclass") {}

TEST_F(SpriteDraw, TheOneStepMatrixIsTheMatrixOperationsBitForBit) {
  // The frame's matrix, -origin, the scale, the turn and the screen
  // position applied one operation at a time, as the draw stood for them.
  auto camera = gx::GxG::camera;
  camera->scroll->set(12.25, -3.5);
  auto g = gx::GxG::bitmap->create(40, 10, -1);
  auto collection = rt::New<gx::GxFramesCollection>(g.get());
  // A 20 x 10 piece of a 24 x 12 source, set in by (3, 1), so the frame's own matrix already
  // carries a translation.
  auto plain = collection->addAtlasFrame(gx::GxRect::get(0, 0, 20, 10), gx::GxPoint::get(24, 12),
                                         gx::GxPoint::get(3, 1), std::string("plain"));
  auto flipped = collection->addAtlasFrame(gx::GxRect::get(20, 0, 20, 10), gx::GxPoint::get(24, 12),
                                           gx::GxPoint::get(1, 2), std::string("flipped"), 0, true);
  struct Case {
    double angle, sx, sy, ox, oy;
    bool flipX, flippedFrame, pixelPerfect;
  };
  // The cases mix no turn, negative and uneven scales, origins outside the frame and both kinds of
  // flip, since each of these feeds a different term of the matrix.
  const Case cases[] = {
      {0, 1, 1, 12, 6, false, false, false},        {33.3, 1, 1, 12, 6, false, false, false},
      {-107.9, 1.7, -0.3, 5.1, 2.9, false, false, false}, {271.01, 0.1, 3, -4, 7.7, true, false, false},
      {13.7, 2.5, 2.5, 0.3, 0.7, false, true, false},   {190.5, -1, 1, 8, 1, true, true, true},
  };
  for (const Case& c : cases) {
    auto s = rt::New<GxSprite>(101.37, 57.91);
    s->set_frames(collection);
    s->set_frame(c.flippedFrame ? flipped : plain);
    s->origin->set(c.ox, c.oy);
    s->scale->set(c.sx, c.sy);
    s->offset->set(0.7, -1.3);
    s->set_flipX(c.flipX);
    s->set_angle(c.angle);
    s->set_pixelPerfectRender(c.pixelPerfect);
    camera->clearDrawStack();
    s->draw();
    const Matrix6 got = matrixOf(*camera);

    auto m = rt::New<gx::GxMatrix>();
    gx::GxFrame& f = *s->frame;
    // The flag is true when the flips of sprite and frame differ: the fifth case (only the frame
    // flipped) passes true, the sixth (both flipped) passes false.
    f.prepareMatrix(m.get(), 0, c.flipX != f.flipX, f.flipY);
    m->translate(-c.ox, -c.oy);
    m->scale(c.sx, c.sy);
    const double radians = M_PI / 180 * c.angle;
    if (c.angle != 0) m->rotateWithTrig(std::cos(radians), std::sin(radians));
    auto p = s->getScreenPosition(nullptr, camera);
    // Offset out first, then origin in, as two separate steps. Folding them into one sum could
    // round differently and break the exact comparison below.
    p->subtract(0.7, -1.3);
    p->add(c.ox, c.oy);
    m->translate(p->x, p->y);
    // Flooring comes last, on the finished translation; flooring the screen position earlier would
    // leave the fractions added by origin and scale.
    if (c.pixelPerfect) m->tx = std::floor(m->tx), m->ty = std::floor(m->ty);
    const Matrix6 want{m->a, m->b, m->c, m->d, m->tx, m->ty};
    for (size_t i = 0; i < 6; ++i)
      EXPECT_EQ(got[i], want[i]) << "angle " << c.angle << " entry " << i;  // exact: the same operations
    s->destroy();
  }
}

TEST_F(SpriteDraw, ASubclassStillTakesEveryStepThroughItsOwnOverrides) {
  auto camera = gx::GxG::camera;
  auto s = rt::New<HookedSprite>(10, 20);
  s->makeGraphic(8, 8);
  auto frames = rt::newArray({Value(0)});
  s->animation->add("one", frames, 60);
  // Loading the graphic and adding the animation may have logged calls of their own, so the log is
  // emptied to hold only what play() causes.
  s->calls.clear();
  s->animation->play(std::string("one"), true);
  EXPECT_EQ(s->calls, std::vector<std::string>{"showFrame"});

  s->calls.clear();
  camera->clearDrawStack();
  s->draw();
  const std::vector<std::string> drawn{"calcFrame", "isOnScreen", "screenPosition", "drawComplex"};
  EXPECT_EQ(s->calls, drawn);
  // At scale 1 and angle 0 the origin is subtracted and added back, so tx is the screen x alone:
  // 10 + 1000 = 1010.
  EXPECT_EQ(matrixOf(*camera)[4], 1010);  // the overriding screen position placed it

  // Its own on-screen answer holds too.
  s->onScreen = false;
  s->calls.clear();
  camera->clearDrawStack();
  s->draw();
  // The draw stops at the on-screen answer: neither the position nor the drawing step is reached.
  EXPECT_EQ(s->calls, (std::vector<std::string>{"calcFrame", "isOnScreen"}));
  EXPECT_EQ(items(*camera).size(), 0u);
  s->destroy();
}

TEST_F(SpriteDraw, TheMatrixPlacesScalesAndTurnsAboutTheOrigin) {
  auto camera = gx::GxG::camera;
  camera->scroll->set(30, 0);
  auto s = solid(20, 10);
  s->setPosition(100, 50);
  s->origin->set(10, 5);
  s->scale->set(2, 1);
  s->set_angle(90);
  s->draw();
  // Worked through: -origin gives (-10, -5), the scale makes it (-20, -5), and the quarter turn
  // maps (x, y) to (-y, x), giving (5, -20). Screen position (100 - 30, 50) plus origin (10, 5)
  // adds (80, 55), which ends at (85, 35).
  expectMatrix(matrixOf(*camera), {0, 2, -1, 0, 85, 35});

  // Pixel-perfect rendering floors the translation only.
  camera->clearDrawStack();
  s->set_angle(0);
  s->scale->set(1, 1);
  s->setPosition(100.7, 50.2);
  s->set_pixelPerfectRender(true);
  s->draw();
  // 100.7 - 30 = 70.7 floors to 70 and 50.2 to 50, while the scale entries stay 1.
  expectMatrix(matrixOf(*camera), {1, 0, 0, 1, 70, 50});
  s->destroy();
}

TEST_F(SpriteDraw, AtlasFlipsCancelOnlySpriteFlipsMirror) {
  auto camera = gx::GxG::camera;
  auto g = gx::GxG::bitmap->create(40, 10, -1);
  auto collection = rt::New<gx::GxFramesCollection>(g.get());
  auto plain = collection->addAtlasFrame(gx::GxRect::get(0, 0, 20, 10), gx::GxPoint::get(20, 10),
                                         gx::GxPoint::get(0, 0), std::string("plain"));
  auto flipped = collection->addAtlasFrame(gx::GxRect::get(20, 0, 20, 10), gx::GxPoint::get(20, 10),
                                           gx::GxPoint::get(0, 0), std::string("flipped"), 0, true);
  auto s = rt::New<GxSprite>(10, 10);
  s->set_frames(collection);

  // Returns a copy of the matrix and clears the stack first, so calls can stand as arguments of
  // one expression in whichever order they are evaluated.
  auto drawn = [&](const Ref<gx::GxFrame>& f) {
    camera->clearDrawStack();
    s->set_frame(f);
    s->draw();
    return matrixOf(*camera);
  };
  expectMatrix(drawn(flipped), drawn(plain));
  s->set_flipX(true);
  Matrix6 mirrored = drawn(plain);
  // A negative a entry means the x axis is reversed, which is the mirror itself.
  EXPECT_NEAR(mirrored[0], -1, 1e-9);
  expectMatrix(drawn(flipped), mirrored);
  s->destroy();
}

TEST_F(SpriteDraw, NothingIsQueuedForInvisibleSprites) {
  auto a = gx::GxG::camera;
  auto b = rt::New<GxCamera>(0, 0, 640, 360, 1.0);
  auto s = solid(10, 10);
  s->set_cameras(rt::newArray({Value(a), Value(b)}));
  s->draw();
  EXPECT_EQ(items(*a).size(), 1u);
  EXPECT_EQ(items(*b).size(), 1u);
  a->clearDrawStack();
  b->clearDrawStack();

  s->set_alpha(0);
  s->draw();
  EXPECT_TRUE(items(*a).empty());
  EXPECT_TRUE(items(*b).empty());
  s->set_alpha(1);

  // A frame clipped away entirely is empty.
  s->set_clipRect(gx::GxRect::get(20, 20, 5, 5));
  EXPECT_EQ(SpriteAccess::_frame(*s)->type, gx::GxFrameKind::EMPTY);
  s->draw();
  EXPECT_TRUE(items(*a).empty());
  s->set_clipRect(nullptr);

  // Off screen, or on an invisible camera.
  s->set_x(-20);
  s->draw();
  EXPECT_TRUE(items(*a).empty());
  s->set_x(0);
  b->set_visible(false);
  s->draw();
  // One item on the first camera proves two things: the sprite recovered from the earlier clip and
  // position, and a hidden camera in the list doesn't stop the others.
  EXPECT_EQ(items(*a).size(), 1u);
  EXPECT_TRUE(items(*b).empty());
  s->destroy();
  b->destroy();
}

// A plain sprite draws on each camera of its list in one pass; a subclass
// that overrides nothing takes the general steps. Each camera gets the same
// quad from both, bit for bit, and the same screen point is left behind.
TEST_F(SpriteDraw, APlainSpriteQueuesWhatTheGeneralStepsQueue) {
  auto a = gx::GxG::camera;
  a->scroll->set(-31.75, 12.5);
  auto b = rt::New<GxCamera>(0, 0, 640, 360, 1.0);
  b->scroll->set(210.3, -44.1);
  // The two cameras differ in scroll and in this setting, so a value carried over from one camera
  // to the next would show in the second camera's quads.
  b->pixelPerfectRender = true;
  auto sheet = gx::GxG::bitmap->create(64, 16, -1);
  auto collection = rt::New<gx::GxFramesCollection>(sheet.get());
  auto frame = collection->addAtlasFrame(gx::GxRect::get(16, 0, 16, 16), gx::GxPoint::get(20, 18),
                                         gx::GxPoint::get(2, 1), std::string("f"));
  struct Case {
    double x, y, angle, sx, sy, scrollX;
    bool flipX, pixelPerfectPosition;
  };
  const Case cases[] = {
      {100.25, 80.5, 0, 1, 1, 1, false, false},    {240.7, 13.1, 77.3, 1.5, 0.75, 0.4, false, false},
      {310.2, 200.9, -145, -1, 2, 1, true, false}, {-8.6, 150.35, 200.1, 1, 1, 0, false, true},
      {-400, 10, 15, 1, 1, 1, false, false},  // on neither camera
  };
  for (const Case& c : cases) {
    auto plain = rt::New<GxSprite>(c.x, c.y);
    auto sub = rt::New<PlainSubclass>(c.x, c.y);
    // Both sprites are set up and drawn through the same base pointer type, so only the object's
    // real class can lead to different routes.
    for (GxSprite* s : {plain.get(), static_cast<GxSprite*>(sub.get())}) {
      s->set_frames(collection);
      s->set_frame(frame);
      s->set_cameras(rt::newArray({Value(a), Value(b)}));
      s->scale->set(c.sx, c.sy);
      s->origin->set(7.5, 3.25);
      s->offset->set(1.1, -0.6);
      s->scrollFactor->set(c.scrollX, 1);
      s->set_flipX(c.flipX);
      s->set_angle(c.angle);
      s->pixelPerfectPosition = c.pixelPerfectPosition;
    }
    // For each sprite, one flat list of numbers per camera. Comparing them whole also compares how
    // many quads were queued; for the off-screen case both lists are empty.
    std::vector<std::vector<double>> queued[2];
    int k = 0;
    for (GxSprite* s : {plain.get(), static_cast<GxSprite*>(sub.get())}) {
      a->clearDrawStack();
      b->clearDrawStack();
      s->draw();
      for (GxCamera* camera : {a.get(), b.get()}) {
        std::vector<double> q;
        for (gx::GxDrawQuadsItem* item : items(*camera))
          for (int32_t i = 0; i < QuadsItemAccess::transforms(*item)->get_length(); ++i)
            q.push_back(QuadsItemAccess::transforms(*item)->get(i));
        queued[k].push_back(q);
      }
      ++k;
    }
    EXPECT_EQ(queued[0], queued[1]) << "at " << c.x << ", " << c.y;
    // Reads the stored point by name. The result may be null, so the assertion below must come
    // before the coordinates are read.
    const auto point = [](const Ref<GxSprite>& s) { return rt::field(Value(s), "_point").as<gx::GxPoint>(); };
    ASSERT_TRUE(point(plain) && point(sub));
    EXPECT_EQ(point(plain)->x, point(sub)->x);
    EXPECT_EQ(point(plain)->y, point(sub)->y);
    plain->destroy();
    sub->destroy();
  }
  a->clearDrawStack();
  b->destroy();
}

TEST_F(SpriteDraw, ASpriteWithNothingLoadedDrawsThePlaceholder) {
  auto camera = gx::GxG::camera;
  auto s = rt::New<GxSprite>();
  s->draw();  // the placeholder is missing: nothing, and no failure
  EXPECT_EQ(s->graphic, nullptr);
  EXPECT_TRUE(items(*camera).empty());

  assets->addImage(GxSprite::DEFAULT_GRAPHIC, 16, 16);
  // The image arrives only after a failed draw, so this also shows that the sprite looks for the
  // placeholder again rather than remembering the miss.
  s->draw();
  ASSERT_NE(s->graphic, nullptr);
  EXPECT_EQ(s->graphic->key, std::optional<std::string>(GxSprite::DEFAULT_GRAPHIC));
  EXPECT_EQ(s->frameWidth, 16);
  EXPECT_EQ(items(*camera).size(), 1u);
  s->destroy();
}

TEST_F(SpriteDraw, TheBackgroundCoversTheViewWhateverTheScroll) {
  auto camera = gx::GxG::camera;
  camera->scroll->set(500, 500);
  auto bg = rt::New<gx::GxBGSprite>();
  ASSERT_NE(bg->graphic, nullptr);
  // rfind with start 0 matches at the beginning only, so this is a prefix test; the rest of the
  // key is left open.
  EXPECT_EQ(bg->graphic->key->rfind("bg_graphic_", 0), 0u);
  EXPECT_EQ(bg->scrollFactor->x, 0);
  bg->draw();
  // The matrix maps a unit square to 640 x 360 at the corner. The scroll of 500 leaves no trace
  // because the scroll factor is 0.
  expectMatrix(matrixOf(*camera), {640, 0, 0, 360, 0, 0});
  bg->destroy();
}
