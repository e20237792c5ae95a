/*
 * Lets tests drive a play state that was never created. bare constructs the state and fills in by
 * hand the note group, strum line, strum groups and singers, some on the state and some in statics
 * of the lane and stage classes; makeStrums and addNote then add arrows and notes. Results are
 * read back from what the probes recorded: script calls as text, misses from the player's poses,
 * and new sounds by comparing with those seen before.
 */
#include "tests/game/play/PlayProbe.h"

#include <sstream>

#include "engine/core/GxG.h"
#include "engine/sound/SoundFrontEnd.h"
#include "game/data/Paths.h"
#include "game/data/PlayStateChangeables.h"
#include "game/data/Replay.h"
#include "game/play/NoteLanes.h"
#include "game/play/PlayStage.h"
#include "game/play/SongSetup.h"
#include "platform/assets/Assets.h"
#include "platform/json/JsonReader.h"
#include "tests/engine/sound/access/GxSoundAccess.h"
#include "tests/game/play/PlayAccess.h"

using gxtest::SoundAccess;

namespace gametest {

void LuaProbe::hook(const char* name, std::initializer_list<rt::Value> args) {
  std::string text = std::string(name) + "(";
  for (const rt::Value& a : args) {
    // Comparing addresses finds the first argument, so commas fall only between arguments: two
    // give name(a,b) and none gives name().
    if (&a != args.begin()) text += ',';
    text += a.toString();
  }
  calls.push_back(text + ")");
}

// The inner brackets matter: they make a string of "=" and the value first, as name + "=" alone
// would add two character pointers.
void LuaProbe::wrote(const char* name, const rt::Value& value) { calls.push_back(name + ("=" + value.toString())); }

void PlayProbeTest::SetUp() {
  // Set before the base SetUp, which copies the rate into the game's options.
  updateRate = 120;
  PlayTest::SetUp();
  game::songSetup().setSong(chartOf("x"));
  game::Paths::setCurrentLevel("week0");
}

// Run this before addNote or missedLanes, which use state and bf without checking them.
rt::Ref<ProbeState> PlayProbeTest::bare() {
  state = rt::New<ProbeState>();
  states.push_back(state);
  LanesIn::notes(*state) = rt::New<gx::GxTypedGroup<game::Note>>();
  LanesIn::strumLine(*state) = rt::New<gx::GxSprite>(0, 50);
  LanesIn::strumLine(*state)->makeGraphic(10, 10);
  // Empty strum groups, as creation leaves them before the countdown fills
  // them; makeStrums puts the test's own in their place.
  using Group = game::PlayState::SpriteGroup;
  game::NoteLanes::strumLineNotes = rt::New<Group>();
  game::NoteLanes::playerStrums = rt::New<Group>();
  game::NoteLanes::cpuStrums = rt::New<Group>();
  dad = rt::New<ProbeSinger>("dad");
  gf = rt::New<ProbeSinger>("gf");
  bf = rt::New<ProbeBoyfriend>();
  game::PlayStage::dad = dad;
  game::PlayStage::gf = gf;
  game::PlayStage::boyfriend = bf;
  // Construction plays each singer's first animation: only what the state
  // does afterwards counts.
  dad->calls.clear();
  gf->calls.clear();
  bf->calls.clear();
  return state;
}

void PlayProbeTest::makeStrums(double y) {
  using Group = game::PlayState::SpriteGroup;
  game::NoteLanes::strumLineNotes = rt::New<Group>();
  game::NoteLanes::playerStrums = rt::New<Group>();
  game::NoteLanes::cpuStrums = rt::New<Group>();
  for (int32_t player = 0; player < 2; ++player) {
    for (int32_t lane = 0; lane < 4; ++lane) {
      // Lanes are 112 apart and the player's side is 640 further right: player 1, lane 2 stands at
      // 100 + 224 + 640 = 964. Each arrow is shared by strumLineNotes and its side's group, and
      // its ID is the lane within the side, so that arrow has ID 2 but index 6 in strumLineNotes.
      rt::Ref<gx::GxSprite> s = rt::New<gx::GxSprite>(100 + 112 * lane + 640 * player, y);
      s->makeGraphic(112, 112);
      s->ID = lane;
      for (const char* a : {"static", "pressed", "confirm"}) s->animation->add(a, rt::newArray({rt::Value(0)}));
      s->animation->play("static");
      game::NoteLanes::strumLineNotes->add(s);
      (player ? game::NoteLanes::playerStrums : game::NoteLanes::cpuStrums)->add(s);
    }
  }
}

rt::Ref<game::Note> PlayProbeTest::addNote(double time, int32_t lane, bool mustPress, rt::Ref<game::Note> prev,
                                           bool sustain) {
  rt::Ref<game::Note> n = rt::New<game::Note>(time, lane, prev, sustain);
  n->setMustPress(mustPress);
  LanesIn::notes(*state)->add(n);
  return n;
}

// The index in POSES is the lane, and the "!" means only forced poses count. Calls of singUPmiss!,
// dance and singLEFTmiss! give 2, 0.
std::vector<int32_t> PlayProbeTest::missedLanes() const {
  static const char* const POSES[] = {"singLEFTmiss!", "singDOWNmiss!", "singUPmiss!", "singRIGHTmiss!"};
  std::vector<int32_t> lanes;
  for (const std::string& call : bf->calls)
    for (int32_t lane = 0; lane < 4; ++lane)
      if (call == POSES[lane]) lanes.push_back(lane);
  return lanes;
}

void PlayProbeTest::playBack(game::PlayState& play, const std::string& notesJson, const std::string& judgementsJson,
                             int32_t sf) {
  game::songSetup().loadRep = true;
  game::PlayStateChangeables::botPlay = true;
  rt::Ref<game::Replay> r = rt::New<game::Replay>("test");
  r->replay()->set("songNotes", platform::JsonReader::parse(notesJson));
  r->replay()->set("songJudgements", platform::JsonReader::parse(judgementsJson));
  r->replay()->set("sf", rt::Value(sf));
  game::songSetup().rep = r;
  // Read last, once the replay holds its notes, judgements and safe frames.
  PlayIn::playback(play).read(r.get());
}

std::vector<std::string> PlayProbeTest::newSounds(const std::vector<std::string>& keys) {
  std::vector<std::pair<std::string, std::string>> ids;
  for (const std::string& k : keys) ids.emplace_back(k, game::Paths::sound(k));
  return newSoundsOf(ids);
}

std::vector<std::string> PlayProbeTest::newSoundsOf(const std::vector<std::pair<std::string, std::string>>& ids) {
  std::vector<std::string> got;
  gx::GxG::sound->list->walkMembers([&](gx::GxSound& s) {
    // A sound may already have ended (no audio device): its kit sound stays.
    if (!SoundAccess::_sound(s)) return;
    // A first sight creates a null entry, so the sound counts as new; so does a front-end sound
    // reused for another kit sound. The entry is updated before the ids are compared, so a sound
    // not asked for now is not reported by a later call either.
    const void*& seen = soundsSeen[&s];
    if (seen == SoundAccess::_sound(s).get()) return;
    seen = SoundAccess::_sound(s).get();
    for (const auto& [label, id] : ids) {
      // Sounds are matched by identity, which relies on the lookup returning the same object that
      // is playing.
      if (platform::Assets::getSound(id, true).get() != SoundAccess::_sound(s).get()) continue;
      std::ostringstream text;
      text << label << "@" << s.get_volume();
      got.push_back(text.str());
    }
  });
  return got;
}

GX_DEFINE_CLASS(ProbeState, "gametest.ProbeState") { c.constructor<>(); }
GX_DEFINE_CLASS(ProbeSinger, "gametest.ProbeSinger") {}
GX_DEFINE_CLASS(ProbeBoyfriend, "gametest.ProbeBoyfriend") {}
GX_DEFINE_CLASS(LuaProbe, "gametest.LuaProbe") {}

}  // namespace gametest
