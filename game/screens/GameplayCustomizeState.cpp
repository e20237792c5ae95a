/*
 * Builds a small stage preview and lets the mouse move the rating sprite over it, keeping the
 * place in the saved settings. create works in a fixed order: the sprites and camHUD must exist
 * before addSingers and addStrumLine use them, and the strum line and its groups before
 * generateStaticArrows fills them. After that, update carries the flow: it passes the music's time
 * to the Conductor, eases the zooms that beatHit pushes up, handles the drag, and reads the reset
 * key and the back control. storePlace and placeRating are the two ends of the saved place, one
 * writing it and the other reading it on entry.
 */
#include "game/screens/GameplayCustomizeState.h"

#include <cmath>

#include "engine/core/GxG.h"
#include "engine/graphics/frames/GxAtlasFrames.h"
#include "engine/input/GxKey.h"
#include "engine/input/GxMouse.h"
#include "engine/render/CameraFrontEnd.h"
#include "engine/render/GxAnimationController.h"
#include "engine/render/GxCameraFollowStyle.h"
#include "engine/sound/GxSound.h"
#include "engine/sound/SoundFrontEnd.h"
#include "game/data/Conductor.h"
#include "game/data/Paths.h"
#include "game/data/SavedSetting.h"
#include "game/play/DiscordClient.h"
#include "game/play/Note.h"
#include "game/screens/BottomBar.h"
#include "game/screens/OptionsInput.h"
#include "game/screens/OptionsMenu.h"
#include "game/screens/ScreenAssets.h"
#include "platform/assets/Assets.h"
#include "runtime/Diagnostics.h"

namespace game {

namespace {

using gx::GxKey;

constexpr gx::GxColor CUSTOMIZE_WHITE = int32_t(0xFFFFFFFF);
constexpr double TEMPO = 102;
constexpr double STAGE_SCROLL = 0.9;
constexpr double GAME_ZOOM = 0.9;
constexpr double HUD_ZOOM = 1;
// The share of the zoom's excess over its resting value that is left after one update.
constexpr double ZOOM_EASE = 0.95;
constexpr double GAME_BEAT_ZOOM = 0.015;
constexpr double HUD_BEAT_ZOOM = 0.01;
// The help line 1 px further right and 4 px higher than the options' bar:
// whole at the display's zoom on a beat (about 1.01 about the middle of the
// screen), which cut it at the left and bottom edges.
constexpr BarInset HELP_INSET{1, 4};
constexpr double CUSTOMIZE_FOLLOW_LERP = 0.01;
constexpr double FOLLOW_AHEAD = 400;
// The player 114 px above where the layout puts him: the display's camera,
// one of the default cameras, draws the stage and the singers too, on top
// of the stage's camera, and there his feet were 110 px below the bottom
// edge (at its beats' zoom, 1.01 about the middle).
constexpr double PLAYER_LIFT = 114;
constexpr int32_t STRUM_HEIGHT = 14;
constexpr double STRUM_ALPHA = 0.4;
constexpr double DOWNSCROLL_ABOVE = 165;
constexpr double ARROW_SCALE = 0.7;
constexpr double ARROW_MARGIN = 50;
constexpr int32_t PRESS_RATE = 24;
const char* const SHARED = "shared";
const char* const HELP = "Drag around gameplay elements, R to reset, Escape to go back.";

// The animation prefixes of one arrow in the note atlas. The index in LANES is the lane, counted
// from the left, and also becomes the arrow's ID.
struct Lane {
  const char* still;
  const char* pressed;
  const char* confirm;
};
constexpr Lane LANES[4] = {{"arrowLEFT", "left press", "left confirm"},
                           {"arrowDOWN", "down press", "down confirm"},
                           {"arrowUP", "up press", "up confirm"},
                           {"arrowRIGHT", "right press", "right confirm"}};

rt::Ref<gx::GxSprite> sharedImage(double x, double y, const char* key) {
  rt::Ref<gx::GxSprite> sprite = rt::New<gx::GxSprite>(x, y);
  sprite->loadGraphic(rt::Value(checkedImage(key, std::string(SHARED))));
  return sprite;
}

// set_cameras takes an array, so a single camera is wrapped in one.
rt::Ref<rt::Array> only(const rt::Ref<gx::GxCamera>& camera) { return rt::newArray({rt::Value(camera)}); }

}  // namespace

void GameplayCustomizeState::construct(rt::Ref<gx::TransitionData> transIn, rt::Ref<gx::TransitionData> transOut) {
  // At 1280 by 720 this is 704 - 135 = 569 across and 360 - 50 = 310 down. placeRating and the
  // reset key both rely on these values.
  defaultX = gx::GxG::width * 0.55 - 135;
  defaultY = gx::GxG::height * 0.5 - 50;
  MusicBeatState::construct(std::move(transIn), std::move(transOut));
}

void GameplayCustomizeState::create() {
  DiscordClient::changePresence("Customizing Gameplay", "");
  sick = sharedImage(0, 0, "sick");
  // A scroll factor of zero keeps the sprite still while the game camera moves, so its position
  // can be read as a place on the screen.
  sick->scrollFactor->set(0, 0);
  background = sharedImage(-600, -200, "stageback");
  curt = sharedImage(-500, -300, "stagecurtains");
  front = sharedImage(-650, 600, "stagefront");
  Conductor::changeBPM(TEMPO);
  persistentUpdate = true;
  MusicBeatState::create();
  camHUD = rt::New<gx::GxCamera>();
  // Clears the alpha byte and keeps the colour, so that this camera's background does not cover
  // the picture of the game camera below it. The mask is applied to an unsigned value, as the
  // colour is held in a signed integer.
  camHUD->bgColor = gx::GxColor(int32_t(uint32_t(int32_t(camHUD->bgColor)) & 0x00FFFFFFu));
  gx::GxG::cameras->add(camHUD);
  addStage();
  addSingers();
  addStrumLine();
  generateStaticArrows(0);
  generateStaticArrows(1);
  addHelpLine();
  placeRating();
  gx::GxG::mouse->set_visible(true);
}

void GameplayCustomizeState::addStage() {
  for (const rt::Ref<gx::GxSprite>& part : {background, curt, front}) part->scrollFactor->set(STAGE_SCROLL, STAGE_SCROLL);
  // The order of adding is the order of drawing: the curtains come last and so lie over the front
  // and the back.
  add(background);
  add(front);
  add(curt);
}

void GameplayCustomizeState::addSingers() {
  rt::Ref<gx::GxObject> target = rt::New<gx::GxObject>(0, 0, 1, 1);
  dad = rt::New<Character>(100, 100, "dad");
  bf = rt::New<Boyfriend>(770, 450 - PLAYER_LIFT, "bf");
  rt::Ref<gx::GxPoint> middle = dad->getGraphicMidpoint();
  // The camera looks 400 px to the right of the opponent's middle, towards the player. The point
  // is given back with put only after both coordinates are read.
  target->setPosition(middle->x + FOLLOW_AHEAD, middle->y);
  middle->put();
  add(bf);
  add(dad);
  // Added after both singers, so that the rating is drawn over them.
  add(sick);
  add(target);
  gx::GxG::camera->follow(target, gx::GxCameraFollowStyle::LOCKON, CUSTOMIZE_FOLLOW_LERP);
  gx::GxG::camera->set_zoom(GAME_ZOOM);
  // The follow closes only a small part of the distance at a time, so the camera is put on the
  // target at once. Without this the screen would open with a long glide.
  gx::GxG::camera->focusOn(target->getPosition());
}

void GameplayCustomizeState::addStrumLine() {
  strumLine = rt::New<gx::GxSprite>(0, savedNumber("strumline"));
  strumLine->makeGraphic(gx::GxG::width, STRUM_HEIGHT, CUSTOMIZE_WHITE);
  strumLine->scrollFactor->set(0, 0);
  strumLine->set_alpha(STRUM_ALPHA);
  add(strumLine);
  // Downscroll replaces the saved height: on a screen 720 high the line goes to 720 - 165 = 555.
  // This has to come before the arrows are made, since they take their y from the line.
  if (savedFlag("downscroll")) strumLine->set_y(gx::GxG::height - DOWNSCROLL_ABOVE);
  strumLineNotes = rt::New<gx::GxTypedGroup<gx::GxSprite>>();
  add(strumLineNotes);
  // This group is not added to the state. It refers to the same arrow objects that strumLineNotes
  // draws, not to copies.
  playerStrums = rt::New<gx::GxTypedGroup<gx::GxSprite>>();
  sick->set_cameras(only(camHUD));
  strumLine->set_cameras(only(camHUD));
  playerStrums->set_cameras(only(camHUD));
}

// Needs strumLine and both groups, so it runs after addStrumLine. An arrow ends at x = lane *
// swagWidth + 50, plus half the screen width for player 1; at 1280 px the player's first arrow
// stands at 0 + 50 + 640 = 690.
void GameplayCustomizeState::generateStaticArrows(int32_t player) {
  rt::Ref<gx::GxAtlasFrames> atlas = gx::GxAtlasFrames::fromSparrow(
      rt::Value(Paths::getPath("images/NOTE_assets.png", platform::AssetType::IMAGE, std::string(SHARED))),
      rt::Value(Paths::getPath("images/NOTE_assets.xml", platform::AssetType::TEXT, std::string(SHARED))));
  for (int32_t i = 0; i < 4; ++i) {
    rt::Ref<gx::GxSprite> arrow = rt::New<gx::GxSprite>(0, strumLine->y);
    arrow->set_frames(atlas);
    for (const auto& [name, prefix] : {std::pair{"green", "arrowUP"}, std::pair{"blue", "arrowDOWN"},
                                       std::pair{"purple", "arrowLEFT"}, std::pair{"red", "arrowRIGHT"}})
      arrow->animation->addByPrefix(name, prefix);
    arrow->set_antialiasing(true);
    // The scaled width is cut to whole pixels: a frame 157 wide gives 109.9 and so 109.
    arrow->setGraphicSize(std::trunc(arrow->frameWidth * ARROW_SCALE));
    arrow->x += i * Note::swagWidth;
    const Lane& lane = LANES[i];
    arrow->animation->addByPrefix("static", lane.still);
    arrow->animation->addByPrefix("pressed", lane.pressed, PRESS_RATE, false);
    arrow->animation->addByPrefix("confirm", lane.confirm, PRESS_RATE, false);
    // Has to follow setGraphicSize, so that the hitbox takes the scaled size.
    arrow->updateHitbox();
    arrow->scrollFactor->set(0, 0);
    arrow->ID = i;
    if (player == 1) playerStrums->add(arrow);
    arrow->animation->play("static");
    arrow->x += ARROW_MARGIN;
    arrow->x += gx::GxG::width * 0.5 * player;
    strumLineNotes->add(arrow);
  }
}

void GameplayCustomizeState::addHelpLine() {
  BottomBar bar = addBottomBar(*this, HELP, HELP_INSET);
  text = bar.text;
  blackBorder = bar.band;
}

void GameplayCustomizeState::placeRating() {
  // With the flag off, the defaults are stored first, so the read below finds a place even on a
  // first visit. With it on, the player's own place is left alone.
  if (!savedFlag("changedHit")) {
    writeSetting("changedHitX", rt::Value(defaultX));
    writeSetting("changedHitY", rt::Value(defaultY));
  }
  sick->setPosition(savedNumber("changedHitX"), savedNumber("changedHitY"));
}

void GameplayCustomizeState::update(double elapsed) {
  // Set before the base update, so that whatever reads the song position there gets this frame's
  // time. Without music the position keeps its last value.
  if (gx::GxG::sound && gx::GxG::sound->music) Conductor::songPosition = gx::GxG::sound->music->get_time();
  MusicBeatState::update(elapsed);
  easeZooms();
  drag();
  // The arrows are put back on the line's height on each update. The player's four are in both
  // groups and are set twice, to the same value. The cast passes over empty slots and members that
  // are not sprites.
  for (const auto& group : {playerStrums, strumLineNotes})
    if (group && group->members)
      for (const rt::Ref<gx::GxBasic>& member : *group->members)
        if (auto* arrow = dynamic_cast<gx::GxSprite*>(member.get())) arrow->set_y(strumLine->y);
  if (keyJustPressed(GxKey::R)) {
    sick->setPosition(defaultX, defaultY);
    // Stored with the flag off, so the next visit takes the defaults afresh in placeRating.
    storePlace(false);
  }
  Controls* controls = playerControls();
  if (controls && controls->get_BACK()) {
    // Undoes the set_visible(true) of create before the options screen takes over.
    gx::GxG::mouse->set_visible(false);
    playMenuSound("cancelMenu");
    gx::GxG::switchState(rt::New<OptionsMenu>());
  }
}

// Moves both zooms back towards rest, by a fixed share per call and not by elapsed time. After a
// beat from rest the game zoom goes from 0.915 to 0.9 + 0.015 * 0.95 = 0.91425, and the display's
// from 1.01 to 1.0095.
void GameplayCustomizeState::easeZooms() {
  gx::GxCamera& game = *gx::GxG::camera;
  game.set_zoom(GAME_ZOOM + (game.zoom - GAME_ZOOM) * ZOOM_EASE);
  camHUD->set_zoom(HUD_ZOOM + (camHUD->zoom - HUD_ZOOM) * ZOOM_EASE);
}

// The pointer in the sprite's own camera. A drag holds the sprite from a
// press over it until the release, its bottom centre under the pointer (so
// the pointer stands on the sprite's bottom edge, which counts as over it).
void GameplayCustomizeState::drag() {
  gx::GxMouse& mouse = *gx::GxG::mouse;
  rt::Ref<gx::GxPoint> pointer = mouse.getWorldPosition(camHUD);
  const double px = pointer->x, py = pointer->y;
  pointer->put();
  auto over = [&] {
    return px >= sick->x && px <= sick->x + sick->get_width() && py >= sick->y && py <= sick->y + sick->get_height();
  };
  const bool down = mouse.get_pressed() || mouse.get_justPressed();
  // Tested on each update while no drag is on, so a button already held when the pointer reaches
  // the sprite starts a drag too.
  if (!dragging_) dragging_ = down && over();
  // The update of the release still moves the sprite, so the place stored below is the final one.
  // With the pointer at (600, 400) and a sprite of 200 by 100, it goes to (500, 300).
  if (dragging_ && (down || mouse.get_justReleased()))
    sick->setPosition(px - sick->get_width() * 0.5, py - sick->get_height());
  // over() is asked again because the sprite may just have moved. In the example above the
  // pointer's 400 equals the bottom edge, 300 + 100, which counts only because the comparison
  // includes the edge.
  if (over() && mouse.get_justReleased()) storePlace(true);
  // Cleared last, as the move on release above still needs the flag.
  if (!down) dragging_ = false;
}

// Takes the place from the sprite itself, so callers have to move it first.
void GameplayCustomizeState::storePlace(bool changed) {
  writeSetting("changedHitX", rt::Value(sick->x));
  writeSetting("changedHitY", rt::Value(sick->y));
  writeSetting("changedHit", rt::Value(changed));
}

void GameplayCustomizeState::beatHit() {
  MusicBeatState::beatHit();
  bf->playAnim("idle");
  dad->dance();
  // Added to the current zoom and not set to a fixed value, so a beat that comes before the last
  // one has eased away builds on what is left of it.
  gx::GxG::camera->set_zoom(gx::GxG::camera->zoom + GAME_BEAT_ZOOM);
  camHUD->set_zoom(camHUD->zoom + HUD_BEAT_ZOOM);
  GX_TRACE("beat");
}

GX_DEFINE_CLASS(GameplayCustomizeState, "game.screens.GameplayCustomizeState") {
  // An empty value for both transitions, matching the nullptr defaults in the header.
  rt::Value no;
  c.field("defaultX", &GameplayCustomizeState::defaultX)
      .field("defaultY", &GameplayCustomizeState::defaultY)
      .field("background", &GameplayCustomizeState::background)
      .field("curt", &GameplayCustomizeState::curt)
      .field("front", &GameplayCustomizeState::front)
      .field("sick", &GameplayCustomizeState::sick)
      .field("text", &GameplayCustomizeState::text)
      .field("blackBorder", &GameplayCustomizeState::blackBorder)
      .field("bf", &GameplayCustomizeState::bf)
      .field("dad", &GameplayCustomizeState::dad)
      .field("strumLine", &GameplayCustomizeState::strumLine)
      .field("strumLineNotes", &GameplayCustomizeState::strumLineNotes)
      .field("playerStrums", &GameplayCustomizeState::playerStrums)
      .field("camHUD", &GameplayCustomizeState::camHUD)
      .method("create", &GameplayCustomizeState::create)
      .method("update", &GameplayCustomizeState::update)
      .method("beatHit", &GameplayCustomizeState::beatHit)
      .method("generateStaticArrows", &GameplayCustomizeState::generateStaticArrows)
      .constructor<rt::Ref<gx::TransitionData>, rt::Ref<gx::TransitionData>>({no, no});
}

}  // namespace game
