/*
 * Builds the small world in which the hit and frame tests run a play state: default settings, a
 * wall clock standing at 0, arrows, and a bare HitState that shares its note group with the base
 * fixture's state. Tests add notes and key events to it, then look through its members for the
 * sprites and texts a hit put there. Fake screens registered under the game's class names record
 * where they were opened, and a fake script records what it was asked.
 */
#include "tests/game/play/HitFixture.h"

#include "engine/core/GxG.h"
#include "engine/graphics/GxGraphic.h"
#include "game/data/Conductor.h"
#include "game/data/KeyBinds.h"
#include "game/data/Paths.h"
#include "game/data/PlayStateChangeables.h"
#include "game/data/PlayerSettings.h"
#include "game/data/Replay.h"
#include "game/data/WallClock.h"
#include "game/play/SongSetup.h"
#include "platform/display/InputEvents.h"
#include "platform/json/JsonReader.h"
#include "tests/game/play/PlayAccess.h"
#include "tests/game/play/access/NoteAccess.h"

namespace gametest {

// Logs the request before looking it up, so a missing variable still shows in calls. The type is
// only recorded: the stored value comes back unconverted, or null if absent.
rt::Value ScriptVars::read(const std::string& name, const char* type) {
  calls.push_back("get " + name + ":" + type);
  auto it = vars.find(name);
  return it == vars.end() ? rt::Value() : it->second;
}

void FakeOverlay::construct(double x, double y) {
  gx::GxSubState::construct();
  atX = x;
  atY = y;
}

void HitTest::SetUp() {
  PlayProbeTest::SetUp();
  game::PlayerSettings::init();
  game::PlayStateChangeables::botPlay = false;
  game::PlayStateChangeables::useDownscroll = false;
  game::PlayStateChangeables::scrollSpeed = 1;
  game::PlayStateChangeables::safeFrames = 10;
  game::KeyBinds::gamepad = false;
  setSetting("accuracyMod", rt::Value(0));
  game::setWallClockForTests([] { return 0.0; });
  // Last, since the new state should be built under the settings above.
  plain();
}

void HitTest::TearDown() {
  game::setWallClockForTests(nullptr);
  PlayProbeTest::TearDown();
}

// May be called again within a test for a fresh state; play then points to the new one, and states
// keeps the earlier ones alive.
rt::Ref<HitState> HitTest::plain() {
  bare();
  makeStrums(50);
  play = rt::New<HitState>();
  states.push_back(play);
  // bare() and makeStrums() prepare state, so play borrows its note group and strum line.
  LanesIn::notes(*play) = LanesIn::notes(*state);
  LanesIn::strumLine(*play) = LanesIn::strumLine(*state);
  StageIn::camHUD(*play) = rt::New<gx::GxCamera>();
  LanesIn::generatedMusic(*play) = true;
  game::songSetup().rep = rt::New<game::Replay>("na");
  return play;
}

rt::Ref<game::Note> HitTest::note(double time, int32_t lane, bool mustPress, bool canBeHit, rt::Ref<game::Note> prev,
                                  bool sustain) {
  rt::Ref<game::Note> n = rt::New<game::Note>(time, lane, prev, sustain, true);
  n->setMustPress(mustPress);
  // Set directly, so a test need not place the note in time to make it hittable.
  gametest::NoteAccess::canBeHit(*n) = canBeHit;
  LanesIn::notes(*play)->add(n);
  return n;
}

rt::Ref<platform::KeyboardEvent> HitTest::keyEvent(bool down, int32_t keyCode) const {
  // Only the codes of A to Z double as a character code; others, such as 13, carry 0.
  return rt::New<platform::KeyboardEvent>(down ? platform::KeyboardEvent::KEY_DOWN : platform::KeyboardEvent::KEY_UP,
                                          true, false, keyCode >= 'A' && keyCode <= 'Z' ? keyCode : 0, keyCode);
}

void HitTest::playBack(const std::string& notesJson, const std::string& judgementsJson, int32_t sf) {
  PlayProbeTest::playBack(*play, notesJson, judgementsJson, sf);
}

std::vector<gx::GxSprite*> HitTest::shown(const std::string& imageKey) {
  const std::string id = game::Paths::image(imageKey);
  std::vector<gx::GxSprite*> out;
  for (int32_t i = 0; i < play->length; ++i) {
    auto* s = dynamic_cast<gx::GxSprite*>(play->memberAt(i));
    // Sprites that no longer exist are skipped, so a faded pop-up is not counted.
    if (s && s->exists && s->graphic && s->graphic->key && *s->graphic->key == id) out.push_back(s);
  }
  return out;
}

std::vector<gx::GxText*> HitTest::texts() {
  std::vector<gx::GxText*> out;
  for (int32_t i = 0; i < play->length; ++i)
    if (auto* t = dynamic_cast<gx::GxText*>(play->memberAt(i)); t && t->exists) out.push_back(t);
  return out;
}

GX_DEFINE_CLASS(HitState, "gametest.HitState") { c.constructor<>(); }
GX_DEFINE_CLASS(ScriptVars, "gametest.ScriptVars") { c.method("die", &ScriptVars::die); }
GX_DEFINE_CLASS(FakeOverlay, "game.screens.PauseSubState") { c.constructor<double, double>(); }
GX_DEFINE_CLASS(FakeGameOver, "game.screens.GameOverSubstate") { c.constructor<double, double>(); }
GX_DEFINE_CLASS(FakeChartEditor, "game.editor.ChartingState") { c.constructor<>(); }
GX_DEFINE_CLASS(FakeFreeplay, "game.screens.FreeplayState") { c.constructor<>(); }

}  // namespace gametest
