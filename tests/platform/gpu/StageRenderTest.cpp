// The stage's renderer over the display tree, headless through the
// recording backend.
#include <gtest/gtest.h>

#include "platform/app/Application.h"
#include "platform/app/Boot.h"
#include "platform/bitmap/Boot.h"
#include "platform/display/Boot.h"
#include "platform/display/Lib.h"
#include "platform/geom/Boot.h"
#include "platform/gpu/RecordingBackend.h"
#include "platform/gpu/StageRenderer.h"
#include "platform/shader/Boot.h"
#include "platform/shader/KitPrograms.h"
#include "platform/text/Boot.h"
#include "platform/text/TextField.h"
#include "tests/platform/gpu/Fixtures.h"

using namespace platform;
using namespace platform::gpu;

namespace {

// Runs a stage on an application without a real window and checks what the renderer sends to its
// recording backend. SetUp boots the modules, opens a 128 by 128 window, starts the stage and then
// installs the renderer on both. Each test hangs objects under Lib::get_current(), runs frames and
// reads the recorded draws through last().
class HeadlessStage : public ::testing::Test {
 protected:
  rt::Ref<Application> app;
  rt::Ref<Stage> stage;
  std::shared_ptr<StageRenderer> renderer;

  void SetUp() override {
    bootGeom();
    bootShader();
    bootBitmap();
    bootApp();
    bootDisplay();
    app = Application::createHeadless();
    WindowAttributes a;
    a.width = 128, a.height = 128;
    app->createWindow(a);
    stage = Lib::start(app);
    renderer = installStageRenderer(*app, *stage);
  }
  // The hook is cleared first, so the application holds no callback into the renderer by the time
  // the renderer is released. The application goes last.
  void TearDown() override {
    app->setRenderHook(nullptr);
    renderer.reset();
    Lib::reset();
    stage = nullptr;
    app = nullptr;
  }
  // The cast is unchecked and relies on the headless application giving a RecordingBackend. The
  // result refers to the backend's own frame, so call this again after each runFrame.
  const FrameData& last() { return static_cast<RecordingBackend&>(renderer->backend()).last; }
};

}  // namespace

TEST_F(HeadlessStage, ARotatedCameraRendersThroughTheEngineShader) {
  auto cam = gputest::buildCamera(64, 64, 45);
  cam.flashSprite->x = cam.flashSprite->y = 64;  // a camera at (32, 32)
  Lib::get_current()->addChild(cam.flashSprite);
  gputest::drawCamera(cam, 64, 64);
  app->runFrame();
  const FrameData& f = last();
  ASSERT_EQ(f.width, 128);
  std::vector<RecordKind> kinds;
  for (const auto& r : f.records) kinds.push_back(r.kind);
  // A turned rectangle can't be a scissor, so the view is masked by stencil. Between push and pop
  // come the background, the sprite with the camera's shader, and the flash at 0.25.
  ASSERT_EQ(kinds, (std::vector<RecordKind>{RecordKind::StencilPush, RecordKind::Draw, RecordKind::Draw,
                                            RecordKind::Draw, RecordKind::StencilPop}));
  EXPECT_EQ(f.records[1].program, &solidProgram());
  EXPECT_EQ(f.records[2].program, cam.shader->program());
  EXPECT_EQ(f.records[2].clip.stencilDepth, 1);
  EXPECT_FLOAT_EQ(f.records[3].color[3], 0.25f);

  // Unrotated: a scissor instead, centred on the stage.
  cam.flashSprite->rotation = 0;
  app->runFrame();
  ASSERT_EQ(last().records.size(), 3u);

  // The sprite's position is the view's centre: 64 - 64 / 2 = 32 on both axes, with stencil depth
  // 0.
  EXPECT_EQ(last().records[0].clip, (Clip{true, 32, 32, 64, 64, 0}));

  // Invisible: nothing.
  cam.flashSprite->visible = false;
  app->runFrame();
  EXPECT_TRUE(last().records.empty());
}

TEST_F(HeadlessStage, BlendModesAlphaAndStageBitmaps) {
  auto bmp = rt::New<BitmapData>(4, 2, true, -1);
  auto parent = rt::New<Sprite>();
  parent->blendMode = "screen";
  parent->alpha = 0.5;
  auto pic = rt::New<gputest::Picture>(bmp);
  pic->x = 3;
  pic->blendMode = "normal";  // none of its own: the parent's covers it
  auto add = rt::New<gputest::Picture>(bmp);
  add->blendMode = "add";
  parent->addChild(pic);
  parent->addChild(add);
  Lib::get_current()->addChild(parent);
  app->runFrame();
  const FrameData& f = last();
  ASSERT_EQ(f.records.size(), 2u);
  EXPECT_EQ(f.records[0].blendMode, kBlendScreen);
  // A child's own mode wins over the parent's "screen".
  EXPECT_EQ(f.records[1].blendMode, kBlendAdd);
  EXPECT_FLOAT_EQ(f.records[0].alpha, 0.5f);
  EXPECT_EQ(f.records[0].program, &bitmapProgram());
  EXPECT_EQ(f.records[0].vertexCount, 4u);
  // The value is the bitmap's width, 4, and not 3 + 4 = 7: vertices stay in the bitmap's own
  // space, without pic's offset.
  EXPECT_FLOAT_EQ(f.vertices[f.records[0].firstFloat + 8], 4.0f);  // corner (w, h)
}

TEST_F(HeadlessStage, VectorArtIsRasterisedOncePerChange) {
  auto logo = rt::New<gputest::Shape>();
  auto& g = *logo->graphics;
  g.beginFill(0x00B922, 1);
  g.moveTo(0, -10);
  g.lineTo(10, 0);
  g.lineTo(0, 10);
  g.lineTo(-10, 0);
  g.endFill();
  logo->x = 50, logo->y = 50;
  Lib::get_current()->addChild(logo);
  // The uploads list grows over the whole test, while last() shows one frame, so the counts below
  // are running totals.
  auto& backend = static_cast<RecordingBackend&>(renderer->backend());
  app->runFrame();
  // The second frame changes nothing, so it must reuse the first frame's raster.
  app->runFrame();
  ASSERT_EQ(last().records.size(), 1u);
  EXPECT_EQ(last().records[0].program, &bitmapProgram());
  EXPECT_EQ(backend.uploads.size(), 1u);
  logo->scaleX = 2;  // a new scale: drawn again at the new size
  app->runFrame();
  ASSERT_EQ(backend.uploads.size(), 2u);
  // The diamond is 20 units wide, so at scaleX 2 it needs about 40. Only the growth is checked,
  // not exact sizes.
  EXPECT_GT(backend.uploads[1].width, backend.uploads[0].width);
  g.lineTo(0, -10);  // new commands: again
  app->runFrame();
  EXPECT_EQ(backend.uploads.size(), 3u);
}

TEST_F(HeadlessStage, TextFieldsShowTheirRenderingAndUploadOnlyOnChange) {
  bootText();
  ASSERT_TRUE(registerBundledFonts());
  auto field = rt::New<TextField>();
  field->set_text("\xE2\x96\x88");  // a full block: ink everywhere in its box
  field->x = 10;
  Lib::get_current()->addChild(field);
  auto& rec = static_cast<RecordingBackend&>(renderer->backend());
  app->runFrame();
  ASSERT_EQ(last().records.size(), 1u);
  EXPECT_EQ(last().records[0].program, &bitmapProgram());
  // The first count is only a baseline, since the test doesn't fix how many uploads one text
  // takes.
  size_t uploads = rec.uploads.size();
  EXPECT_GE(uploads, 1u);
  app->runFrame();  // a redraw of unchanged text uploads nothing
  EXPECT_EQ(rec.uploads.size(), uploads);
  field->set_text("\xE2\x96\x88\xE2\x96\x88");
  app->runFrame();
  EXPECT_GT(rec.uploads.size(), uploads);
  field->visible = false;
  app->runFrame();
  EXPECT_TRUE(last().records.empty());
  Lib::get_current()->removeChild(field);
  // The fixture's TearDown doesn't undo bootText, so this test does, once the field is off the
  // stage.
  resetText();
}
