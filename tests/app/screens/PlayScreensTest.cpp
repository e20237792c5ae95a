// The play screen of every stage of the stage table, in one run of the real
// program: one song of the stage (its own chart's singers, stage and note
// style, with a short tempo-fast section plan of our own: the opponent's
// turn, then the player's) played from the title. On each:
// - each lane's target and the lane's notes show the same direction,
//   compared by shape (the best match of a note's frame among the four
//   targets of its side is its own lane's), for every note style;
// - mid-song, with every dance held, the screen matches its golden picture,
//   and the health icons at rest and the score line do not overlap;
// - the backdrop covers the game camera's whole view at the stage's zoom
//   wherever the camera goes in the song (its start, the opponent's and the
//   player's focus and half-way between);
// - at its own focus a singer's figure is whole in the view, and on the
//   stages with a floor line the singers stand on it;
// - on the first stage the pause menu and the results screen (pauseAndResults),
//   on the second the game over (gameOver).
// And the scripted song, Inkwell, from free play to its end with the bot
// playing: its script runs without a line from the script host, the
// background video shows behind the singers and ends, the lanes spread and
// come home, the sign comes and goes, the opponent changes, and mid-song the
// screen matches its golden picture.
// The walks' window is half the game's size, so the program starts with a
// game zoom of 0.5 (every camera made at zoom 0.5 shows the whole game
// area); the play state sets its cameras' zooms as they are in a full-size
// window (the stage's 0.9, the heads-up display's 1), which here would show
// half the view twice as large. The pictures and the backdrop check give
// both cameras their zoom at rest scaled to this window, so that they look
// at what a full-size window shows.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/addons/transition/GxTransitionableState.h"
#include "engine/core/GxG.h"
#include "engine/input/GxKey.h"
#include "engine/core/GxTypedGroup.h"
#include "engine/math/GxPoint.h"
#include "engine/math/GxRandom.h"
#include "engine/render/GxAnimation.h"
#include "engine/render/GxAnimationController.h"
#include "engine/render/GxCamera.h"
#include "engine/render/GxObject.h"
#include "engine/render/GxText.h"
#include "game/data/Conductor.h"
#include "game/play/NoteLanes.h"
#include "game/play/SongSetup.h"
#include "tests/game/play/PlayAccess.h"
#include "game/data/SavedSetting.h"
#include "game/data/Song.h"
#include "game/play/Note.h"
#include "game/modchart/ModchartState.h"
#include "game/play/PlayStage.h"
#include "game/play/PlayState.h"
#include "game/screens/FreeplayState.h"
#include "game/screens/GameOverSubstate.h"
#include "game/screens/PauseSubState.h"
#include "game/screens/ResultsScreen.h"
#include "game/screens/LoadingState.h"
#include "game/screens/TitleState.h"
#include "runtime/Reflect.h"
#include "tests/app/screens/ScreenInk.h"
#include "tests/app/screens/ScreenText.h"
#include "tests/app/screens/ScreenWalk.h"

namespace screentest {
namespace {

using game::PlayState;

struct StageSong {
  std::string stage, song;
  int32_t week;
};

// One song of each stage of the stage table (the first of the free-play list
// that plays on it).
const std::vector<StageSong> STAGES = {
    {"stage", "Bopeebo", 2},      {"split", "Rarezivud", 1},     {"splitX", "Bipolar", 1},
    {"splitStatic", "Static Bloom", 1}, {"halloween", "Lanternfall", 2}, {"philly", "Philly Nice", 3},
    {"limo", "Milf", 4},          {"mall", "Cocoa", 5},          {"mallEvil", "Winter Horrorland", 5},
    {"school", "Senpai", 6},      {"schoolEvil", "Thorns", 6},
};

// 480 beats a minute: a section (16 steps) lasts 500 ms.
constexpr double BPM = 480, SECTION_MS = 500;
// Mid-song: the player's turn, the first notes a quarter to three quarters
// of a second away.
constexpr double PICTURE_MS = 750, FIRST_NOTE_MS = 1000;
// The game camera's background where nothing is drawn.
constexpr uint32_t UNCOVERED = 0xFFFF00FF;

// The song's own chart with our sections: the opponent's turn, the player's,
// and so on; four notes of each side in the first section.
rt::Ref<rt::Record> chartOf(const StageSong& s) {
  // The chart's file is named after the song's score key (free play's rule).
  std::string file = s.song == "Philly Nice" ? "Philly" : s.song;
  std::replace(file.begin(), file.end(), ' ', '-');
  rt::Ref<rt::Record> chart = game::Song::loadFromJson(file, s.song);
  chart->set("bpm", rt::Value(BPM));
  chart->set("speed", rt::Value(1.5));
  rt::Ref<rt::Array> sections = rt::newArray();
  for (int32_t i = 0; i < 8; ++i) {
    rt::Ref<rt::Record> section = rt::newRecord();
    section->set("lengthInSteps", rt::Value(16));
    section->set("mustHitSection", rt::Value(i % 2 == 1));
    rt::Ref<rt::Array> notes = rt::newArray();
    for (int32_t lane = 0; i == 0 && lane < 8; ++lane)
      notes->push(rt::Value(rt::newArray({rt::Value(FIRST_NOTE_MS + 125 * (lane % 4)), rt::Value(lane), rt::Value(0)})));
    section->set("sectionNotes", rt::Value(notes));
    sections->push(rt::Value(section));
  }
  chart->set("notes", rt::Value(sections));
  return chart;
}

PlayState* playing(gx::GxState* s) { return dynamic_cast<PlayState*>(s); }

struct Point {
  double x = 0, y = 0;
};
Point followPoint(PlayState& play) {
  auto* follow = named<gx::GxObject>(play, "camFollow");
  return follow ? Point{follow->x, follow->y} : Point{};
}

// The lanes' targets of one side and a head note of each lane of that side.
struct Side {
  std::vector<gx::GxSprite*> targets;
  std::vector<game::Note*> notes;  // null where the lane has none
};
Side sideOf(PlayState& play, bool player) {
  Side side;
  if (game::NoteLanes::strumLineNotes)
    for (int32_t i = 0; i < 4; ++i) side.targets.push_back(game::NoteLanes::strumLineNotes->memberAt(i + (player ? 4 : 0)));
  side.notes.assign(4, nullptr);
  auto consider = [&](game::Note* n) {
    if (n && !n->isSustainNote() && n->mustPress() == player && n->noteData() >= 0 && n->noteData() < 4 && !side.notes[size_t(n->noteData())])
      side.notes[size_t(n->noteData())] = n;
  };
  rt::Value waiting = rt::field(rt::Value(&play), "unspawnNotes");
  if (auto* list = waiting.as<rt::Array>())
    for (const rt::Value& v : list->items) consider(v.as<game::Note>());
  if (auto* live = named<gx::GxGroup>(play, "notes")) live->walkMembers([&](gx::GxBasic& m) { consider(dynamic_cast<game::Note*>(&m)); });
  return side;
}

void expectTargetsPointLikeTheirNotes(PlayState& play) {
  for (bool player : {false, true}) {
    SCOPED_TRACE(player ? "the player's side" : "the opponent's side");
    Side side = sideOf(play, player);
    ASSERT_EQ(side.targets.size(), 4u);
    std::vector<Shape> targets;
    for (gx::GxSprite* t : side.targets) {
      ASSERT_NE(t, nullptr);
      targets.push_back(shapeOf(*t));
    }
    for (size_t lane = 0; lane < 4; ++lane) {
      ASSERT_NE(side.notes[lane], nullptr) << "no note in lane " << lane;
      const Shape note = shapeOf(*side.notes[lane]);
      std::vector<double> alike;
      for (const Shape& t : targets) alike.push_back(likeness(note, t));
      const size_t best = size_t(std::max_element(alike.begin(), alike.end()) - alike.begin());
      EXPECT_EQ(best, lane) << "the note of lane " << lane << " looks most like the target of lane " << best << " ("
                            << ::testing::PrintToString(alike) << ")";
    }
  }
}

bool iconsAtRest(PlayState& play) {
  auto* p1 = named<gx::GxSprite>(play, "iconP1");
  auto* p2 = named<gx::GxSprite>(play, "iconP2");
  return p1 && p2 && p1->get_width() <= 151 && p2->get_width() <= 151;
}

void expectIconsClearOfTheScore(PlayState& play) {
  auto* score = named<gx::GxText>(play, "scoreTxt");
  ASSERT_NE(score, nullptr);
  std::optional<Box> line = inkBox(*score);
  ASSERT_TRUE(line);
  for (const char* name : {"iconP1", "iconP2"}) {
    auto* icon = named<gx::GxSprite>(play, name);
    ASSERT_NE(icon, nullptr);
    std::optional<Box> face = inkBox(*icon);
    ASSERT_TRUE(face) << name << " draws nothing";
    EXPECT_FALSE(face->overlaps(*line)) << name << " at " << face->str() << " covers the score line at " << line->str();
  }
}

// The heads-up display's largest zoom on a beat: every fourth beat adds
// 0.03, and Milf's beats 168 to 199 add 0.03 more on each beat (twice on a
// fourth); what the beat before left over at Milf's 180 beats a minute (the
// zoom settles 5 % an update) adds under 0.005.
constexpr double HUD_LARGEST_BEAT_ZOOM = 1.065;

// The heads-up display's texts at its largest beat zoom lie inside the view.
void expectTheHudInViewOnTheBeat(PlayState& play) {
  SCOPED_TRACE("the heads-up display at its largest beat zoom");
  zoomAtRest(play, HUD_LARGEST_BEAT_ZOOM);
  expectTextsFit(play);
  zoomAtRest(play);
}

// The score line on whole pixels: one half a pixel off is drawn by its two
// triangles one texel apart, a seam through the middle of the line.
void expectTheScoreLineOnWholePixels(PlayState& play) {
  auto* score = named<gx::GxText>(play, "scoreTxt");
  ASSERT_NE(score, nullptr);
  EXPECT_EQ(score->x, std::round(score->x)) << "the score line \"" << score->text << "\" at x " << score->x;
  EXPECT_EQ(score->y, std::round(score->y)) << "the score line \"" << score->text << "\" at y " << score->y;
}

// The game camera alone, looking at the point at the stage's zoom.
void lookAt(PlayState& play, Point at) {
  auto* camera = named<gx::GxCamera>(play, "camGame");
  auto* follow = named<gx::GxObject>(play, "camFollow");
  camera->bgColor = gx::GxColor(int32_t(UNCOVERED));
  zoomAtRest(play);
  follow->setPosition(at.x, at.y);
  rt::Ref<gx::GxPoint> p = gx::GxPoint::get(at.x, at.y);
  camera->focusOn(p);
  p->put();
}

// A thin band at one edge of the view that a stage's own numbers leave
// bare: the opponent's focus (its figure's middle, 100 px up) looks past
// the backdrop's corner, which the stage places, and a plain image cannot
// reach beyond its corner.
struct BareBand {
  std::string stage;
  bool top;       // the top edge, else the left
  double pixels;  // how deep, in the game's pixels
};
const std::vector<BareBand> BARE_BANDS = {
    {"school", false, 8},  // the sky's left edge at 0, scroll factor 0.1
};

void expectTheViewCovered(PlayState& play, const std::string& stage, const std::string& where) {
  SCOPED_TRACE(stage + ", the camera at the " + where);
  auto* camera = named<gx::GxCamera>(play, "camGame");
  const Picture view = capture([camera](const gx::GxCamera& c) { return &c == camera; });
  const double toGame = 1280.0 / view.width;
  auto band = std::find_if(BARE_BANDS.begin(), BARE_BANDS.end(), [&](const BareBand& b) { return b.stage == stage; });
  size_t bare = 0, first = 0;
  for (size_t i = 0; i < view.pixels.size(); ++i) {
    const double x = double(i % size_t(view.width)) * toGame, y = double(i / size_t(view.width)) * toGame;
    const bool allowed = band != BARE_BANDS.end() && (band->top ? y : x) < band->pixels;
    if (view.pixels[i] == UNCOVERED && !allowed && bare++ == 0) first = i;
  }
  std::string file = stage + "-" + where;
  std::replace_if(file.begin(), file.end(), [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
  file = (fs::temp_directory_path() / ("bare-" + file + ".png")).string();
  EXPECT_EQ(bare, 0u) << "the backdrop leaves " << bare << " of " << view.pixels.size()
                      << " pixels bare, the first at (" << double(first % size_t(view.width)) * toGame << ", "
                      << double(first / size_t(view.width)) * toGame << ") of the view"
                      << (bare && writePng(view, file) ? "; drawn: " + file : "");
}

// A singer's figure whole in the view at its own focus; the opponent's
// where the stage's numbers allow. The pixel singers are drawn six times as
// large about their frame's corner or middle, while their focus is taken
// from the frame's unscaled middle: the camera looks 430 px above the
// senpai's, so his own focus shows his head, and the spirit's idle offset
// draws him 280 px below where his focus looks.
const std::vector<std::string> OPPONENT_PAST_THE_VIEW = {"school", "schoolEvil"};

// The stage's singers by name.
gx::GxSprite* singer(const std::string& name) {
  using game::PlayStage;
  return name == "dad" ? PlayStage::dad.get() : name == "boyfriend" ? PlayStage::boyfriend.get() : nullptr;
}

// A singer the camera looks away from may stand partly beside the view, but
// where it stands within the view's width its feet are not cut by the
// bottom edge.
void expectFeetInView(const char* name) {
  gx::GxSprite* figure = singer(name);
  ASSERT_NE(figure, nullptr) << "no " << name;
  std::optional<Box> ink = inkBox(*figure);
  ASSERT_TRUE(ink) << name << " draws nothing";
  if (ink->right <= VIEW.left || ink->left >= VIEW.right) return;
  EXPECT_LE(ink->bottom, VIEW.bottom) << name << " at " << ink->str() << " is cut by the view's bottom edge";
}

void expectWhollyInView(const char* name) {
  gx::GxSprite* figure = singer(name);
  ASSERT_NE(figure, nullptr) << "no " << name;
  std::optional<Box> ink = inkBox(*figure);
  ASSERT_TRUE(ink) << name << " draws nothing";
  EXPECT_TRUE(VIEW.contains(*ink)) << name << " at " << ink->str() << " is cut by the view's edge";
}

// The floor the singers stand on: a band of the stage's sprite drawn from
// this image (the stage's floor, the city's street, the limo's roof, the
// snow, the paper's, the haunted house's and the schools' ground), from its
// line (a row of the image's frame, else the top of its ink) down to its
// depth (frame pixels below the line, else the bottom of its ink). A floor
// is a band seen from above: feet stand anywhere on it, neither above its
// line nor below its near edge.
struct Floor {
  std::string stage, image;
  double line = NAN;
  double depth = NAN;
};
const std::vector<Floor> FLOORS = {
    {"stage", "/stagefront.png"},
    {"split", "/paper/splitbg.png", 850},
    {"splitX", "/paper/splitX.png", 850},
    {"splitStatic", "/paper/splitStatic.png", 850},
    {"halloween", "/halloween_bg.png", 770},
    {"philly", "/philly/street.png"},
    {"limo", "/limo/limoDrive.png", NAN, 45},  // the roof only
    {"mall", "/christmas/fgSnow.png"},
    {"mallEvil", "/christmas/evilSnow.png"},
    {"school", "/weeb/weebStreet.png"},
    {"schoolEvil", "/weeb/animatedEvilSchool.png", 137},
};
// Feet drawn this far above the line still stand on it (the line's stroke,
// the figures' soles), in the game's pixels.
constexpr double FLOOR_SLACK = 12;

struct Band {
  double top = 0, bottom = 0;
};
std::optional<Band> floorBand(PlayState& play, const Floor& floor) {
  gx::GxSprite* found = nullptr;
  play.walkMembers([&](gx::GxBasic& m) {
    auto* sprite = dynamic_cast<gx::GxSprite*>(&m);
    if (found || !sprite || !sprite->graphic || !sprite->graphic->key) return;
    const std::string& key = *sprite->graphic->key;
    const std::string& image = floor.image;
    if (key.size() >= image.size() && key.compare(key.size() - image.size(), image.size(), image) == 0) found = sprite;
  });
  if (!found) return std::nullopt;
  std::optional<Box> ink = inkBox(*found);
  if (!ink) return std::nullopt;
  gx::GxCamera& camera = *camerasOf(*found).front();
  auto row = [&](double y) { return placedBox(*found, camera, Box{0, y, 1, y + 1}).top; };
  Band band{std::isnan(floor.line) ? ink->top : row(floor.line), ink->bottom};
  if (!std::isnan(floor.depth)) band.bottom = std::isnan(floor.line) ? band.top + (row(floor.depth) - row(0)) : row(floor.line + floor.depth);
  return band;
}

void expectSingersOnTheFloor(PlayState& play, const std::string& stage) {
  auto floor = std::find_if(FLOORS.begin(), FLOORS.end(), [&](const Floor& f) { return f.stage == stage; });
  ASSERT_NE(floor, FLOORS.end()) << "no floor for the stage " << stage;
  std::optional<Band> band = floorBand(play, *floor);
  ASSERT_TRUE(band) << "no sprite of " << floor->image;
  for (const char* name : {"dad", "boyfriend"}) {
    gx::GxSprite* figure = singer(name);
    ASSERT_NE(figure, nullptr) << "no " << name;
    std::optional<Box> ink = inkBox(*figure);
    ASSERT_TRUE(ink) << name << " draws nothing";
    EXPECT_GE(ink->bottom, band->top - FLOOR_SLACK) << name << "'s feet at " << ink->bottom
                                                   << " float above the floor line at " << band->top;
    EXPECT_LE(ink->bottom, band->bottom) << name << "'s feet at " << ink->bottom << " stand below the floor, whose near edge is at "
                                         << band->bottom;
  }
}

// The screens over the play state: the pause menu with each row selected,
// then, resumed, the song ended: the results screen over the whole scene,
// its texts checked and its picture against the golden.

bool resultsSettled(gx::GxState* s) {
  auto* r = over<game::ResultsScreen>(s);
  if (!r) return false;
  auto* title = named<gx::GxText>(*r, "text");
  auto* combo = named<gx::GxText>(*r, "comboText");
  auto* back = named<gx::GxSprite>(*r, "anotherBackground");
  return title && combo && back && title->y == 20 && combo->y == 145 && back->alpha == 0.6;
}

void pauseAndResults(Walk& walk) {
  walk.then([] { PlayState::instance->set_active(true); })
      .wait(2)
      .press(gx::GxKey::ENTER)
      .until([](gx::GxState* s) { return over<game::PauseSubState>(s) != nullptr; });
  // The song's name and difficulty fade and slide in over the first second.
  walk.wait(120);
  constexpr int32_t ROWS = 3;  // resume, restart, exit to the menu
  for (int32_t row = 0; row < ROWS; ++row) {
    walk.wait(ROWS_SETTLE).then([row] {
      SCOPED_TRACE("pause menu, row " + std::to_string(row));
      zoomAtRest(*PlayState::instance);
      expectTextsFit(*PlayState::instance);
      expectOverlayLinesClear(*PlayState::instance);
    });
    walk.press(gx::GxKey::DOWN);
  }
  // Back on "Resume" (the rows wrap round).
  walk.until([](gx::GxState* s) {
        auto* pause = over<game::PauseSubState>(s);
        return pause && rt::field(rt::Value(pause), "curSelected").asInt() == 0;
      })
      .press(gx::GxKey::ENTER)
      .until([](gx::GxState* s) { return playing(s) && !s->subState; })
      .wait(2)
      .then([] { PlayState::instance->endSong(); })
      .until(resultsSettled)
      .then([] {
        holdAnimations(*PlayState::instance);
        zoomAtRest(*PlayState::instance);
      })
      .wait(1)
      .then([] {
        SCOPED_TRACE("results");
        expectTextsFit(*PlayState::instance);
        expectGolden("results_scene", capture());
      });
}

// The game over: the dead figure wholly in the view once the camera has
// reached it (the camera eases there over seconds; here it is put there).
void gameOver(Walk& walk) {
  walk.then([] {
        PlayState::instance->set_active(true);
        rt::setField(rt::Value(PlayState::instance.get()), "health", rt::Value(0.0));
      })
      .until([](gx::GxState* s) {
        auto* dead = over<game::GameOverSubstate>(s);
        auto* camera = playing(s) ? named<gx::GxCamera>(*playing(s), "camGame") : nullptr;
        auto* figure = dead ? named<gx::GxSprite>(*dead, "bf") : nullptr;
        auto* fall = figure && figure->animation ? figure->animation->get_curAnim().get() : nullptr;
        return camera && fall && (camera->target || fall->name != "firstDeath");
      })
      .then([] {
        auto* camera = named<gx::GxCamera>(*PlayState::instance, "camGame");
        zoomAtRest(*PlayState::instance);
        EXPECT_NE(camera->target, nullptr) << "the fall ended before the camera turned to the fallen figure";
        if (camera->target) camera->snapToTarget();
      })
      .wait(1)
      .then([] {
        SCOPED_TRACE("game over");
        auto* dead = over<game::GameOverSubstate>(gx::GxG::get_state().get());
        ASSERT_NE(dead, nullptr);
        expectTextsFit(*PlayState::instance, item("the dead player", named<gx::GxSprite>(*dead, "bf")));
      });
}

class PlayScreensTest : public ScreenWalkTest {};

// The title up, then no fades between the screens.
void untilTheTitleWithoutFades(Walk& walk) {
  walk.until([](gx::GxState* s) {
    auto* t = dynamic_cast<game::TitleState*>(s);
    return t && named<gx::GxSprite>(*t, "logoBl") && game::TitleState::initialized;
  });
  walk.then([] {
    gx::GxTransitionableState::defaultTransIn = nullptr;
    gx::GxTransitionableState::defaultTransOut = nullptr;
  });
}

TEST_F(PlayScreensTest, EveryStageShowsItsTargetsBackdropAndHeadsUpDisplayWhole) {
  Walk walk;
  untilTheTitleWithoutFades(walk);
  auto start = std::make_shared<Point>(), opponent = std::make_shared<Point>(), player = std::make_shared<Point>();
  for (const StageSong& stage : STAGES) {
    auto before = std::make_shared<const gx::GxState*>();
    const std::string here = "stage " + stage.stage;
    walk.until(inStep([](gx::GxState*) { return true; }), here + ": a 25-ms mark").then([stage, before] {
      // A state switch waits for the current state's update: the stopped
      // play state of the stage before runs again for it, and is still the
      // current state (and the play state's instance) until then.
      *before = gx::GxG::get_state().get();
      if (PlayState::instance) PlayState::instance->set_active(true);
      // The stages' chance (the city's lit windows, the train) the same in
      // every run.
      gx::GxG::random->set_initialSeed(65);
      game::songSetup().setSong(chartOf(stage));
      game::songSetup().isStoryMode = false;
      game::songSetup().storyDifficulty = 1;
      game::songSetup().storyWeek = stage.week;
      gx::GxG::switchState(game::LoadingState::getNextState(rt::New<PlayState>(), true));
    });
    walk.until([before](gx::GxState* s) {
          return playing(s) && s != *before && playing(s) == PlayState::instance.get();
        }, here + ": its play state current").then([start] {
      auto* camera = named<gx::GxCamera>(*PlayState::instance, "camGame");
      *start = {camera->scroll->x + camera->width / 2.0, camera->scroll->y + camera->height / 2.0};
    });
    // The countdown has shown the targets; the opponent's turn.
    walk.until([](gx::GxState* s) { return playing(s) && gxtest::Access<game::SongClock>::songStarted(*playing(s)); },
               here + ": the song started").then([stage, opponent] {
      SCOPED_TRACE(stage.stage);
      *opponent = followPoint(*PlayState::instance);
      expectTargetsPointLikeTheirNotes(*PlayState::instance);
      expectTheScoreLineOnWholePixels(*PlayState::instance);
    });
    walk.until([](gx::GxState* s) { return playing(s) && game::Conductor::songPosition >= SECTION_MS + 10; },
               here + ": the player's section")
        .then([player] { *player = followPoint(*PlayState::instance); });
    walk.until([](gx::GxState* s) { return playing(s) && game::Conductor::songPosition >= PICTURE_MS; },
               here + ": the picture's moment")
        .then([] {
          // Stopped for the picture: its update would ease the zooms.
          holdAnimations(*PlayState::instance);
          zoomAtRest(*PlayState::instance);
          PlayState::instance->set_active(false);
        })
        .wait(1)
        .then([stage] {
          expectGolden("play_" + stage.stage, capture());
          SCOPED_TRACE(stage.stage);
          expectTheHudInViewOnTheBeat(*PlayState::instance);
          PlayState::instance->set_active(true);
        });
    walk.until([](gx::GxState* s) { return playing(s) && iconsAtRest(*playing(s)); }, here + ": the icons at rest")
        .then([stage] {
      SCOPED_TRACE(stage.stage);
      expectIconsClearOfTheScore(*PlayState::instance);
    });
    // The song stops; the camera is put where the song takes it. Its colour
    // where nothing draws is put back after (the next stage's cameras take
    // the current camera's).
    auto background = std::make_shared<gx::GxColor>();
    walk.then([background] {
      PlayState::instance->set_active(false);
      *background = named<gx::GxCamera>(*PlayState::instance, "camGame")->bgColor;
    });
    for (const char* where : {"start", "opponent", "between", "player"}) {
      walk.then([where, start, opponent, player] {
            const std::string w = where;
            Point at = w == "start" ? *start : w == "opponent" ? *opponent : w == "player" ? *player
                                                  : Point{(opponent->x + player->x) / 2, (opponent->y + player->y) / 2};
            lookAt(*PlayState::instance, at);
          })
          .wait(1)
          .then([stage, where] {
            PlayState& play = *PlayState::instance;
            expectTheViewCovered(play, stage.stage, where);
            const std::string w = where;
            SCOPED_TRACE(stage.stage + ", the camera at the " + w);
            if (w == "player") expectWhollyInView("boyfriend");
            const auto& past = OPPONENT_PAST_THE_VIEW;
            if (w == "opponent" && std::find(past.begin(), past.end(), stage.stage) == past.end())
              expectWhollyInView("dad");
            if (w == "opponent") expectFeetInView("boyfriend");
            if (w == "opponent" || w == "player") expectSingersOnTheFloor(play, stage.stage);
          });
    }
    walk.then([background] { named<gx::GxCamera>(*PlayState::instance, "camGame")->bgColor = *background; });
    if (stage.stage == "stage") pauseAndResults(walk);
    if (stage.stage == "split") gameOver(walk);
  }
  play(tree({}), walk);
}

// Inkwell's tempo: 150 beats a minute.
constexpr double INK_BEAT_MS = 400;

std::vector<double> playerTargetsX() {
  std::vector<double> x;
  for (int32_t i = 4; i < 8; ++i) x.push_back(game::NoteLanes::strumLineNotes->memberAt(i)->x);
  return x;
}

rt::Value playStatic(const char* name) { return rt::getStatic(rt::resolveClass("game.play.PlayState"), name); }

class ScriptedSongTest : public ScreenWalkTest {
 protected:
  int64_t linesWith(const std::string& text) const {
    return std::count_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(text) != std::string::npos; });
  }
};

// From the start to free play with the scripted song (Inkwell) chosen, the
// bot playing.
void toTheScriptedSong(Walk& walk) {
  untilTheTitleWithoutFades(walk);
  walk.then([] {
    game::writeSetting("botplay", rt::Value(true));
    gx::GxG::switchState(rt::New<game::FreeplayState>());
  });
  // The list's last song, two steps up from the first (the intro mod's
  // appended row comes after it).
  walk.until(onScreen<game::FreeplayState>()).wait(ROWS_SETTLE).press(gx::GxKey::UP).wait(ROWS_SETTLE);
  walk.press(gx::GxKey::UP).wait(ROWS_SETTLE);
}

TEST_F(ScriptedSongTest, TheScriptedSongPlaysItsScriptVideoAndLanesToTheEnd) {
  Walk walk;
  toTheScriptedSong(walk);
  walk.then([] {
    const rt::Value songs = rt::field(rt::Value(gx::GxG::get_state().get()), "songs");  // a live view: kept
    auto* list = songs.as<rt::Array>();
    ASSERT_NE(list, nullptr);
    const int32_t at = rt::field(rt::Value(gx::GxG::get_state().get()), "curSelected").asInt();
    EXPECT_EQ(at, list->length() - 2);
    EXPECT_EQ(rt::field(list->get(at), "songName").toString(), "Inkwell");
  });
  // The song starts on a 25-ms mark with the stage's chance fixed: the
  // picture's rating pop-ups are the same in every run.
  walk.until(inStep([](gx::GxState* s) { return on<game::FreeplayState>(s) != nullptr; })).then([] {
    gx::GxG::random->set_initialSeed(65);
  });
  walk.press(gx::GxKey::ENTER);
  walk.until([](gx::GxState* s) { return playing(s) && playing(s) == PlayState::instance.get(); }).then([this, &walk] {
    walk.drawEveryFrame = false;  // a song long: only the picture is drawn (by capture)
    EXPECT_EQ(game::songSetup().song()->get("song").toString(), "Inkwell");
    EXPECT_EQ(linesWith("Mod chart: true - assets/data/inkwell/modchart.lua"), 1);
  });
  auto home = std::make_shared<std::vector<double>>();
  walk.until([](gx::GxState* s) { return playing(s) && gxtest::Access<game::SongClock>::songStarted(*playing(s)); })
      .then([home] {
        *home = playerTargetsX();
        PlayState& play = *PlayState::instance;
        EXPECT_TRUE(rt::field(rt::Value(&play), "useVideo").asBool());
        auto* video = named<gx::GxSprite>(play, "videoSprite");
        ASSERT_NE(video, nullptr);
        bool behindTheSingers = false;
        play.walkMembers([&](gx::GxBasic& m) { behindTheSingers |= &m == video; });
        EXPECT_TRUE(behindTheSingers);
        // Scaled and moved by the script from where the play state put it.
        EXPECT_EQ(video->x, 840);
        EXPECT_EQ(video->scale->x, 3.5);
      });
  // Beat 19: the video paused at beat 16, the player's lanes spread and
  // turned once, the sign in, the camera tilted.
  walk.until([](gx::GxState* s) { return playing(s) && game::Conductor::songPosition >= 19.25 * INK_BEAT_MS; })
      .then([home] {
        const std::vector<double> spread = playerTargetsX();
        ASSERT_EQ(spread.size(), 4u);
        EXPECT_NEAR((spread[3] - spread[0]) - ((*home)[3] - (*home)[0]), 3 * 40, 1);
        EXPECT_NEAR(gx::GxG::camera->angle, 2, 1e-3);
        const rt::Value* sign = game::ModchartState::luaSprites->find("sign");
        ASSERT_NE(sign, nullptr);
        auto* sprite = sign->as<gx::GxSprite>();
        ASSERT_NE(sprite, nullptr);
        EXPECT_EQ(sprite->alpha, 1);
        holdAnimations(*PlayState::instance);
        zoomAtRest(*PlayState::instance);
        PlayState::instance->set_active(false);
      })
      .wait(1)
      .then([] {
        expectGolden("play_scripted", capture());
        PlayState::instance->set_active(true);
      });
  // Beat 50: the opponent's notes are the script's (they sway); the opponent
  // has changed.
  walk.until([](gx::GxState* s) { return playing(s) && game::Conductor::songPosition >= 50 * INK_BEAT_MS; })
      .then([] {
        EXPECT_EQ(rt::field(playStatic("dad"), "curCharacter").toString(), "spooky");
        int32_t swaying = 0;
        named<gx::GxGroup>(*PlayState::instance, "notes")->walkMembers([&](gx::GxBasic& m) {
          auto* n = dynamic_cast<game::Note*>(&m);
          if (n && n->modifiedByLua()) {
            ++swaying;
            EXPECT_FALSE(n->mustPress());
            EXPECT_DOUBLE_EQ(n->alpha, 0.75);
          }
        });
        EXPECT_GT(swaying, 0);
      });
  // Beat 70: the restarted video has played to its end and its sprite is gone.
  walk.until([](gx::GxState* s) { return playing(s) && game::Conductor::songPosition >= 70 * INK_BEAT_MS; })
      .then([this] {
        EXPECT_EQ(linesWith("IT ENDED!"), 1);
        EXPECT_TRUE(rt::field(rt::Value(PlayState::instance.get()), "removedVideo").asBool());
      });
  // Beat 124: the lanes are home, the sign is going; the song plays to its
  // end, and after its results free play comes back.
  walk.until([](gx::GxState* s) { return playing(s) && game::Conductor::songPosition >= 124 * INK_BEAT_MS; })
      .then([home] {
        const std::vector<double> now = playerTargetsX();
        for (size_t i = 0; i < now.size(); ++i) EXPECT_NEAR(now[i], (*home)[i], 0.5) << i;
      });
  walk.until([](gx::GxState* s) { return over<game::ResultsScreen>(s) != nullptr; })
      .then([] {
        // Faded out and destroyed by the script: no longer on the stage.
        const rt::Value* sign = game::ModchartState::luaSprites->find("sign");
        ASSERT_NE(sign, nullptr);
        bool onStage = false;
        PlayState::instance->walkMembers([&](gx::GxBasic& m) { onStage |= &m == sign->as<gx::GxBasic>(); });
        EXPECT_FALSE(onStage);
      })
      .wait(60)
      .press(gx::GxKey::ENTER);
  walk.until(onScreen<game::FreeplayState>()).then([this] {
    EXPECT_TRUE(rt::getStatic(rt::resolveClass("game.lua.ModchartState"), "lua").isNull());
    for (const std::string& l : lines) {
      EXPECT_EQ(l.find("modchart assets/"), std::string::npos) << l;
      EXPECT_EQ(l.find("LUA COMPILE ERROR"), std::string::npos) << l;
      EXPECT_EQ(l.find("not supported"), std::string::npos) << l;
      EXPECT_EQ(l.find("value conversion stopped"), std::string::npos) << l;
    }
  });
  // The path check of the script's files follows links, and the tree's
  // files are links into the project: the song's script, sign and video are
  // copies.
  std::map<std::string, std::string> own;
  for (const char* file : {"assets/data/inkwell/modchart.lua", "assets/data/inkwell/inkSign.png",
                           "assets/videos/inkwell.webm"}) {
    std::ifstream in(fs::path(GX_SOURCE_DIR) / file, std::ios::binary);
    own[file] = std::string(std::istreambuf_iterator<char>(in), {});
    ASSERT_FALSE(own[file].empty()) << file;
  }
  play(tree(own), walk);
}

// A song whose script the game refuses (compiled code) plays on without it,
// and its screen says why at its top: the player is not sent to the menu
// with no reason.
TEST_F(ScriptedSongTest, ASongWhoseScriptIsLeftOutPlaysOnAndItsScreenSaysWhy) {
  const std::string told = "The song's script is not used: it is compiled bytecode, not a script's text. "
                           "The song plays without it.";
  Walk walk;
  toTheScriptedSong(walk);
  walk.press(gx::GxKey::ENTER);
  walk.until([](gx::GxState* s) { return playing(s) && gxtest::Access<game::SongClock>::songStarted(*playing(s)); })
      .then([this, told] {
        PlayState& play = *PlayState::instance;
        EXPECT_TRUE(rt::getStatic(rt::resolveClass("game.lua.ModchartState"), "lua").isNull());
        const rt::Ref<gx::GxText>& notice = play.saveNoticeText();
        ASSERT_TRUE(notice);
        EXPECT_TRUE(notice->visible);
        EXPECT_EQ(notice->text, told);
        // Above the stage and the heads-up display: on the top camera (the
        // world camera's stage drew over it), the screen's last member.
        const rt::Ref<rt::Array> cameras = notice->get_cameras();
        ASSERT_TRUE(cameras && cameras->length() == 1);
        EXPECT_EQ(cameras->get(0).as<gx::GxCamera>(), gx::GxG::cameras->list.back().get());
        EXPECT_EQ(play.members->back().get(), notice.get());
        EXPECT_EQ(linesWith("modchart assets/data/inkwell/modchart.lua is not used: it is compiled bytecode"), 1);
        EXPECT_EQ(linesWith("LUA COMPILE ERROR"), 0);
      })
      .wait(120)
      .then([] { EXPECT_TRUE(playing(gx::GxG::get_state().get())); });  // still the song, not the menu
  play(tree({{"assets/data/inkwell/modchart.lua", std::string("\x1bLuaS\0\x19\x93\r\n\x1a\n", 12)}}), walk);
}

}  // namespace
}  // namespace screentest
