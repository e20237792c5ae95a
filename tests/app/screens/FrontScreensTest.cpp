// The front screens as a player sees them, in one run of the real program:
// every text and sprite-font row at rest lies inside the 1280 x 720 view and
// no two overlap, on the caching screen, through the title's intro (each of
// its lines, every line of the intro text file), on the title, the main
// menu, the story menu at each difficulty (the selector's arrows and name
// count as texts), free play with each song selected, the options screen,
// each category with each row selected, the key binding menu, the
// customisation screen and the replay list with each row selected.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/GxG.h"
#include "engine/addons/transition/GxTransitionableState.h"
#include "engine/input/GxKey.h"
#include "engine/render/GxCamera.h"
#include "game/screens/Alphabet.h"
#include "game/screens/Caching.h"
#include "game/screens/FreeplayState.h"
#include "game/screens/GameplayCustomizeState.h"
#include "game/screens/KeyBindMenu.h"
#include "game/screens/LoadReplayState.h"
#include "game/screens/MainMenuState.h"
#include "game/screens/OptionsMenu.h"
#include "game/screens/StoryMenuState.h"
#include "game/screens/TitleState.h"
#include "runtime/Reflect.h"
#include "tests/app/screens/ScreenInk.h"
#include "tests/app/screens/ScreenText.h"
#include "tests/app/screens/ScreenWalk.h"

namespace screentest {
namespace {

using gx::GxKey;
using Extra = std::function<std::vector<ShownText>(gx::GxState&)>;

int32_t intField(gx::GxBasic& object, const char* field) { return rt::field(rt::Value(&object), field).asInt(); }
bool boolField(gx::GxBasic& object, const char* field) { return rt::field(rt::Value(&object), field).asBool(); }

// The check of the screen as it is now, under a label.
void checkScreen(const std::string& label, const Extra& extra = nullptr, const std::vector<Sharing>& shared = {}) {
  SCOPED_TRACE(label);
  gx::GxState* s = gx::GxG::get_state().get();
  ASSERT_NE(s, nullptr);
  expectTextsFit(*s, extra ? extra(*s) : std::vector<ShownText>{}, shared);
}
void check(Walk& walk, const std::string& label, const Extra& extra = nullptr, const std::vector<Sharing>& shared = {}) {
  walk.then([label, extra, shared] { checkScreen(label, extra, shared); }, "check " + label);
}

// The rows of the options' lists stand clear of the bottom bar: at least
// this far above the top of its band (a row that touches it reads as cut).
constexpr double BAR_CLEARANCE = 6;

void expectRowsClearOfTheBar(gx::GxState& s) {
  auto* band = named<gx::GxSprite>(s, "blackBorder");
  ASSERT_NE(band, nullptr);
  std::optional<Box> bar = inkBox(*band);
  ASSERT_TRUE(bar);
  for (const ShownText& row : shownTexts(s))
    if (row.menuRow && row.box.top < VIEW.bottom) {
      EXPECT_LE(row.box.bottom, bar->top - BAR_CLEARANCE)
          << row.what << " at " << row.box.str() << " touches the bottom bar at " << bar->top;
    }
}
void checkOptions(Walk& walk, const std::string& label) {
  check(walk, label);
  walk.then([label] {
    SCOPED_TRACE(label);
    expectRowsClearOfTheBar(*gx::GxG::get_state());
  }, "rows of " + label + " clear of the bar");
}

// The replay list puts its details text at the top left, where the rows two
// above the selected one glide.
// and its two-line notice at the bottom where the row two below glides.
const std::vector<Sharing> REPLAY_DETAILS = {{"text \"Replay Details", "sprite-font row"},
                                             {"text \"Replay Loader", "sprite-font row"}};


game::TitleState* title(gx::GxState* s) { return dynamic_cast<game::TitleState*>(s); }
// The intro runs on its music's clock, moved on 4 frames a frame here: a
// beat passes in 18 frames, and its lines are checked 8 frames in.
constexpr double INTRO_AUDIO_SPEED = 4;
constexpr int32_t INTRO_SETTLE = 8;
std::function<bool(gx::GxState*)> atBeat(int32_t beat) {
  return [beat](gx::GxState* s) { return title(s) && intField(*s, "curBeat") == beat; };
}

// The intro lines shown at this beat, just before the next beat changes them.
void introAt(Walk& walk, int32_t beat, std::vector<std::string>& seen) {
  const std::string at = "title intro, beat " + std::to_string(beat);
  walk.until(atBeat(beat), at).wait(INTRO_SETTLE).then(
      [at, &seen] {
        checkScreen(at);
        for (const ShownText& t : shownTexts(*gx::GxG::get_state())) seen.push_back(t.what);
      },
      "check " + at);
}

std::vector<ShownText> titleSprites(gx::GxState& s) {
  std::vector<ShownText> out = item("title logo", named<gx::GxSprite>(s, "logoBl"));
  for (const ShownText& t : item("title prompt", named<gx::GxSprite>(s, "titleText"))) out.push_back(t);
  return out;
}

std::vector<ShownText> storySprites(gx::GxState& s) {
  std::vector<ShownText> out;
  for (const char* name : {"leftArrow", "sprDifficulty", "rightArrow"})
    for (const ShownText& t : item(std::string("story menu ") + name, named<gx::GxSprite>(s, name))) out.push_back(t);
  return out;
}

std::vector<ShownText> menuEntries(gx::GxState& s) {
  std::vector<ShownText> out;
  if (auto* entries = named<gx::GxGroup>(s, "menuItems"))
    entries->walkMembers([&](gx::GxBasic& m) {
      for (const ShownText& t : item("main menu entry", dynamic_cast<gx::GxSprite*>(&m))) out.push_back(t);
    });
  return out;
}

std::vector<ShownText> cachingLogo(gx::GxState& s) { return item("caching logo", named<gx::GxSprite>(s, "tolvaLogo")); }

bool optionsAt(gx::GxState* s, bool inCategory, int32_t row) {
  auto* o = on<game::OptionsMenu>(s);
  return o && boolField(*o, "acceptInput") && boolField(*o, "isCat") == inCategory && intField(*o, "curSelected") == row;
}
Walk::Ready options(bool inCategory, int32_t row) {
  return [inCategory, row](gx::GxState* s) { return optionsAt(s, inCategory, row); };
}

// Each row of the open category selected in turn, checked at rest, back to
// the first.
void eachRow(Walk& walk, const std::string& category, int32_t rows) {
  for (int32_t row = 0; row < rows; ++row) {
    walk.until(options(true, row), category + ", row " + std::to_string(row) + " selected").wait(ROWS_SETTLE);
    checkOptions(walk, category + ", row " + std::to_string(row));
    walk.press(GxKey::DOWN);
  }
  walk.until(options(true, 0), category + ", back on row 0");
}

bool menuSettled(gx::GxState* s) {
  auto* menu = on<game::MainMenuState>(s);
  if (!menu || boolField(*menu, "selectedSomethin")) return false;
  bool settled = true;
  if (auto* entries = named<gx::GxGroup>(*menu, "menuItems"))
    entries->walkMembers([&](gx::GxBasic& m) {
      auto* e = dynamic_cast<gx::GxSprite*>(&m);
      settled = settled && e && e->y == 60 + 160 * e->ID;
    });
  return settled;
}
// From a settled main menu with the first entry selected into the entry.
void intoEntry(Walk& walk, int32_t entry) {
  walk.until(menuSettled, "the main menu settled");
  for (int32_t i = 0; i < entry; ++i)
    walk.press(GxKey::DOWN)
        .until([i](gx::GxState* s) { return menuSettled(s) && intField(*s, "curSelected") == i + 1; },
               "main menu entry " + std::to_string(i + 1) + " selected");
  walk.press(GxKey::ENTER);
}

class FrontScreensTest : public ScreenWalkTest {};

const std::vector<std::pair<std::string, std::string>> REPLAYS = {
    {"replay-Winter-Horrorland-time1700000000.tolvaReplay",
     R"({"songName": "Winter Horrorland", "songDiff": 2, "replayGameVer": "1.2", "timestamp": "2024-01-01"})"},
    {"replay-Static-Bloom-time1700000001.tolvaReplay",
     R"({"songName": "Static Bloom", "songDiff": 1, "replayGameVer": "1.2", "timestamp": "2024-01-02"})"},
    {"replay-Dorizezoziduz-time1700000002.tolvaReplay",
     R"({"songName": "Dorizezoziduz", "songDiff": 0, "replayGameVer": "1.2", "timestamp": "2024-01-03"})"},
    {"replay-Tutorial-time1700000003.tolvaReplay",
     R"({"songName": "Tutorial", "songDiff": 2, "replayGameVer": "1.2", "timestamp": "2024-01-04"})"},
};

TEST_F(FrontScreensTest, EveryTextAtRestLiesInsideTheViewAndNoTwoOverlap) {
  std::map<std::string, std::string> written;
  for (const auto& [name, text] : REPLAYS) written["assets/replays/" + name] = text;
  // A damaged chart: free play refuses it with a message of its own.
  written["assets/data/dadbattle/dadbattle.json"] = "{\"song\": {\"song\": \"Dad Battle\", \"notes\": ";
  // No song tracks: the caching screen has nothing to decode, and free
  // play's previews stay silent.
  const fs::path folder = tree(written, {"assets/songs"});
  Walk walk;
  // The caching screen once its caption has come halfway in.
  walk.task([] {
    auto* caching = dynamic_cast<game::Caching*>(gx::GxG::get_state().get());
    if (caching) {
      auto* caption = named<gx::GxText>(*caching, "text");
      if (!caption || caption->alpha < 0.5) return false;
      checkScreen("caching", cachingLogo);
      return true;
    }
    // A fast machine may load everything before the caption shows.
    return title(gx::GxG::get_state().get()) != nullptr;
  });
  // The intro: every line as its beat shows it, then every line of the
  // intro text file through the screen's own operations.
  std::vector<std::string> seen;
  walk.then([&walk] { walk.audioSpeed = INTRO_AUDIO_SPEED; });
  for (int32_t beat : {3, 7, 11, 15}) introAt(walk, beat, seen);
  walk.then([] {
    game::TitleState* t = title(gx::GxG::get_state().get());
    for (const std::vector<std::string>& parts : t->getIntroTextShit()) {
      t->deleteCoolText();
      t->createCoolText({parts.at(0)});
      if (parts.size() > 1) t->addMoreText(parts[1]);
      checkScreen("title intro line \"" + parts[0] + "\"");
    }
    t->deleteCoolText();
  });
  walk.until([](gx::GxState* s) { return title(s) && boolField(*s, "skippedIntro"); });
  walk.then([&walk] { walk.audioSpeed = 1; }).wait(60);
  check(walk, "title", titleSprites);
  walk.press(GxKey::ENTER);
  // The main menu once its entries have slid in; no screen fades in or out
  // from here on (the texts at rest are the same with the fades).
  walk.until(menuSettled);
  check(walk, "main menu", menuEntries);
  walk.then([] {
    gx::GxTransitionableState::defaultTransIn = nullptr;
    gx::GxTransitionableState::defaultTransOut = nullptr;
  });
  // The story menu at each difficulty.
  intoEntry(walk, 0);
  walk.until(onScreen<game::StoryMenuState>()).wait(ROWS_SETTLE * 2);
  for (const char* difficulty : {"normal", "hard", "easy"}) {
    check(walk, std::string("story menu, ") + difficulty, storySprites);
    walk.press(GxKey::RIGHT).wait(ROWS_SETTLE);
  }
  walk.press(GxKey::ESCAPE);
  // Free play with each row selected: the game's twenty songs and the row
  // the intro mod appends.
  intoEntry(walk, 1);
  walk.until(onScreen<game::FreeplayState>());
  constexpr int32_t FREE_PLAY_ROWS = 22;  // the list's 21 songs and the intro mod's appended row
  constexpr int32_t DAMAGED_SONG = 8;     // Dad Battle
  for (int32_t song = 0; song < FREE_PLAY_ROWS; ++song) {
    walk.until([song](gx::GxState* s) { return on<game::FreeplayState>(s) && intField(*s, "curSelected") == song; })
        .wait(ROWS_SETTLE);
    check(walk, "free play, song " + std::to_string(song));
    if (song == DAMAGED_SONG) {
      walk.press(GxKey::ENTER).wait(ROWS_SETTLE).then([] {
        const std::vector<ShownText> shown = shownTexts(*gx::GxG::get_state());
        EXPECT_TRUE(std::any_of(shown.begin(), shown.end(),
                                [](const ShownText& t) { return t.what.rfind("text \"Cannot play Dad Battle", 0) == 0; }));
      }, "the damaged chart's message shown");
      check(walk, "free play, the damaged chart refused");
    }
    walk.press(GxKey::DOWN);
  }
  walk.until([](gx::GxState* s) { return on<game::FreeplayState>(s) && intField(*s, "curSelected") == 0; });
  walk.press(GxKey::ESCAPE);
  // The options: the categories once the bar has sprung up, each category's
  // rows, the key binding menu, the customisation screen, the replay list.
  intoEntry(walk, 3);
  walk.until(options(false, 0)).wait(260);
  checkOptions(walk, "options");
  walk.press(GxKey::ENTER).until(options(true, 0)).wait(ROWS_SETTLE).press(GxKey::ENTER);
  walk.until([](gx::GxState* s) {
        auto* bind = over<game::KeyBindMenu>(s);
        return bind && rt::field(rt::Value(bind), "state").toString() == "select";
      })
      .wait(180);
  check(walk, "key binding menu");
  walk.press(GxKey::ESCAPE).wait(150);
  eachRow(walk, "Gameplay", 9);
  walk.press(GxKey::UP).until(options(true, 8)).press(GxKey::ENTER);
  walk.until(onScreen<game::GameplayCustomizeState>()).wait(260);
  walk.then([] {
    // Its two cameras' zooms as a full-size window shows them (the screen
    // sets the zooms of a full-size window; the walk's is half as large):
    // at rest, then at the largest zoom of its beats (each beat adds 0.015
    // to the stage's and 0.01 to the display's, settling 5 % an update).
    gx::GxState& s = *gx::GxG::get_state();
    auto* hud = named<gx::GxCamera>(s, "camHUD");
    ASSERT_NE(hud, nullptr);
    auto* player = named<gx::GxSprite>(s, "bf");
    ASSERT_NE(player, nullptr);
    for (const double beat : {0.0, 1.0}) {
      gx::GxG::camera->set_zoom((0.9 + 0.015 * beat) * gx::GxG::camera->initialZoom);
      hud->set_zoom((1 + 0.01 * beat) * hud->initialZoom);
      const std::string label = beat ? "customisation at its beat's zoom" : "customisation";
      checkScreen(label);
      // The player whole through each camera that draws him (both: he has
      // no camera list), his feet above the bottom edge.
      const std::vector<gx::GxCamera*> cameras = camerasOf(*player);
      ASSERT_FALSE(cameras.empty()) << label;
      for (size_t c = 0; c < cameras.size(); ++c) {
        std::optional<Box> ink = inkBox(*player, *cameras[c]);
        ASSERT_TRUE(ink) << label;
        EXPECT_LE(ink->bottom, VIEW.bottom)
            << label << ": the player through camera " << c << " at " << ink->str() << " is cut by the bottom edge";
      }
    }
  }, "check customisation at rest and at its beat's zoom");
  // The options come back with their bar springing up again.
  walk.press(GxKey::ESCAPE).until(options(false, 0)).wait(260);
  walk.press(GxKey::DOWN).until(options(false, 1)).press(GxKey::ENTER);
  eachRow(walk, "Appearance", 7);
  walk.press(GxKey::ESCAPE).until(options(false, 0)).press(GxKey::UP).until(options(false, 2)).wait(ROWS_SETTLE);
  checkOptions(walk, "options, Misc selected");
  walk.press(GxKey::ENTER);
  eachRow(walk, "Misc", 8);
  walk.press(GxKey::DOWN).until(options(true, 1)).press(GxKey::ENTER);
  for (size_t row = 0; row < REPLAYS.size(); ++row) {
    walk.until([row](gx::GxState* s) {
          return on<game::LoadReplayState>(s) && intField(*s, "curSelected") == int32_t(row);
        })
        .wait(ROWS_SETTLE);
    check(walk, "replay list, row " + std::to_string(row), nullptr, REPLAY_DETAILS);
    walk.press(GxKey::DOWN);
  }
  walk.until([](gx::GxState* s) { return on<game::LoadReplayState>(s) && intField(*s, "curSelected") == 0; });
  walk.then([] { gx::GxG::switchState(rt::New<game::TitleState>()); });
  walk.until([](gx::GxState* s) { return title(s) != nullptr; });
  play(folder, walk);

  // Every credit line of the intro showed (the four names at beat 3).
  for (const std::string& name : game::TitleState::CREDITS)
    EXPECT_NE(std::find(seen.begin(), seen.end(), "sprite-font row \"" + name + "\""), seen.end()) << name;
}

}  // namespace
}  // namespace screentest
