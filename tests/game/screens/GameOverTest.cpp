// The game-over overlay over a lost song: the death character and its
// sounds, the camera, the game-over music, the retry and the way back.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "engine/core/GxG.h"
#include "engine/input/GxKey.h"
#include "engine/render/GxAnimation.h"
#include "engine/render/GxAnimationController.h"
#include "engine/render/GxCamera.h"
#include "engine/sound/GxSound.h"
#include "engine/sound/SoundFrontEnd.h"
#include "game/data/Conductor.h"
#include "game/data/Paths.h"
#include "game/data/Song.h"
#include "game/play/PlayState.h"
#include "game/play/SongSetup.h"
#include "game/screens/FreeplayState.h"
#include "game/screens/GameOverSubstate.h"
#include "game/screens/LoadingState.h"
#include "game/screens/StoryMenuState.h"
#include "platform/assets/Assets.h"
#include "runtime/Reflect.h"
#include "tests/engine/sound/access/GxSoundAccess.h"
#include "tests/game/play/PlayAccess.h"
#include "tests/game/screens/ScreensFixture.h"
#include "tests/game/screens/access/GameOverSubstateAccess.h"

using gxtest::SoundAccess;

using gametest::GameOverSubstateAccess;

namespace gametest {
namespace {

using game::GameOverSubstate;
using game::PlayState;

constexpr int32_t GAME_OVER_ENTER = gx::GxKey::ENTER, GAME_OVER_ESCAPE = gx::GxKey::ESCAPE;

class GameOverTest : public ScreensTest {
 protected:
  void SetUp() override {
    updateRate = 120;
    ScreensTest::SetUp();
  }

  // The song running, then lost: the play state stops drawing and updating
  // itself and opens the overlay by its registered name at the player's place.
  GameOverSubstate* lost(const std::string& player = "bf") {
    game::songSetup().setSong(game::Song::loadFromJson("bopeebo", "bopeebo"));
    game::songSetup().song()->set("player1", rt::Value(player));
    game::songSetup().setSong(game::songSetup().song());  // read again
    rt::Ref<gx::GxState> next = game::LoadingState::getNextState(rt::New<PlayState>());
    play = enter(rt::Ref<PlayState>(dynamic_cast<PlayState*>(next.get())));
    if (!play) return nullptr;
    play->persistentUpdate = play->persistentDraw = false;
    ClockIn::paused(*play) = true;
    const rt::Value args[] = {rt::Value(100), rt::Value(200)};
    rt::Value overlay =
        rt::createInstance(rt::resolveClass("game.screens.GameOverSubstate"), rt::Args(args, 2));
    play->openSubState(rt::Ref<gx::GxSubState>(overlay.as<gx::GxSubState>()));
    step();
    return over();
  }
  // The shipped atlas's death has five frames: this one has twenty, so the
  // frame that starts the camera exists.
  void longerDeath() {
    const std::string xml = "assets/shared/images/characters/BOYFRIEND.xml";
    std::ifstream in(xml, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string frames;
    for (int i = 5; i < 20; ++i)
      frames += "  <SubTexture name=\"BF dies00" + std::string(i < 10 ? "0" : "") + std::to_string(i) +
                "\" x=\"424\" y=\"504\" width=\"210\" height=\"250\"/>\n";
    text.insert(text.find("</TextureAtlas>"), frames);
    addText("shared:" + xml, text);
  }
  GameOverSubstate* over() { return play ? dynamic_cast<GameOverSubstate*>(play->subState.get()) : nullptr; }
  static std::string animName(GameOverSubstate& g) {
    rt::Ref<gx::GxAnimation> a = GameOverSubstateAccess::bf(g)->animation->get_curAnim();
    return a && a->name ? *a->name : std::string();
  }
  static rt::Object* asset(const std::string& path) { return platform::Assets::getSound(path).get(); }
  static rt::Object* playingMusic() {
    rt::Ref<gx::GxSound> m = gx::GxG::sound->music;
    return m && m->get_playing() ? SoundAccess::_sound(*m).get() : nullptr;
  }

  rt::Ref<PlayState> play;
};

TEST_F(GameOverTest, DeathCharacterAndSuffixByThePlayer) {
  struct Case {
    const char* player;
    const char* character;
    const char* suffix;
  };
  for (const Case& c : {Case{"bf-pixel", "bf-pixel-dead", "-pixel"}, Case{"bf-car", "bf", ""},
                        Case{"bf", "bf", ""}}) {
    GameOverSubstate* g = lost(c.player);
    ASSERT_TRUE(g) << c.player;
    EXPECT_EQ(GameOverSubstateAccess::bf(*g)->curCharacter(), c.character);
    EXPECT_EQ(GameOverSubstateAccess::stageSuffix(*g), c.suffix);
    EXPECT_EQ(GameOverSubstateAccess::bf(*g)->x, 100);
    EXPECT_EQ(GameOverSubstateAccess::bf(*g)->y, 200);
    EXPECT_EQ(game::Conductor::bpm, 110);
    EXPECT_EQ(animName(*g), "firstDeath");
    EXPECT_FALSE(gx::GxG::camera->target);
    const rt::Object* loss = asset(game::Paths::sound(std::string("bpl_loss_sfx") + c.suffix));
    bool heard = false;
    for (const auto& m : *gx::GxG::sound->list->members)
      if (auto* s = dynamic_cast<gx::GxSound*>(m.get()); s && SoundAccess::_sound(*s).get() == loss && s->get_playing())
        heard = true;
    EXPECT_TRUE(heard) << c.player;
    ASSERT_TRUE(stepUntil([&] { return playingMusic() != nullptr; }, 10)) << c.player;
    EXPECT_EQ(playingMusic(), asset(game::Paths::music(std::string("gameOver") + c.suffix)));
  }
}

// The camera glides from the frame that shows index 12; the music starts in
// the frame "firstDeath" ends, once, looping, and the clock follows it.
TEST_F(GameOverTest, CameraFromFrameTwelveAndTheMusicOnce) {
  longerDeath();
  GameOverSubstate* g = lost();
  ASSERT_TRUE(g);
  ASSERT_TRUE(stepUntil([&] { return gx::GxG::camera->target != nullptr; }, 10));
  EXPECT_EQ(animName(*g), "firstDeath");
  EXPECT_EQ(GameOverSubstateAccess::bf(*g)->animation->get_curAnim()->curFrame, 12);
  EXPECT_EQ(gx::GxG::camera->target.get(), GameOverSubstateAccess::camFollow(*g).get());
  EXPECT_DOUBLE_EQ(gx::GxG::camera->followLerp, 0.01);
  EXPECT_EQ(playingMusic(), nullptr);
  ASSERT_TRUE(stepUntil([&] { return playingMusic() != nullptr; }, 10));
  rt::Ref<gx::GxSound> music = gx::GxG::sound->music;
  EXPECT_TRUE(music->looped);
  const int32_t opened = audio->opened();
  double last = music->get_time();
  for (int i = 0; i < 120; ++i) {
    step();
    EXPECT_GE(music->get_time(), last);
    last = music->get_time();
  }
  EXPECT_EQ(audio->opened(), opened);
  EXPECT_EQ(game::Conductor::songPosition, music->get_time());
}

// Accept: the confirm, the jingle, a new play state of the song 2.7 s later;
// a second accept changes nothing. Before "firstDeath" ends, no music ever.
TEST_F(GameOverTest, AcceptRetriesOnce) {
  GameOverSubstate* g = lost();
  ASSERT_TRUE(g);
  game::songSetup().loadRep = true;
  tap(GAME_OVER_ENTER);
  EXPECT_TRUE(GameOverSubstateAccess::isEnding(*g));
  EXPECT_EQ(animName(*g), "deathConfirm");
  run(1);
  tap(GAME_OVER_ENTER);
  int steps = 0;
  ASSERT_TRUE(stepUntil(
      [&] {
        ++steps;
        return current<PlayState>() && current<PlayState>() != play.get();
      },
      5));
  // From the first accept: two taps of two steps, one second, then the wait.
  const double seconds = (2 + 120 + 2 + steps) / 120.0;
  EXPECT_NEAR(seconds, 2.7, 0.05);
  EXPECT_TRUE(game::songSetup().loadRep);
  EXPECT_EQ(current<PlayState>()->curSong(), "Bopeebo");
  EXPECT_EQ(playingMusic(), nullptr);
}

TEST_F(GameOverTest, BackLeavesForTheMenuOfTheMode) {
  for (bool story : {false, true}) {
    game::songSetup().isStoryMode = story;
    GameOverSubstate* g = lost();
    ASSERT_TRUE(g);
    game::songSetup().loadRep = true;
    tap(GAME_OVER_ESCAPE);
    EXPECT_FALSE(game::songSetup().loadRep);
    if (story)
      EXPECT_TRUE(stepUntil([&] { return current<game::StoryMenuState>() != nullptr; }));
    else
      EXPECT_TRUE(stepUntil([&] { return current<game::FreeplayState>() != nullptr; }));
  }
  game::songSetup().isStoryMode = false;
}

// Both checks run in every frame: accept and back together start the retry
// and request free play in that frame.
TEST_F(GameOverTest, AcceptAndBackInOneFrameDoBoth) {
  GameOverSubstate* g = lost();
  ASSERT_TRUE(g);
  key(true, GAME_OVER_ENTER);
  key(true, GAME_OVER_ESCAPE);
  step();
  EXPECT_TRUE(GameOverSubstateAccess::isEnding(*g));
  key(false, GAME_OVER_ENTER);
  key(false, GAME_OVER_ESCAPE);
  EXPECT_TRUE(stepUntil([&] { return current<game::FreeplayState>() != nullptr; }));
}

}  // namespace
}  // namespace gametest
