/*
 * Gives the front screens' tests a game whose sound, rich presence, version check and trace output
 * all end in the test's own hands, and drives it frame by frame. Keys are sent to the stage as
 * events and answered in the next step(), which moves the sound's clock before the game's frame. A
 * switch asked for in one step is carried out in a later one, and requested() reads it in between.
 * SetUp puts the replacements in place around the base fixture's own set-up, and TearDown must
 * remove those that hold the fixture's address.
 */
#include "tests/game/screens/ScreensFixture.h"

#include <cmath>

#include "engine/core/GxG.h"
#include "engine/core/GxGameBase.h"
#include "engine/util/GxSave.h"
#include "game/data/PlayerSettings.h"
#include "game/screens/Boot.h"
#include "mods/Modkit.h"
#include "platform/audio/SoundMixer.h"
#include "platform/display/InputEvents.h"
#include "runtime/Diagnostics.h"
#include "tests/engine/core/access/GxGameAccess.h"
#include "tests/engine/core/access/GxGameBaseAccess.h"

using gxtest::GameBaseAccess;

namespace gametest {

void ScreensTest::SetUp() {
  // The raw pointer is taken before ownership moves to the mixer. The fake goes in ahead of the
  // base set-up, so that sounds started there already reach it.
  auto fake = std::make_unique<platform::FakeAudioBackend>();
  audio = fake.get();
  platform::SoundMixer::setBackend(std::move(fake));
  PlayTest::SetUp();
  game::bootScreens();
  game::resetScreens();
  // The title screen's slot, so settings written here are the ones it reads.
  gx::GxG::save->bind(rt::Value(std::string("bopline")), rt::Value(std::string("oakbiscuit77")));
  // The players' controls, as the title screen makes them.
  game::PlayerSettings::init();
  game::DiscordClient::install(std::make_shared<LogPresence>(&calls));
  // Each check gets a pending answer that is also stored in versionChecks. It has arrived already
  // unless holdVersion is set; then the test delivers it later.
  game::VersionCheck::install([this] {
    calls.push_back("version check");
    auto pending = std::make_shared<game::VersionPending>();
    if (!holdVersion) pending->arrive(game::VersionOutcome{});
    versionChecks.push_back(pending);
    return pending;
  });
  // Installed last, so lines written during set-up do not appear in lines.
  rt::setTraceSink([this](std::string_view l) { lines.emplace_back(l); });
}

void ScreensTest::TearDown() {
  // The sink writes into this fixture, so it goes first, and nothing written during the tear-down
  // is recorded.
  rt::setTraceSink(nullptr);
  // The current state is destroyed while the engine is still up, and only then are the references
  // in kept let go.
  if (game && GameBaseAccess::_state(*game)) GameBaseAccess::_state(*game)->destroy();
  kept.clear();
  game::VersionCheck::install(nullptr);
  game::resetScreens();
  game::PlayerSettings::reset();
  mods::Modkit::reset();
  PlayTest::TearDown();
  // After the base, whose tear-down may still touch sounds. The audio pointer must not be used
  // from here until the next SetUp.
  platform::SoundMixer::reset();
}

// Sends the event without a step, so several keys can change within one frame. A character code is
// given only for A to Z, where it equals the key code; other keys send 0.
void ScreensTest::key(bool down, int32_t code) {
  stage->dispatchEvent(rt::New<platform::KeyboardEvent>(down ? platform::KeyboardEvent::KEY_DOWN
                                                             : platform::KeyboardEvent::KEY_UP,
                                                        true, false, code >= 'A' && code <= 'Z' ? code : 0, code));
}

void ScreensTest::tap(int32_t code) {
  key(true, code);
  step();
  // The release gets a step of its own, so a second tap of the same key counts as a new press.
  key(false, code);
  step();
}

void ScreensTest::press(int32_t code) {
  key(true, code);
  step();
  key(false, code);
}

// With no switch pending the engine's requested state is the current one, which is answered as
// null.
gx::GxState* ScreensTest::requested() {
  gx::GxGameBase& g = *gx::GxG::game;
  const rt::Ref<gx::GxState>& requested = GameBaseAccess::_requestedState(g);
  return requested != GameBaseAccess::_state(g) ? requested.get() : nullptr;
}

void ScreensTest::useGlyphAtlas() {
  std::string xml = "<?xml version=\"1.0\"?>\n<TextureAtlas imagePath=\"alphabet.png\">\n";
  int x = 0, y = 0;
  // Places frames from left to right with a gap of 2 and starts a new row 80 lower when one would
  // pass x = 2000. Each capital letter takes 52 + 42 = 94, so after "first" the letters A to U end
  // at 1983 and "V bold" opens the second row. The tallest frame is 70, so rows do not overlap.
  auto frame = [&](const std::string& name, int w, int h) {
    if (x + w > 2000) {
      x = 0;
      y += 80;
    }
    xml += "<SubTexture name=\"" + name + "0000\" x=\"" + std::to_string(x) + "\" y=\"" + std::to_string(y) +
           "\" width=\"" + std::to_string(w) + "\" height=\"" + std::to_string(h) + "\"/>\n";
    x += w + 2;
  };
  frame("first", 7, 9);
  for (char c = 'A'; c <= 'Z'; ++c) {
    frame(std::string(1, c) + " bold", 50, 60);
    frame(std::string(1, c) + " capital", 40, 70);
  }
  // Each letter has its own width, from 20 for a to 45 for z, so a test can tell them apart by
  // size.
  for (char c = 'a'; c <= 'z'; ++c) frame(std::string(1, c) + " lowercase", 20 + (c - 'a'), 40);
  for (char c = '0'; c <= '9'; ++c) frame(std::string(1, c), 25, 35);
  frame("space", 12, 10);
  frame("period", 8, 8);
  for (const char* s : {"exclamation point", "apostraphie", "question mark", "-", "(", ")", "+", "#", "$", "%", "@",
                        "^", "_"})
    frame(s, 15, 20);
  xml += "</TextureAtlas>\n";
  addText("assets/images/alphabet.xml", xml);
}

void ScreensTest::step() {
  // Sound moves first and is polled before the frame, so a sound that ends in this step is known
  // to the game in the same frame.
  audio->advance(stepMs());
  platform::SoundMixer::poll();
  frame(stepMs());
}

void ScreensTest::run(double seconds) {
  // Rounded, so that a product a hair below a whole number does not lose a step.
  const int steps = int(std::lround(seconds * updateRate));
  for (int i = 0; i < steps; ++i) step();
}

}  // namespace gametest
