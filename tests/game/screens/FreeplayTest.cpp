// Free play over small song lists: the list lines, the song-name forms, the
// rows, texts, sounds and preview of the selection, the score easing,
// wrapping selection and difficulty, a chart without player notes, accepting
// into the play state, and the lists that are empty, missing or whose
// charts are all broken.
#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/GxG.h"
#include "engine/input/GxKey.h"
#include "engine/sound/GxSound.h"
#include "engine/sound/SoundFrontEnd.h"
#include "game/data/Highscore.h"
#include "game/data/Paths.h"
#include "game/data/Song.h"
#include "game/play/PlayState.h"
#include "game/play/SongSetup.h"
#include "game/screens/FreeplayState.h"
#include "game/screens/MainMenuState.h"
#include "game/screens/MenuRows.h"
#include "game/screens/SongNames.h"
#include "game/screens/ValueText.h"
#include "platform/assets/Assets.h"
#include "platform/audio/Sound.h"
#include "tests/game/screens/ScreensFixture.h"
#include "tests/game/screens/access/FreeplayStateAccess.h"

using gametest::FreeplayStateAccess;

namespace {

using game::FreeplayState;

constexpr int32_t FREEPLAY_UP = gx::GxKey::UP, FREEPLAY_DOWN = gx::GxKey::DOWN, FREEPLAY_LEFT = gx::GxKey::LEFT, FREEPLAY_RIGHT = gx::GxKey::RIGHT,
                  FREEPLAY_ENTER = gx::GxKey::ENTER, FREEPLAY_ESCAPE = gx::GxKey::ESCAPE;
constexpr const char* LIST = "assets/data/freeplaySonglist.txt";

class FreeplayTest : public gametest::ScreensTest {
 protected:
  FreeplayState* open(const std::string& list) {
    addText(LIST, list);
    return enter(rt::New<FreeplayState>());
  }
  static std::vector<double> targets(FreeplayState& f) {
    std::vector<double> out;
    for (const auto& m : *FreeplayStateAccess::grpSongs(f)->members)
      out.push_back(dynamic_cast<game::Alphabet*>(m.get())->targetY());
    return out;
  }
  // A line ending in the text (the lines carry their source in front).
  bool traced(const std::string& text) const {
    return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) {
      return l.size() >= text.size() && l.compare(l.size() - text.size(), text.size(), text) == 0;
    });
  }
  static rt::Value slot(const std::string& song, int32_t diff) {
    return dynamic_cast<rt::Array*>(FreeplayState::songData->get(song).asObject())->get(diff);
  }
  // The decoded sound the plays of the asset carry.
  static platform::PcmPtr pcmOf(const std::string& id) {
    rt::Ref<platform::Sound> sound = rt::refCast<platform::Sound>(platform::Assets::getSound(id, true));
    return sound ? sound->pcm() : nullptr;
  }
  // The volumes of the plays of the sound from the backend's log entry `from` on.
  std::vector<double> volumesOf(const platform::PcmPtr& pcm, size_t from = 0) const {
    std::vector<double> out;
    for (size_t i = from; i < audio->plays().size(); ++i)
      if (audio->plays()[i].pcm == pcm) out.push_back(audio->plays()[i].volume);
    return out;
  }
  static double previewVolume() { return gx::GxG::sound->music ? gx::GxG::sound->music->get_volume() : -1; }
};

TEST(FreeplayNames, ListLinesAndNameForms) {
  struct Line {
    const char* line;
    const char* name;
    const char* character;
    int32_t week;
    const char* scoreKey;
  };
  for (const Line& l : {Line{"Qux", "Qux", "bf", 0, "Qux"}, Line{"A:dad:0x10", "A", "dad", 16, "A"},
                        Line{"B:gf:3b", "B", "gf", 3, "B"}, Line{"C:gf:xyz", "C", "gf", 0, "C"},
                        Line{"Name :x:1", "Name ", "x", 1, "Name-"}, Line{"D:gf:2:extra", "D", "gf", 2, "D"}}) {
    SCOPED_TRACE(l.line);
    rt::Ref<game::SongMetadata> m = FreeplayState::parseListLine(l.line);
    EXPECT_EQ(m->songName(), l.name);
    EXPECT_EQ(m->songCharacter(), l.character);
    EXPECT_EQ(m->week(), l.week);
    EXPECT_EQ(game::songScoreKey(m->songName()), l.scoreKey);
  }
  struct Form {
    const char* song;
    const char* key;
    const char* folder;
  };
  for (const Form& f : {Form{"Dad Battle", "Dadbattle", "dadbattle"}, Form{"Philly Nice", "Philly", "philly"},
                        Form{"dad battle", "dad-battle", "dadbattle"}, Form{"Static Bloom", "Static-Bloom", "static-bloom"},
                        Form{"A\tB", "A\tB", "a\tb"}}) {
    SCOPED_TRACE(f.song);
    EXPECT_EQ(game::songScoreKey(f.song), f.key);
    EXPECT_EQ(game::songFolderForm(f.song), f.folder);
  }
  EXPECT_EQ(game::songTableKey("dad-battle"), "Dadbattle");
  EXPECT_EQ(game::songTableKey("philly-nice"), "Philly");
  EXPECT_EQ(game::songTableKey("fresh"), "fresh");
  EXPECT_EQ(game::valueText(rt::Value(2.0)), "2");
  EXPECT_EQ(game::valueText(rt::Value(0.5)), "0.5");
  EXPECT_EQ(game::valueText(rt::Value(-166)), "-166");
  EXPECT_EQ(game::valueText(rt::Value(true)), "true");
  EXPECT_EQ(game::valueText(rt::Value()), "null");
  EXPECT_EQ(game::wrapSelection(0, -1, 3), 2);
  EXPECT_EQ(game::wrapSelection(2, 1, 3), 0);
  EXPECT_EQ(game::wrapSelection(0, 1, 0), 0);
}

TEST_F(FreeplayTest, RowsTextsAndPreviewFollowTheSelection) {
  FreeplayState* f = open("Tutorial:gf:0\nDad Battle:dad:2\nDad Battle:dad:2");
  ASSERT_TRUE(f);
  ASSERT_EQ(FreeplayStateAccess::songs(*f).size(), 3u);
  EXPECT_EQ(FreeplayStateAccess::iconArray(*f).size(), 3u);
  EXPECT_EQ(FreeplayStateAccess::curSelected(*f), 0);
  EXPECT_EQ(FreeplayStateAccess::curDifficulty(*f), 1);
  EXPECT_EQ(FreeplayStateAccess::diffText(*f)->text, "NORMAL");
  EXPECT_EQ(FreeplayStateAccess::diffCalcText(*f)->text.rfind("RATING: ", 0), 0u);
  EXPECT_EQ(FreeplayStateAccess::diffCalcText(*f)->text.find("nan"), std::string::npos);
  EXPECT_EQ(targets(*f), (std::vector<double>{0, 1, 2}));
  EXPECT_EQ(FreeplayState::songData->size(), 2u);  // the song listed twice shares its entry
  EXPECT_TRUE(traced("loaded diffs for Dad Battle"));
  EXPECT_NE(std::find(calls.begin(), calls.end(), "presence In the Freeplay Menu"), calls.end());
  // Every chart of both songs loaded; the song listed twice has one entry.
  for (int32_t d = 0; d < 3; ++d) EXPECT_TRUE(slot("Dad Battle", d).asObject()) << d;

  tap(FREEPLAY_UP);  // wraps to the last
  EXPECT_EQ(FreeplayStateAccess::curSelected(*f), 2);
  EXPECT_EQ(targets(*f), (std::vector<double>{-2, -1, 0}));
  EXPECT_DOUBLE_EQ(dynamic_cast<game::Alphabet*>(FreeplayStateAccess::grpSongs(*f)->members->at(2).get())->alpha, 1);
  EXPECT_DOUBLE_EQ(dynamic_cast<game::Alphabet*>(FreeplayStateAccess::grpSongs(*f)->members->at(0).get())->alpha, 0.6);
  EXPECT_DOUBLE_EQ(FreeplayStateAccess::iconArray(*f)[2]->alpha, 1);
  EXPECT_DOUBLE_EQ(FreeplayStateAccess::iconArray(*f)[0]->alpha, 0.6);
  tap(FREEPLAY_DOWN);  // and back to the first
  EXPECT_EQ(FreeplayStateAccess::curSelected(*f), 0);
  tap(FREEPLAY_DOWN);
  EXPECT_EQ(FreeplayStateAccess::curSelected(*f), 1);

  // The preview restarted at silence and rises by 0.5 per second to 0.7.
  ASSERT_TRUE(gx::GxG::sound->music);
  EXPECT_LT(gx::GxG::sound->music->get_volume(), 0.1);
  run(2);
  EXPECT_GE(gx::GxG::sound->music->get_volume(), 0.7);
  EXPECT_LT(gx::GxG::sound->music->get_volume(), 0.7 + 0.5 / updateRate + 1e-9);

  // Difficulty wraps both ways; no sound change on it.
  tap(FREEPLAY_LEFT);
  EXPECT_EQ(FreeplayStateAccess::diffText(*f)->text, "EASY");
  tap(FREEPLAY_LEFT);
  EXPECT_EQ(FreeplayStateAccess::diffText(*f)->text, "HARD");
  tap(FREEPLAY_RIGHT);
  EXPECT_EQ(FreeplayStateAccess::diffText(*f)->text, "EASY");
  EXPECT_EQ(FreeplayStateAccess::curDifficulty(*f), 0);
}

// The move sound at 0.4 on every selection change, the one of `create`
// too, and none on a difficulty change; the preview of the selection
// restarts at 0 and rises by 0.5 x elapsed an update until it reaches 0.7.
TEST_F(FreeplayTest, EverySelectionChangeSoundsAndRestartsThePreviewFade) {
  const platform::PcmPtr scroll = pcmOf(game::Paths::sound("scrollMenu"));
  ASSERT_TRUE(scroll);
  const size_t before = audio->plays().size();
  FreeplayState* f = open("Tutorial:gf:0\nDad Battle:dad:2");
  ASSERT_TRUE(f);
  EXPECT_EQ(volumesOf(scroll, before), std::vector<double>{0.4});
  tap(FREEPLAY_DOWN);
  tap(FREEPLAY_DOWN);  // wraps
  tap(FREEPLAY_UP);    // wraps
  tap(FREEPLAY_LEFT);
  tap(FREEPLAY_RIGHT);
  EXPECT_EQ(volumesOf(scroll, before), std::vector<double>(4, 0.4));

  ASSERT_EQ(FreeplayStateAccess::curSelected(*f), 1);
  EXPECT_EQ(game::Paths::inst("Dad Battle"), "songs:assets/songs/dadbattle/Inst.ogg");
  tap(FREEPLAY_UP);
  press(FREEPLAY_DOWN);  // the preview restarts after this update's fade
  const platform::PcmPtr dadBattle = pcmOf("songs:assets/songs/dadbattle/Inst.ogg");
  ASSERT_TRUE(dadBattle);
  ASSERT_FALSE(audio->plays().empty());
  EXPECT_EQ(audio->plays().back().pcm, dadBattle);
  EXPECT_EQ(previewVolume(), 0);
  double volume = 0;
  int updates = 0;
  while (volume < 0.7 && updates < 1000) {
    step();
    ++updates;
    EXPECT_NEAR(previewVolume() - volume, 0.5 / updateRate, 1e-9) << updates;
    volume = previewVolume();
  }
  EXPECT_NEAR(updates, 0.7 / (0.5 / updateRate), 1);
  run(0.5);
  EXPECT_EQ(previewVolume(), volume);
}

// A chart whose notes are all the opponent's has no estimate: it rates 0.
TEST_F(FreeplayTest, AChartWithoutPlayerNotesRatesZero) {
  addText("assets/data/quiet/quiet.json",
          R"({"song": {"song": "Quiet", "bpm": 120, "speed": 1, "notes": [{"lengthInSteps": 16, "mustHitSection": false,)"
          R"( "sectionNotes": [[0, 0, 0], [500, 1, 0]]}]}})");
  FreeplayState* f = open("Quiet:bf:0");
  ASSERT_TRUE(f);
  ASSERT_TRUE(f->selectedChart());
  EXPECT_EQ(FreeplayStateAccess::diffCalcText(*f)->text, "RATING: 0");
}

TEST_F(FreeplayTest, BestScoreEasesByUpdatesAndSnapsWithinTen) {
  game::Highscore::setScore("Dadbattle", 100);
  FreeplayState* f = open("Dad Battle:dad:2");
  ASSERT_TRUE(f);
  EXPECT_EQ(FreeplayStateAccess::intendedScore(*f), 100);
  FreeplayStateAccess::lerpScore(*f) = 0;
  std::vector<std::string> shown;
  for (int i = 0; i < 5; ++i) {
    step();
    shown.push_back(FreeplayStateAccess::scoreText(*f)->text);
  }
  EXPECT_EQ(shown, (std::vector<std::string>{"PERSONAL BEST:40", "PERSONAL BEST:64", "PERSONAL BEST:78",
                                             "PERSONAL BEST:86", "PERSONAL BEST:100"}));
}

TEST_F(FreeplayTest, AcceptStartsTheSelectedChartOutsideStoryMode) {
  game::songSetup().isStoryMode = true;
  FreeplayState* f = open("Tutorial:gf:0\nDad Battle:dad:2");
  ASSERT_TRUE(f);
  tap(FREEPLAY_DOWN);
  tap(FREEPLAY_LEFT);
  const rt::Value chart = slot("Dad Battle", 0);
  tap(FREEPLAY_ENTER);
  ASSERT_TRUE(stepUntil([&] { return current<game::PlayState>() != nullptr; }));
  EXPECT_FALSE(game::songSetup().isStoryMode);
  EXPECT_EQ(game::songSetup().storyWeek, 2);
  EXPECT_EQ(game::songSetup().storyDifficulty, 0);
  // The chart played is the one the slot holds.
  auto* held = dynamic_cast<game::Song*>(chart.asObject());
  ASSERT_TRUE(held && held->madeOf());
  EXPECT_TRUE(game::songSetup().chart() == *held->madeOf());
  EXPECT_TRUE(traced("CUR WEEK2"));
}

TEST_F(FreeplayTest, EmptyMissingOrBrokenListsKeepTheScreenUsableAndBackLeaves) {
  for (int kind = 0; kind < 3; ++kind) {
    SCOPED_TRACE(kind);
    lines.clear();
    if (kind == 0) addText(LIST, "");
    if (kind == 1) platform::Assets::unregister(LIST);
    if (kind == 2) addText(LIST, "Nothing Here:bf:1\nNor This");
    const size_t plays = audio->plays().size();
    FreeplayState* f = enter(rt::New<FreeplayState>());
    ASSERT_TRUE(f);
    EXPECT_EQ(FreeplayStateAccess::songs(*f).size(), kind == 2 ? 2u : 0u);
    if (kind < 2) {
      // No rows, no texts and no preview: the one sound is the move of `create`.
      EXPECT_EQ(FreeplayStateAccess::scoreText(*f)->text, "");
      EXPECT_EQ(FreeplayStateAccess::diffText(*f)->text, "");
      EXPECT_EQ(volumesOf(pcmOf(game::Paths::sound("scrollMenu")), plays).size(), audio->plays().size() - plays);
    }
    if (kind == 1) {
      EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                              [](const std::string& l) { return l.find("song list") != std::string::npos; }),
                1);
    }
    EXPECT_EQ(FreeplayStateAccess::diffCalcText(*f)->text, kind == 2 ? "RATING: 0" : "");
    for (int32_t key : {FREEPLAY_UP, FREEPLAY_DOWN, FREEPLAY_LEFT, FREEPLAY_RIGHT, FREEPLAY_ENTER}) tap(key);
    run(0.2);
    EXPECT_EQ(current<FreeplayState>(), f);
    tap(FREEPLAY_ESCAPE);
    EXPECT_TRUE(stepUntil([&] { return current<game::MainMenuState>() != nullptr; }));
  }
}

}  // namespace

namespace {

// A chart that does not load says so on the screen when it is chosen, with
// one line naming the file and the reason; the screen stays usable.
TEST_F(FreeplayTest, AChartThatDoesNotLoadSaysSoOnTheScreen) {
  std::ifstream in("tests/corpus/chart/chart-cut-at-400-bytes.json", std::ios::binary);
  std::ostringstream cut;
  cut << in.rdbuf();
  addText("assets/data/broken/broken.json", cut.str());
  lines.clear();
  FreeplayState* f = open("Tutorial:gf:0\nBroken:bf:1");
  ASSERT_TRUE(f);
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                          [](const std::string& l) {
                            return l.find("Cannot load chart assets/data/broken/broken.json: invalid JSON") !=
                                   std::string::npos;
                          }),
            1);
  tap(FREEPLAY_DOWN);
  tap(FREEPLAY_ENTER);
  run(0.2);
  EXPECT_EQ(current<FreeplayState>(), f);
  ASSERT_TRUE(f->loadErrorText());
  EXPECT_EQ(f->loadErrorText()->text.rfind("Cannot play Broken (NORMAL): invalid JSON at line ", 0), 0u)
      << f->loadErrorText()->text;
  // A missing difficulty says it was not found; moving on clears the line.
  tap(FREEPLAY_RIGHT);
  tap(FREEPLAY_ENTER);
  EXPECT_EQ(f->loadErrorText()->text, "Cannot play Broken (HARD): not found");
  tap(FREEPLAY_UP);
  EXPECT_EQ(f->loadErrorText()->text, "");
  tap(FREEPLAY_ENTER);
  EXPECT_TRUE(stepUntil([&] { return current<game::PlayState>() != nullptr; }));
}

// A chart whose song would never start or end (its reproducers) is refused
// with the reason: one line when the list is read, the reason on the screen
// when it is chosen, and the menu stays.
TEST_F(FreeplayTest, AChartThatWouldNeverStartSaysWhyOnTheScreen) {
  struct Row {
    const char* file;
    const char* reason;
  };
  for (const Row& r : {Row{"chart-bpm-0.json", "its \"bpm\" 0, below the 10 a chart may have"},
                       Row{"chart-bpm-word.json", "its \"bpm\" (tempo) is not a number"},
                       Row{"chart-holds-196000-pieces.json", "its 49 notes and their 196000 hold pieces make "
                                                             "196049 notes, past the 50000 a chart may have"}}) {
    SCOPED_TRACE(r.file);
    std::ifstream in(std::string("tests/corpus/chart/") + r.file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    addText("assets/data/broken/broken.json", text.str());
    lines.clear();
    FreeplayState* f = open("Broken:bf:1");
    ASSERT_TRUE(f);
    const std::string line = std::string("Cannot load chart assets/data/broken/broken.json: ") + r.reason;
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.ends_with(line); }), 1);
    tap(FREEPLAY_ENTER);
    run(0.2);
    EXPECT_EQ(current<FreeplayState>(), f);
    ASSERT_TRUE(f->loadErrorText());
    EXPECT_EQ(f->loadErrorText()->text, std::string("Cannot play Broken (NORMAL): ") + r.reason);
  }
}

}  // namespace
