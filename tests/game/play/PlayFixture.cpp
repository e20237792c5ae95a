/*
 * Gives a play-state test a throwaway working folder and a game object to run in. SetUp makes the
 * folder, boots audio and text, registers the content and builds the game; tests then make charts
 * from JSON text and start states through created. Those states collect in a list that TearDown
 * destroys first, while the working folder goes last, after the base fixture's own tear-down.
 */
#include "tests/game/play/PlayFixture.h"

#include <algorithm>
#include <cstdlib>
#include <initializer_list>
#include <stdexcept>

#include "engine/core/GxG.h"
#include "engine/graphics/GxGraphic.h"
#include "engine/sound/SoundFrontEnd.h"
#include "game/data/Conductor.h"
#include "game/data/Paths.h"
#include "game/data/PlayStateChangeables.h"
#include "game/data/Replay.h"
#include "game/play/PlayState.h"
#include "game/play/SongSetup.h"
#include "platform/audio/Boot.h"
#include "platform/json/JsonReader.h"
#include "platform/text/Boot.h"
#include "tests/content/ContentFixture.h"

namespace gametest {

namespace {

namespace fs = std::filesystem;

// Links every entry of from into to, except those named in own: the caller
// (or the game, as it writes into them) makes those as folders of its own.
void mirror(const fs::path& from, const fs::path& to, std::initializer_list<const char*> own) {
  fs::create_directories(to);
  for (const auto& e : fs::directory_iterator(from)) {
    const std::string name = e.path().filename().string();
    // A linked folder leads back to the real one, so a file made in it would land in the shared
    // tree; that is why the names in own are skipped.
    if (std::find(own.begin(), own.end(), name) == own.end()) fs::create_symlink(e.path(), to / name);
  }
}

}  // namespace

WorkingCopy::WorkingCopy() : old_(fs::current_path()) {
  std::string pattern = (fs::temp_directory_path() / "gx-play-XXXXXX").string();
  if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a working folder");
  root_ = pattern;
  mirror(old_, root_, {"assets"});
  // The replays a finished song writes stay in the copy too.
  mirror(old_ / "assets", root_ / "assets", {"data", "replays"});
  const fs::path data = old_ / "assets" / "data";
  fs::create_directories(root_ / "assets" / "data");
  // Song folders become real folders holding links to their files, so a new file stays in the copy
  // while the existing ones are read through the links.
  for (const auto& e : fs::directory_iterator(data)) {
    const fs::path to = root_ / "assets" / "data" / e.path().filename();
    if (e.is_directory())
      mirror(e.path(), to, {});
    else
      fs::create_symlink(e.path(), to);
  }
  fs::current_path(root_);
}

WorkingCopy::~WorkingCopy() {
  // The error_code forms keep both calls from throwing out of the destructor. remove_all deletes
  // the links themselves, not what they point to.
  std::error_code error;
  fs::current_path(old_, error);
  fs::remove_all(root_, error);
}

PlayTest::PlayTest() = default;
PlayTest::~PlayTest() = default;

void PlayTest::SetUp() {
  DataTest::SetUp();
  workingCopy = std::make_unique<WorkingCopy>();
  platform::bootAudio();
  platform::bootText();
  gxtest::content::registerContent();
  installMain();
  gxtest::GameOptions o;
  o.record = false;
  o.addToStage = false;
  o.updateRate = o.drawRate = updateRate;
  makeGame(o);
  main->addChild(game);
  bindSave();
  presence = std::make_shared<RecPresence>();
  game::DiscordClient::install(presence);
}

void PlayTest::TearDown() {
  for (auto& s : states) s->destroy();
  states.clear();
  // As a state switch does: the stage's sounds (the train) go with the state.
  if (gx::GxG::sound) gx::GxG::sound->destroy(true);
  game::DiscordClient::install(nullptr);
  DataTest::TearDown();
  workingCopy.reset();
}

rt::Ref<rt::Record> PlayTest::chart(const std::string& json) {
  rt::Value v = platform::JsonReader::parse(json);
  return rt::Ref<rt::Record>(dynamic_cast<rt::Record*>(v.asObject()));
}

// Both strings go into the JSON unescaped. An extra of "stage": "stage" makes the text end in
// "notes": [], "stage": "stage"}, while an empty one adds no comma, since a trailing comma is not
// valid JSON.
rt::Ref<rt::Record> PlayTest::chartOf(const std::string& song, const std::string& extra) {
  return chart(R"({"song": ")" + song + R"(", "bpm": 120, "speed": 1, "needsVoices": false, "player1": "bf",
                   "player2": "dad", "notes": [])" + (extra.empty() ? "" : ", " + extra) + "}");
}

rt::Ref<game::PlayState> PlayTest::created(std::vector<std::string>* lines) {
  // As the loading screen does before a song: the week's library first.
  game::Paths::setCurrentLevel("week" + std::to_string(game::songSetup().storyWeek));
  rt::Ref<game::PlayState> state = rt::New<game::PlayState>();
  // Listed before create runs, so TearDown destroys the state even if create throws.
  states.push_back(state);
  std::vector<std::string> got = traced([&] { state->create(); });
  if (lines) *lines = std::move(got);
  return state;
}

std::vector<std::string> PlayTest::memberNames(game::PlayState& state) {
  std::vector<std::string> names;
  for (int32_t i = 0; i < state.length; ++i) {
    gx::GxBasic* m = state.memberAt(i);
    if (!m) {
      names.push_back("(empty)");
      continue;
    }
    const std::string cls = rt::getClassName(rt::getClass(rt::Value(m)));
    auto* sprite = dynamic_cast<gx::GxSprite*>(m);
    // The class name must match exactly: a subclass of GxSprite is reported by its class even when
    // its graphic has a key.
    if (cls == "gx.GxSprite" && sprite->graphic && sprite->graphic->key)
      names.push_back(*sprite->graphic->key);
    else
      names.push_back(cls);
  }
  return names;
}

}  // namespace gametest
