// The sprite's draw path through the real camera's draw stack: the matrix
// each sprite queues, what is skipped, the placeholder image and the
// sub-state background.
#include <array>
#include <vector>

#include "engine/core/GxG.h"
#include "engine/graphics/BitmapFrontEnd.h"
#include "engine/graphics/frames/GxFramesCollection.h"
#include "engine/render/GxBGSprite.h"
#include "engine/render/GxDrawQuadsItem.h"
#include "engine/render/GxSprite.h"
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

class SpriteDraw : public gxtest::RenderTest {
 protected:
  // The queued items of the camera's frame, oldest first.
  static std::vector<gx::GxDrawQuadsItem*> items(const GxCamera& camera) {
    std::vector<gx::GxDrawQuadsItem*> out;
    for (gx::GxDrawBaseItem* i = CameraAccess::_headOfDrawStack(camera); i; i = i->next)
      out.push_back(static_cast<gx::GxDrawQuadsItem*>(i));
    return out;
  }
  // The matrix of quad q of the camera's only item.
  static Matrix6 matrixOf(const GxCamera& camera, int32_t q = 0) {
    auto list = items(camera);
    Matrix6 m{};
    if (list.size() != 1) {
      ADD_FAILURE() << "items: " << list.size();
      return m;
    }
    for (int32_t i = 0; i < 6; ++i) m[size_t(i)] = QuadsItemAccess::transforms(*list[0])->get(q * 6 + i);
    return m;
  }
  static void expectMatrix(const Matrix6& got, const Matrix6& want) {
    for (size_t i = 0; i < 6; ++i) EXPECT_NEAR(got[i], want[i], 1e-9) << "entry " << i;
  }
  Ref<GxSprite> solid(int32_t w, int32_t h) {
    auto s = rt::New<GxSprite>();
    s->makeGraphic(w, h);
    return s;
  }
};

}  // namespace

TEST_F(SpriteDraw, TheMatrixPlacesScalesAndTurnsAboutTheOrigin) {
  auto camera = gx::GxG::camera;
  camera->scroll->set(30, 0);
  auto s = solid(20, 10);
  s->setPosition(100, 50);
  s->origin->set(10, 5);
  s->scale->set(2, 1);
  s->set_angle(90);
  s->draw();
  expectMatrix(matrixOf(*camera), {0, 2, -1, 0, 85, 35});

  // Pixel-perfect rendering floors the translation only.
  camera->clearDrawStack();
  s->set_angle(0);
  s->scale->set(1, 1);
  s->setPosition(100.7, 50.2);
  s->set_pixelPerfectRender(true);
  s->draw();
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

  auto drawn = [&](const Ref<gx::GxFrame>& f) {
    camera->clearDrawStack();
    s->set_frame(f);
    s->draw();
    return matrixOf(*camera);
  };
  expectMatrix(drawn(flipped), drawn(plain));
  s->set_flipX(true);
  Matrix6 mirrored = drawn(plain);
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
  EXPECT_EQ(items(*a).size(), 1u);
  EXPECT_TRUE(items(*b).empty());
  s->destroy();
  b->destroy();
}

TEST_F(SpriteDraw, ASpriteWithNothingLoadedDrawsThePlaceholder) {
  auto camera = gx::GxG::camera;
  auto s = rt::New<GxSprite>();
  s->draw();  // the placeholder is missing: nothing, and no failure
  EXPECT_EQ(s->graphic, nullptr);
  EXPECT_TRUE(items(*camera).empty());

  assets->addImage(GxSprite::DEFAULT_GRAPHIC, 16, 16);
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
  EXPECT_EQ(bg->graphic->key->rfind("bg_graphic_", 0), 0u);
  EXPECT_EQ(bg->scrollFactor->x, 0);
  bg->draw();
  expectMatrix(matrixOf(*camera), {640, 0, 0, 360, 0, 0});
  bg->destroy();
}
