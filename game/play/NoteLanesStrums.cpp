// The strum arrows: the row of four targets of one side, dressed by the
// chart's note style, placed by lane and side, and (outside story mode)
// faded in one after another.
#include <array>
#include <cmath>

#include "engine/core/GxG.h"
#include "engine/graphics/frames/GxAtlasFrames.h"
#include "engine/render/GxAnimationController.h"
#include "engine/tweens/GxEase.h"
#include "engine/tweens/GxTween.h"
#include "engine/tweens/VarTween.h"
#include "game/data/Paths.h"
#include "game/data/PlayStateChangeables.h"
#include "engine/core/GxTypedGroup.h"
#include "game/play/Note.h"
#include "game/play/NoteLanes.h"
#include "game/play/NoteStyle.h"
#include "game/play/PlayStage.h"
#include "game/play/SongSetup.h"
#include "platform/assets/Assets.h"

namespace game {

namespace {

// Also the length of the lane tables, which are indexed by lane without a range check.
constexpr int32_t LANES = 4;
constexpr int32_t ARROW_RATE = 30;
constexpr int32_t PRESS_RATE = 24;
constexpr int32_t PIXEL_PRESS_RATE = 12;
constexpr int32_t PIXEL_FRAME = 17;
constexpr double ATLAS_SCALE = 0.7;
constexpr double LEFT_MARGIN = 50;
// Applied only under Optimize, which leaves out the opponent's row; it pulls the player's row back
// left from its half of the screen.
constexpr double OPTIMIZE_SHIFT = 275;
constexpr double ENTRANCE_RISE = 10;
constexpr double ENTRANCE_DURATION = 1;
constexpr double ENTRANCE_DELAY = 0.5;
constexpr double ENTRANCE_STAGGER = 0.2;
constexpr const char* PIXEL_SHEET = "weeb/pixelUI/arrows-pixels";

// An animation name and the prefix that finds its frames in the atlas. An atlas arrow gets all
// four colours, whatever its lane.
struct Named {
  const char* name;
  const char* prefix;
};
// The atlas styles' colour animations.
constexpr std::array<Named, 4> ATLAS_COLOURS = {{{"green", "arrow static instance 1"},
                                                 {"blue", "arrow static instance 2"},
                                                 {"purple", "arrow static instance 3"},
                                                 {"red", "arrow static instance 4"}}};

// The frame prefixes of one lane's three states. The position in ATLAS_LANES is the lane, so
// reordering the rows swaps the arrows.
struct AtlasLane {
  const char* still;
  const char* pressed;
  const char* confirm;
};
// Lanes 2 and 3 take the fourth and third static frames, in that order.
constexpr std::array<AtlasLane, LANES> ATLAS_LANES = {{
    {"arrow static instance 1", "left press instance 1", "left confirm instance 1"},
    {"arrow static instance 2", "down press instance 1", "down confirm instance 1"},
    {"arrow static instance 4", "up press instance 1", "up confirm instance 1"},
    {"arrow static instance 3", "right press instance 1", "right confirm instance 1"},
}};

// A one-frame animation of the pixel sheet. These frames, 4 to 7, are also the first press row:
// "green" shows frame 6, as lane 2's press does at first.
struct Indexed {
  const char* name;
  int32_t frame;
};
// "purplel" is the pixel sheet's own name for the purple frame.
constexpr std::array<Indexed, 4> PIXEL_COLOURS = {{{"green", 6}, {"red", 7}, {"blue", 5}, {"purplel", 4}}};

// Lane 2's confirm flashes at half the others' rate.
constexpr std::array<int32_t, LANES> PIXEL_CONFIRM_RATES = {24, 24, 12, 24};

// Boxes the indices as script values, the form in which the frame lists are handed to the
// animation controller.
rt::Ref<rt::Array> framesOf(std::initializer_list<int32_t> frames) {
  std::vector<rt::Value> v;
  for (int32_t f : frames) v.emplace_back(f);
  return rt::New<rt::Array>(std::move(v));
}

// The frames must be set first, as both the prefix searches and the width used for scaling depend
// on them. The hitbox is left to makeStrums, which updates it after dressing.
void dressAtlas(gx::GxSprite& arrow, const std::string& atlas, int32_t lane) {
  const std::string png = Paths::getPath("images/" + atlas + ".png", platform::AssetType::IMAGE);
  const std::string xml = Paths::getPath("images/" + atlas + ".xml", platform::AssetType::TEXT);
  arrow.set_frames(gx::GxAtlasFrames::fromSparrow(rt::Value(png), rt::Value(xml)));
  for (const Named& c : ATLAS_COLOURS) arrow.animation->addByPrefix(c.name, c.prefix, ARROW_RATE);
  arrow.set_antialiasing(true);
  // Cut to a whole pixel: a 157 px wide arrow gives 109.9 and is sized to 109.
  arrow.setGraphicSize(std::trunc(arrow.width * ATLAS_SCALE));
  arrow.x += Note::swagWidth * lane;
  const AtlasLane& l = ATLAS_LANES[size_t(lane)];
  arrow.animation->addByPrefix("static", l.still, ARROW_RATE);
  arrow.animation->addByPrefix("pressed", l.pressed, PRESS_RATE, false);
  arrow.animation->addByPrefix("confirm", l.confirm, PRESS_RATE, false);
}

// Cuts the sheet into square cells and picks them by index, so the animations depend on the
// sheet's layout and not on frame names.
void dressPixel(gx::GxSprite& arrow, int32_t lane) {
  arrow.loadGraphic(rt::Value(Paths::image(PIXEL_SHEET)), true, PIXEL_FRAME, PIXEL_FRAME);
  for (const Indexed& c : PIXEL_COLOURS) arrow.animation->add(c.name, framesOf({c.frame}), ARROW_RATE);
  arrow.setGraphicSize(std::trunc(arrow.width * PlayStage::daPixelZoom));
  arrow.updateHitbox();
  arrow.set_antialiasing(false);
  arrow.x += Note::swagWidth * lane;
  // The sheet's rows: statics, then two rows of presses, then two of confirms.
  arrow.animation->add("static", framesOf({lane}), ARROW_RATE);
  // Lane 2 presses with frames 6 and 10 and confirms with 14 and 18.
  arrow.animation->add("pressed", framesOf({4 + lane, 8 + lane}), PIXEL_PRESS_RATE, false);
  arrow.animation->add("confirm", framesOf({12 + lane, 16 + lane}), PIXEL_CONFIRM_RATES[size_t(lane)], false);
}

// Must run once y is final, since the tween's target is taken from it here. Only y and alpha are
// tweened, so makeStrums can still move x afterwards.
void enter(gx::GxSprite& arrow, int32_t lane) {
  arrow.y -= ENTRANCE_RISE;
  arrow.set_alpha(0);
  auto values = rt::New<rt::Record>();
  // The rise was already subtracted, so this is the y the arrow came in with.
  values->set("y", arrow.y + ENTRANCE_RISE);
  values->set("alpha", 1);
  auto options = rt::New<rt::Record>();
  options->set("ease", rt::Value(gx::GxEase::byName("circOut")));
  // Lanes 0 to 3 start after 0.5, 0.7, 0.9 and 1.1 seconds, so the last one settles 2.1 seconds
  // after its tween is made.
  options->set("startDelay", ENTRANCE_DELAY + ENTRANCE_STAGGER * lane);
  gx::GxTween::tween(rt::Value(&arrow), rt::Value(values), ENTRANCE_DURATION, options);
}

// Any style the game does not know dresses as "normal".
void dress(gx::GxSprite& arrow, const std::string& style, int32_t lane) {
  if (style == "pixel")
    dressPixel(arrow, lane);
  else
    dressAtlas(arrow, style == "normalX" ? "NOTE_assetsX" : "NOTE_assets", lane);
}

}  // namespace

// Needs the groups from createStrumLine. The x position adds up in steps: the lane's offset while
// dressing, then the margin, the side's half of the screen and the Optimize shift.
void NoteLanes::makeStrums(int32_t player) {
  const bool optimize = PlayStateChangeables::Optimize;
  for (int32_t i = 0; i < LANES; ++i) {
    rt::Ref<gx::GxSprite> arrow = rt::New<gx::GxSprite>(0, strumLineY());
    // The opponent's arrow is dropped before it joins a group, so cpuStrums and strumLineNotes get
    // nothing from this side.
    if (optimize && player == 0) continue;
    dress(*arrow, chartNoteStyle(), i);
    arrow->updateHitbox();
    arrow->scrollFactor->set(0, 0);
    if (!songSetup().isStoryMode) enter(*arrow, i);
    // The lane, kept on the arrow itself so that it can be told apart within its group.
    arrow->ID = i;
    if (player == 0) cpuStrums->add(arrow);
    if (player == 1) playerStrums->add(arrow);
    arrow->animation->play("static");
    arrow->x += LEFT_MARGIN;
    // Nothing for the opponent, half the screen for the player. At a width of 1280 the player's
    // lane 0 stands at 50 + 640 = 690, or at 415 under Optimize.
    arrow->x += (gx::GxG::width / 2.0) * player;
    if (optimize) arrow->x -= OPTIMIZE_SHIFT;
    // Runs after "static" starts and after the group add, so a new opponent arrow is centred too.
    // The whole opponent row is centred again for each arrow made, the player's included.
    for (int32_t k = 0; k < cpuStrums->length; ++k)
      if (gx::GxSprite* s = cpuStrums->memberAt(k)) s->centerOffsets();
    strumLineNotes->add(arrow);
  }
}

}  // namespace game
