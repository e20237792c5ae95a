// The beat reactions: on every beat the notes are re-sorted, the script is
// told, the chart's tempo changes apply, the singers idle in time, the
// cameras and icons pulse, and each stage's scenery moves, some of it by
// chance. Chance draws come from the shared generator in a fixed order,
// taken whenever their step is reached.
#include <cmath>
#include <string>

#include "engine/core/GxG.h"
#include "engine/math/GxRandom.h"
#include "engine/render/GxAnimation.h"
#include "engine/render/GxCamera.h"
#include "engine/util/GxSort.h"
#include "game/data/Conductor.h"
#include "game/data/PlayStateChangeables.h"
#include "game/data/SavedSetting.h"
#include "game/play/ByName.h"
#include "game/play/PlayState.h"
#include "runtime/Reflect.h"
#include "runtime/TextCase.h"

namespace game {

namespace {

// The limit is tested before a pulse and not clamped after it, so a camera at 1.34 may still go to
// 1.355 and then gets no more pulses until its zoom falls.
constexpr double MAX_PULSE_ZOOM = 1.35;
constexpr double GAME_PULSE = 0.015;
constexpr double HUD_PULSE = 0.03;
constexpr double ICON_BOP = 30;

// A chance test: one draw from the shared generator, below the percentage.
bool chance(double percent) { return gx::GxG::random->float_(0, 100) < percent; }

// A sprite with no animation, no current clip or an unnamed clip counts as not matching. Searching
// backwards from position 0 can only match at the very start of the name.
bool animStartsWith(const gx::GxSprite& sprite, const char* prefix) {
  if (!sprite.animation) return false;
  rt::Ref<gx::GxAnimation> a = sprite.animation->get_curAnim();
  return a && a->name && a->name->rfind(prefix, 0) == 0;
}

bool hasOffset(const Character& c, const char* name) { return c.animOffsets && c.animOffsets->exists(name); }

// The growth is added to the present width, so a width of 150.6 becomes 180 once the fraction is
// dropped. The hitbox is updated after the resize so that it follows the new size.
void bop(HealthIcon* icon) {
  if (!icon) return;
  icon->setGraphicSize(std::trunc(icon->width + ICON_BOP));
  icon->updateHitbox();
}

void playForced(gx::GxSprite* s, const char* name) {
  if (s && s->animation) s->animation->play(name, true);
}

}  // namespace

void PlayState::beatHit() {
  MusicBeatState::beatHit();
  if (generatedMusic && notes)
    notes->sortWith([](int32_t order, const Note* a, const Note* b) { return gx::GxSort::byY(order, a, b); },
                    PlayStateChangeables::useDownscroll ? -1 : 1);
  if (executeModchart && luaModchart) {
    // The script's curBeat is set before its beatHit runs, so the handler reads the same beat it
    // receives as an argument.
    callByName(luaModchart, "setVar", {rt::Value("curBeat"), rt::Value(curBeat)});
    callByName(luaModchart, "executeState",
                   {rt::Value("beatHit"), rt::Value(rt::newArray({rt::Value(curBeat)}))});
  }
  beatSingers();
  // Runs after beatSingers, which may just have applied a tempo change from the chart.
  if (wiggleShit) wiggleShit->update(Conductor::crochet);
  if (savedFlag("camzoom")) pulseCameras();
  bop(iconP1.get());
  bop(iconP2.get());
  beatIdles();
  beatScenery();
  // The draw stands ahead of the beat and setting tests, so a Halloween stage uses up one number
  // on every beat even when no strike can follow; reordering the tests would shift later draws.
  // With a last strike at beat 20 and an offset of 8, beat 29 is the first that can strike.
  if (isHalloween && chance(10) && curBeat > lightningStrikeBeat + lightningOffset && savedFlag("distractions"))
    lightningStrikeShit();
}

void PlayState::beatSingers() {
  const bool gfOpponent = dad && dad->curCharacter == "gf";
  if (curSong == "Tutorial" && gfOpponent) {
    if (curBeat % 2 == 1 && hasOffset(*dad, "danceLeft")) dad->playAnim("danceLeft");
    if (curBeat % 2 == 0 && hasOffset(*dad, "danceRight")) dad->playAnim("danceRight");
  }
  auto* sections = SONG ? SONG->get("notes").as<rt::Array>() : nullptr;
  // A section spans 16 steps: step 37 gives 37 / 16.0 = 2.31, so section 2. Dividing as a double
  // and flooring puts step -1 at index -1, where integer division would wrongly give section 0.
  auto* section = sections ? sections->get(int32_t(std::floor(curStep / 16.0))).as<rt::Record>() : nullptr;
  // With no section for this step, both the tempo change and the opponent's dance are skipped.
  if (!section) return;
  if (section->get("changeBPM").asBool()) Conductor::changeBPM(section->get("bpm").asNumber());
  if (section->get("mustHitSection").asBool() && dad && !gfOpponent) dad->dance();
}

void PlayState::pulseCameras() {
  rt::Ref<gx::GxCamera> cam = gx::GxG::camera;
  if (!cam) return;
  auto pulse = [&] {
    cam->set_zoom(cam->zoom + GAME_PULSE);
    if (camHUD) camHUD->set_zoom(camHUD->zoom + HUD_PULSE);
  };
  // This stretch pulses on every beat, and the test below still applies. On beat 172 both can run,
  // taking the game camera from 1.05 to 1.08; the second test reads the zoom the first has already
  // raised.
  if (rt::toLowerCase(curSong) == "milf" && curBeat >= 168 && curBeat <= 199 && camZooming && cam->zoom < MAX_PULSE_ZOOM)
    pulse();
  if (camZooming && cam->zoom < MAX_PULSE_ZOOM && curBeat % 4 == 0) pulse();
}

void PlayState::beatIdles() {
  // The lower bound of 1 keeps a zero speed from dividing by zero. A speed of 2 dances on even
  // beats.
  if (gf && curBeat % std::max(gfSpeed, 1) == 0) gf->dance();
  // A singing pose is left to play on; any other animation gives way to the idle.
  if (boyfriend && !animStartsWith(*boyfriend, "sing")) boyfriend->playAnim("idle");
  // Comes after the idle so that the pose replaces it, on beats 7, 15, 23 and so on.
  if (boyfriend && curBeat % 8 == 7 && curSong == "Bopeebo") boyfriend->playAnim("hey", true);
  const bool tutorialChart = SONG && SONG->get("song").asString() == "Tutorial";
  // The bounds leave just two beats, 31 and 47: beat 15 is too early and 63 too late.
  if (curBeat % 16 == 15 && tutorialChart && dad && dad->curCharacter == "gf" && curBeat > 16 && curBeat < 48) {
    if (boyfriend) boyfriend->playAnim("hey", true);
    dad->playAnim("cheer", true);
  }
}

void PlayState::beatScenery() {
  const bool distractions = savedFlag("distractions");
  if (curStage == "limo") {
    if (!distractions) return;
    // Distractions turned on after creation find no dancers: skip them.
    if (grpLimoDancers) grpLimoDancers->walkMembers([](BackgroundDancer& d) { d.dance(); });
    // The draw is taken even while the car cannot drive, but not when distractions are off, since
    // the branch has returned by then.
    if (chance(10) && fastCarCanDrive) fastCarDrive();
  } else if (curStage == "mall") {
    if (!distractions) return;
    playForced(upperBoppers.get(), "bop");
    playForced(bottomBoppers.get(), "bop");
    playForced(santa.get(), "idle");
  } else if (curStage == "philly") {
    if (distractions) {
      // Only beats without a moving train count towards the next one.
      if (!trainMoving) trainCooldown += 1;
      if (curBeat % 4 == 0 && phillyCityLights) {
        // All the lights go dark first, so at most one is lit afterwards; an empty slot leaves
        // them all dark.
        phillyCityLights->walkMembers([](gx::GxSprite& light) { light.set_visible(false); });
        curLight = gx::GxG::random->int_(0, phillyCityLights->length - 1);
        if (gx::GxSprite* light = phillyCityLights->memberAt(curLight)) light->set_visible(true);
      }
    }
    // Tried on beats 4, 12, 20 and so on. The draw is taken on each of those beats, before the
    // train and the setting are looked at.
    if (curBeat % 8 == 4 && chance(30) && !trainMoving && trainCooldown > 8 && distractions) {
      // Starting at or below zero spaces the trains out: the count must pass 8, which takes nine
      // counted beats from 0 and thirteen from -4.
      trainCooldown = gx::GxG::random->int_(-4, 0);
      trainStart();
    }
  } else if (curStage == "school") {
    if (distractions && bgGirls) bgGirls->dance();
  }
}

}  // namespace game
