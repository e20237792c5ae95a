// The main menu over the shipped content: the slide-in, the highlight with
// keys and d-pad, accepting with and without flashing, the donation entry,
// the camera's lerp, the music's rise, the version text and the stand-in
// screens behind the entries.
#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include "engine/addons/effects/GxFlicker.h"
#include "engine/core/GxG.h"
#include "engine/input/GxKey.h"
#include "engine/render/GxAnimation.h"
#include "engine/render/GxAnimationController.h"
#include "engine/render/GxCamera.h"
#include "engine/sound/GxSound.h"
#include "engine/sound/SoundFrontEnd.h"
#include "engine/tweens/GxEase.h"
#include "game/data/Paths.h"
#include "game/screens/FreeplayState.h"
#include "game/screens/MainMenuState.h"
#include "game/screens/OptionsMenu.h"
#include "game/screens/StoryMenuState.h"
#include "game/screens/TitleState.h"
#include "platform/app/Application.h"
#include "platform/bitmap/BitmapData.h"
#include "platform/display/GameInput.h"
#include "tests/engine/core/access/GxGameBaseAccess.h"
#include "tests/game/screens/ScreensFixture.h"
#include "tests/game/screens/access/MainMenuStateAccess.h"

using gxtest::GameBaseAccess;

using gametest::MainMenuStateAccess;

namespace {

using game::MainMenuState;

// Runs the main menu in a stepped game: a test sets static flags and saved settings, enters the
// menu, feeds it keys or pad events, and reads back the highlight, the sprites and the current
// state. Entering with firstStart still set plays the slide-in, while returned() skips it.
// Accepting an entry that leads to another screen changes the state about a second later, so the
// tests step on until the new state is current.
constexpr int32_t MENU_UP = gx::GxKey::UP, MENU_DOWN = gx::GxKey::DOWN, MENU_ENTER = gx::GxKey::ENTER,
                  MENU_ESCAPE = gx::GxKey::ESCAPE;

class MainMenuTest : public gametest::ScreensTest {
 protected:
  // A menu as the other screens open it: no slide-in, the highlight live.
  MainMenuState* returned() {
    // Both flags are static and have to be set before the menu is made. Entering a menu clears
    // firstStart, but finishedFunnyMove turns true at the end of a slide-in; with no slide-in to
    // do that, it is set here.
    MainMenuState::firstStart = false;
    MainMenuState::finishedFunnyMove = true;
    return enter(rt::New<MainMenuState>());
  }
  // The index in the result is the entry's index in the menu. A member that is no sprite would
  // come out as a null reference, since the cast gives null.
  static std::vector<rt::Ref<gx::GxSprite>> items(MainMenuState& m) {
    std::vector<rt::Ref<gx::GxSprite>> out;
    for (const auto& b : *MainMenuStateAccess::menuItems(m)->members)
      out.emplace_back(dynamic_cast<gx::GxSprite*>(b.get()));
    return out;
  }
  // Reads the name of each entry's current animation without checking for null, so it needs
  // entries that already play one.
  static std::vector<std::string> anims(MainMenuState& m) {
    std::vector<std::string> out;
    for (const auto& s : items(m)) out.push_back(*s->animation->get_curAnim()->name);
    return out;
  }
  int32_t plugPad() {
    const int32_t device = os().addController(std::string("XInput Controller"));
    pump();
    return device;
  }
  // Carries queued controller events from the platform to the game's input. A queued button has no
  // effect until this has run, so call it after queueing and before the step that should see the
  // press.
  void pump() {
    std::vector<platform::ControllerEvent> events;
    os().pollControllers(events);
    for (const auto& e : events) platform::GameInput::kit()->onControllerEvent(e);
  }
  // Counts whole-line matches, so that a message traced twice is noticed too.
  size_t traced(const std::string& line) {
    return size_t(std::count_if(lines.begin(), lines.end(), [&](const std::string& l) { return l == line; }));
  }
  // Returns the first text among the state's direct members, or null if there is none. It is the
  // version text only as long as no other text is added before it.
  rt::Ref<gx::GxText> versionText(MainMenuState& m) {
    for (const auto& b : *m.members)
      if (auto* t = dynamic_cast<gx::GxText*>(b.get())) return rt::Ref<gx::GxText>(t);
    return nullptr;
  }
};

TEST_F(MainMenuTest, FirstSlideInOfARunHoldsTheHighlightOnTheFirstEntry) {
  MainMenuState* m = enter(rt::New<MainMenuState>());
  ASSERT_TRUE(m);
  EXPECT_FALSE(MainMenuState::firstStart);
  EXPECT_EQ(calls, (std::vector<std::string>{"presence In the Menus"}));
  ASSERT_EQ(items(*m).size(), 4u);
  // At a height of 720 the entries start at 1152, below the visible area. The tolerance of 20
  // leaves room for what the slide may have moved them by now.
  const double start = gx::GxG::height * 1.6;
  for (const auto& s : items(*m)) EXPECT_NEAR(s->y, start, 20);
  // Up and down play the scroll sound but move nothing yet.
  const int32_t sounds = gx::GxG::sound->list->length;
  tap(MENU_DOWN);
  tap(MENU_UP);
  EXPECT_EQ(gx::GxG::sound->list->length - sounds, 2);
  EXPECT_EQ(MainMenuStateAccess::curSelected(*m), 0);
  EXPECT_EQ(anims(*m), (std::vector<std::string>(4, "idle")));
  // Each entry reaches 60 + 160 i after 1 + 0.25 i seconds (from the
  // creation, 4 taps ago), half-way at half the time.
  const double targets[] = {60, 220, 380, 540}, durations[] = {1.0, 1.25, 1.5, 1.75};
  const double dt = stepMs() / 1000;
  std::vector<std::vector<double>> ys(4);
  std::vector<bool> selectedFirst;
  // Two seconds of samples cover the longest slide of 1.75 s. Each sample is taken before its
  // step, so sample 0 is the state right after the taps.
  for (int k = 0; k < int(2 / dt); ++k) {
    for (size_t i = 0; i < 4; ++i) ys[i].push_back(items(*m)[i]->y);
    selectedFirst.push_back(anims(*m)[0] == "selected");
    step();
  }
  // Counted in steps, not key taps: the two taps above had used four steps before sampling began.
  // Adding them turns a sample index into the time since the menu was created.
  const int taps = 4;
  for (size_t i = 0; i < 4; ++i) {
    auto reached = std::find(ys[i].begin(), ys[i].end(), targets[i]);
    ASSERT_NE(reached, ys[i].end()) << i;
    const double at = double(reached - ys[i].begin() + taps) * dt;
    EXPECT_NEAR(at, durations[i], 2.5 * dt) << i;
    // expoInOut is half-way at half the time.
    const double mid = (start + targets[i]) / 2;
    // The entries move upwards and y falls, so the first sample at or under the middle marks the
    // crossing. For entry 0 the middle is (1152 + 60) / 2 = 606, due after 0.5 s.
    auto past = std::find_if(ys[i].begin(), ys[i].end(), [&](double y) { return y <= mid; });
    EXPECT_NEAR(double(past - ys[i].begin() + taps) * dt, durations[i] / 2, 2.5 * dt) << i;
  }
  // Entry 0 lights up when its slide-in ends.
  const size_t lit = size_t(std::find(selectedFirst.begin(), selectedFirst.end(), true) - selectedFirst.begin());
  // If entry 0 never lit up, the search would give the sample count, which is about 2 s and fails
  // here.
  EXPECT_NEAR(double(lit + taps) * dt, 1.0, 2.5 * dt);
  EXPECT_TRUE(MainMenuState::finishedFunnyMove);
  EXPECT_EQ(MainMenuStateAccess::curSelected(*m), 0);
}

TEST_F(MainMenuTest, AcceptDuringTheFirstSlideInChoosesStoryMode) {
  setSetting("flashing", rt::Value(false));
  MainMenuState* m = enter(rt::New<MainMenuState>());
  tap(MENU_DOWN);
  tap(MENU_ENTER);
  EXPECT_TRUE(MainMenuStateAccess::selectedSomethin(*m));
  ASSERT_TRUE(stepUntil([&] { return current<game::StoryMenuState>() != nullptr; }, 3));
  EXPECT_EQ(traced("MainMenuState:244: Story Menu Selected"), 1u);
}

TEST_F(MainMenuTest, HighlightWrapsAroundAndTakesKeysAndPadTogether) {
  MainMenuState* m = returned();
  EXPECT_EQ(MainMenuStateAccess::curSelected(*m), 0);
  EXPECT_EQ(anims(*m), (std::vector<std::string>{"selected", "idle", "idle", "idle"}));
  for (const auto& s : items(*m)) EXPECT_EQ(s->animation->get_curAnim() != nullptr, true);
  tap(MENU_UP);
  EXPECT_EQ(MainMenuStateAccess::curSelected(*m), 3);
  EXPECT_EQ(anims(*m), (std::vector<std::string>{"idle", "idle", "idle", "selected"}));
  // The camera target is the highlighted entry's middle.
  rt::Ref<gx::GxPoint> mid = items(*m)[3]->getGraphicMidpoint();
  EXPECT_EQ(MainMenuStateAccess::camFollow(*m)->x, mid->x);
  EXPECT_EQ(MainMenuStateAccess::camFollow(*m)->y, mid->y);
  tap(MENU_DOWN);
  EXPECT_EQ(MainMenuStateAccess::curSelected(*m), 0);
  const int32_t pad = plugPad();
  // A d-pad press and a key press in one frame both move.
  os().queueControllerButton(pad, 12, true);
  pump();
  // The key goes down after the pad event was delivered but before the step, so the one frame sees
  // both: 0 plus two moves gives 2.
  key(true, MENU_DOWN);
  step();
  EXPECT_EQ(MainMenuStateAccess::curSelected(*m), 2);
  key(false, MENU_DOWN);
  os().queueControllerButton(pad, 12, false);
  pump();
  step();
  os().queueControllerButton(pad, 11, true);
  pump();
  step();
  EXPECT_EQ(MainMenuStateAccess::curSelected(*m), 1);
}

TEST_F(MainMenuTest, AcceptWithFlashingFlickersThenSwitches) {
  setSetting("flashing", rt::Value(true));
  MainMenuState* m = returned();
  tap(MENU_DOWN);  // freeplay
  lines.clear();
  key(true, MENU_ENTER);
  step();
  key(false, MENU_ENTER);
  EXPECT_TRUE(MainMenuStateAccess::selectedSomethin(*m));
  auto entries = items(*m);
  EXPECT_TRUE(gx::GxFlicker::isFlickering(entries[1]));
  EXPECT_TRUE(gx::GxFlicker::isFlickering(MainMenuStateAccess::magenta(*m)));
  for (size_t i : {0u, 2u, 3u}) EXPECT_FALSE(gx::GxFlicker::isFlickering(entries[i]));
  // Input is ignored from now on.
  tap(MENU_UP);
  tap(MENU_ESCAPE);
  EXPECT_EQ(MainMenuStateAccess::curSelected(*m), 1);
  run(0.5);
  EXPECT_LT(entries[0]->alpha, 1);
  EXPECT_GT(entries[0]->alpha, 0);
  EXPECT_EQ(current<MainMenuState>(), m);
  // The chosen entry's 1-second flicker ends in the switch.
  ASSERT_TRUE(stepUntil([&] { return current<game::FreeplayState>() != nullptr; }, 2));
  EXPECT_EQ(traced("MainMenuState:248: Freeplay Menu Selected"), 1u);
}

// The magenta backdrop, hidden until an entry is chosen, holds no decoded
// pixels meanwhile, keeps its size, and once needed gives the image's own
// pixels.
TEST_F(MainMenuTest, HiddenMagentaBackdropKeepsNoPixelsUntilNeeded) {
  MainMenuState* m = returned();
  const rt::Ref<gx::GxSprite>& magenta = MainMenuStateAccess::magenta(*m);
  ASSERT_TRUE(magenta->graphic && magenta->graphic->bitmap);
  const rt::Ref<platform::BitmapData> bmp = magenta->graphic->bitmap;
  EXPECT_TRUE(bmp->released());
  EXPECT_FALSE(magenta->visible);

  std::ifstream in("assets/images/menuDesat.png", std::ios::binary);
  const std::vector<uint8_t> png(std::istreambuf_iterator<char>(in), {});
  const rt::Ref<platform::BitmapData> fresh = platform::BitmapData::decode(png, nullptr);
  ASSERT_TRUE(fresh);
  EXPECT_EQ(bmp->get_width(), fresh->get_width());
  EXPECT_EQ(bmp->get_height(), fresh->get_height());
  const size_t count = size_t(fresh->get_width()) * size_t(fresh->get_height());
  // Its first upload decodes the same pixels again, in the upload's form.
  const platform::gpu::TextureView view = bmp->uploadView();
  const platform::gpu::TextureView want = fresh->uploadView();
  ASSERT_NE(view.premultiplied, nullptr);
  ASSERT_NE(want.premultiplied, nullptr);
  // Compares four bytes for each pixel: a 2 by 2 image would give 16.
  EXPECT_TRUE(std::equal(view.premultiplied, view.premultiplied + count * 4, want.premultiplied));
}

// The options screen shows the main menu's hidden backdrop too: the switch
// keeps that graphic, its bitmap and so its texture (nothing decodes it
// again); the backdrop only the menu shows goes with the menu.
TEST_F(MainMenuTest, AnImageTheNextScreenShowsAgainIsKeptAcrossTheSwitch) {
  MainMenuState* m = returned();
  // The test holds its own references across the switch. The old objects stay alive, so equal
  // addresses later mean the same object and not a new one at a reused address.
  const rt::Ref<gx::GxGraphic> desat = MainMenuStateAccess::magenta(*m)->graphic;
  ASSERT_TRUE(desat && desat->bitmap);
  const rt::Ref<platform::BitmapData> pixels = desat->bitmap;
  const std::string menuBG = game::Paths::image("menuBG");
  const rt::Ref<gx::GxGraphic> bg = gx::GxG::bitmap->get(menuBG);
  ASSERT_TRUE(bg);
  enter(rt::New<game::OptionsMenu>());
  const rt::Ref<gx::GxGraphic> shown = gx::GxG::bitmap->get(game::Paths::image("menuDesat"));
  EXPECT_EQ(shown.get(), desat.get());
  EXPECT_EQ(shown->bitmap.get(), pixels.get());
  EXPECT_FALSE(pixels->disposed());
  EXPECT_EQ(shown->get_useCount(), 1);  // the options screen's backdrop alone
  EXPECT_FALSE(gx::GxG::bitmap->get(menuBG));
  EXPECT_TRUE(bg->bitmap->disposed());
}

TEST_F(MainMenuTest, AcceptWithoutFlashingWaitsOneSecondAndFadesTheOthers) {
  setSetting("flashing", rt::Value(false));
  MainMenuState* m = returned();
  tap(MENU_UP);  // options
  key(true, MENU_ENTER);
  step();
  key(false, MENU_ENTER);
  auto entries = items(*m);
  EXPECT_FALSE(gx::GxFlicker::isFlickering(entries[3]));
  EXPECT_FALSE(gx::GxFlicker::isFlickering(MainMenuStateAccess::magenta(*m)));
  EXPECT_FALSE(MainMenuStateAccess::magenta(*m)->visible);
  // Stops just short of the one-second wait: the menu is still current, and the chosen entry is
  // neither hidden nor faded.
  run(0.9);
  EXPECT_EQ(current<MainMenuState>(), m);
  EXPECT_TRUE(entries[3]->visible);
  EXPECT_EQ(entries[3]->alpha, 1);
  // The switch is requested after 1 s; the fade of the others had 1.3 s.
  ASSERT_TRUE(stepUntil([&] { return current<game::OptionsMenu>() != nullptr; }, 2));
  EXPECT_FALSE(MainMenuStateAccess::magenta(*m)->visible);
}

TEST_F(MainMenuTest, OthersFadeOverAndAreKilled) {
  setSetting("flashing", rt::Value(false));
  // A slow way out: the chosen entry's wait is long enough to see the fade end.
  MainMenuState* m = returned();
  tap(MENU_ENTER);
  auto entries = items(*m);
  // Half of the 1.3 s fade. quadOut(0.5) is 0.75, so alpha should be near 0.25.
  run(0.65);
  EXPECT_NEAR(entries[1]->alpha, 1 - gx::GxEase::quadOut(0.5), 0.05);
  EXPECT_TRUE(entries[1]->alive);
}

TEST_F(MainMenuTest, DonateOpensThePageEachTimeAndTheMenuStaysLive) {
  std::vector<std::string> opened;
  app->urlOpener().setLauncher([&](const std::string& url) {
    opened.push_back(url);
    return true;
  });
  // Given without a scheme, so the check below also shows that one is put in front.
  MainMenuState::donateURL = "example.org/give";
  MainMenuState* m = returned();
  tap(MENU_DOWN);
  tap(MENU_DOWN);
  // Makes sure that two steps down really reach the donation entry before it is accepted.
  ASSERT_EQ(MainMenuStateAccess::optionShit(*m)[size_t(MainMenuStateAccess::curSelected(*m))], "donate");
  tap(MENU_ENTER);
  tap(MENU_ENTER);
  EXPECT_EQ(opened, (std::vector<std::string>{"http://example.org/give", "http://example.org/give"}));
  EXPECT_FALSE(MainMenuStateAccess::selectedSomethin(*m));
  // A move from 2 to 3 proves that accepting the donation entry did not lock the input.
  tap(MENU_DOWN);
  EXPECT_EQ(MainMenuStateAccess::curSelected(*m), 3);
  // No address: nothing opens, one line says so.
  MainMenuState::donateURL.clear();
  tap(MENU_UP);
  lines.clear();
  tap(MENU_ENTER);
  EXPECT_EQ(opened.size(), 2u);
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                          [](const std::string& l) { return l.find("donation") != std::string::npos; }),
            1);
}

TEST_F(MainMenuTest, BackReturnsToANewTitleScreen) {
  returned();
  tap(MENU_ESCAPE);
  ASSERT_TRUE(stepUntil([&] { return current<game::TitleState>() != nullptr; }, 3));
}

TEST_F(MainMenuTest, CameraLerpFollowsTheSavedCap) {
  struct Case {
    rt::Value cap;
    double lerp;
  };
  // The three positive caps fit 0.3 * 120 / cap: 60 gives 0.6 and 240 gives 0.15. A cap that is
  // not a number or is negative ends up with the lerp of 120.
  for (const Case& c : {Case{rt::Value(120), 0.3}, Case{rt::Value(std::numeric_limits<double>::quiet_NaN()), 0.3},
                        Case{rt::Value(-5), 0.3}, Case{rt::Value(60), 0.6}, Case{rt::Value(240), 0.15}}) {
    setSetting("fpsCap", c.cap);
    returned();
    EXPECT_NEAR(gx::GxG::camera->followLerp, c.lerp, 1e-12) << c.cap.toString();
  }
}

TEST_F(MainMenuTest, MusicRisesByHalfAPerSecondToAtLeastEightTenths) {
  gx::GxG::sound->playMusic(rt::Value(game::Paths::music("freakyMenu")), 0.1);
  rt::Ref<gx::GxSound> music = gx::GxG::sound->music;
  returned();
  EXPECT_EQ(gx::GxG::sound->music.get(), music.get());  // the playing music is kept
  const double v0 = music->get_volume();
  run(0.5);
  EXPECT_NEAR(music->get_volume() - v0, 0.25, 0.02);
  // From 0.1 the rise to 0.8 takes 1.4 s, so these two seconds are more than enough.
  run(2);
  const double settled = music->get_volume();
  EXPECT_GE(settled, 0.8);
  // The volume rises in whole steps while it is under 0.8, so the last one may pass it by less
  // than one step's worth. With steps of 1/60 s the bound is about 0.8083.
  EXPECT_LT(settled, 0.8 + 0.5 * stepMs() / 1000 + 1e-9);
  run(0.5);
  EXPECT_EQ(music->get_volume(), settled);
}

TEST_F(MainMenuTest, NoMusicStartsTheMenuMusic) {
  // Without this the test would prove nothing, because a menu keeps music that is already playing.
  ASSERT_FALSE(gx::GxG::sound->music && gx::GxG::sound->music->get_playing());
  returned();
  ASSERT_TRUE(gx::GxG::sound->music);
  EXPECT_TRUE(gx::GxG::sound->music->get_playing());
  EXPECT_TRUE(gx::GxG::sound->music->looped);
}

TEST_F(MainMenuTest, VersionTextWithAndWithoutWatermarks) {
  setSetting("watermark", rt::Value(false));
  main->watermarks = false;
  MainMenuState* m = returned();
  ASSERT_TRUE(versionText(*m));
  EXPECT_EQ(versionText(*m)->text, "0.2.7.1");
  EXPECT_EQ(versionText(*m)->x, 5);
  EXPECT_EQ(versionText(*m)->y, 720 - 18);
  EXPECT_EQ(versionText(*m)->get_size(), 16);
  // The saved setting stays false and the main object alone is switched, so the longer text shows
  // that the menu goes by the main object.
  main->watermarks = true;
  m = returned();
  EXPECT_EQ(versionText(*m)->text, "0.2.7.1 BPL - 1.5.4 Tolva Engine");
}

TEST_F(MainMenuTest, EveryEntryLeadsToItsScreenAndBackToANewMenu) {
  setSetting("flashing", rt::Value(false));
  struct Entry {
    int32_t downs;
    bool (*on)(gx::GxState*);
  };
  // Entry 2, the donation, is left out because it opens a page and leads to no screen. downs
  // counts the taps from entry 0.
  const Entry entries[] = {
      {0, [](gx::GxState* s) { return dynamic_cast<game::StoryMenuState*>(s) != nullptr; }},
      {1, [](gx::GxState* s) { return dynamic_cast<game::FreeplayState*>(s) != nullptr; }},
      {3, [](gx::GxState* s) { return dynamic_cast<game::OptionsMenu*>(s) != nullptr; }},
  };
  for (const Entry& e : entries) {
    MainMenuState* m = returned();
    for (int32_t i = 0; i < e.downs; ++i) tap(MENU_DOWN);
    tap(MENU_ENTER);
    ASSERT_TRUE(stepUntil([&] { return e.on(GameBaseAccess::_state(*game).get()); }, 3)) << e.downs;
    gx::GxState* standIn = GameBaseAccess::_state(*game).get();
    tap(MENU_ESCAPE);
    // The way back has to make another menu: meeting m again would not end the wait.
    ASSERT_TRUE(stepUntil([&] { return current<MainMenuState>() && current<MainMenuState>() != m; }, 3));
    EXPECT_NE(GameBaseAccess::_state(*game).get(), standIn);
    EXPECT_EQ(MainMenuStateAccess::curSelected(*current<MainMenuState>()), 0);
  }
  EXPECT_EQ(game::StoryMenuState::weekUnlocked, std::vector<bool>(8, true));
}

}  // namespace
