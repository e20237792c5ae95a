/*
 * Turns the song clock into steps and beats for a screen and does the small jobs that go with each
 * update. update works out the new step, replays each step to be reported through stepHit, which
 * calls beatHit on multiples of four, then runs the rainbow, the frame-rate cap and the save
 * notice, and last the base class. The saved cap is applied at creation and checked again on
 * updates. The rainbow's colour index is shared by all screens, while its frame counter belongs to
 * one screen.
 */
#include "game/data/MusicBeatState.h"

#include "game/data/FrameRateCap.h"
#include "game/data/IMain.h"
#include "game/data/PlayerSettings.h"
#include "game/data/SavedSetting.h"
#include "game/data/SongStep.h"
#include "platform/display/Lib.h"
#include "runtime/Diagnostics.h"
#include "runtime/Numbers.h"
#include "runtime/TypeConv.h"

namespace game {

int32_t MusicBeatState::currentColor = 0;

void MusicBeatState::construct(rt::Ref<gx::TransitionData> transIn, rt::Ref<gx::TransitionData> transOut) {
  lastBeat = 0;
  lastStep = 0;
  curStep = 0;
  curBeat = 0;
  array = {gx::GxColor(int32_t(0xFF9400D3)), gx::GxColor(int32_t(0xFF4B0082)), gx::GxColor(int32_t(0xFF0000FF)),
           gx::GxColor(int32_t(0xFF00FF00)), gx::GxColor(int32_t(0xFFFFFF00)), gx::GxColor(int32_t(0xFFFF7F00)),
           gx::GxColor(int32_t(0xFFFF0000))};
  skippedFrames = 0;
  widgets::GxUIState::construct(std::move(transIn), std::move(transOut));
}

rt::Value MusicBeatState::get_controls() { return PlayerSettings::firstControls(); }

void MusicBeatState::create() {
  // No UPDATE_CAP_LIMIT test here: a saved cap of 300 is applied now, though updates never
  // re-apply it. Without a saved cap the main object is not asked for.
  if (std::optional<double> cap = savedFrameRateCap()) IMain::get().setFPSCap(*cap);
  if (transIn) GX_TRACE("reg " + (transIn->region ? transIn->region->toString() : std::string("null")));
  widgets::GxUIState::create();
}

void MusicBeatState::update(double elapsed) {
  const int32_t oldStep = curStep;
  updateCurStep();
  updateBeat();
  const int32_t reached = curStep;
  // curStep is set to each step in turn, so the hooks see the step they are called for. If the
  // first reported step is 6 and 8 is reached, stepHit runs for 6, 7 and 8, and beatHit at 8 with
  // curBeat 2. The 64-bit counter lets the loop end even when reached is the largest int32_t.
  for (int64_t step = firstStepReported(oldStep, reached); step <= reached; ++step) {
    curStep = int32_t(step);
    updateBeat();
    stepHit();
  }
  // The hooks can write curStep, so the reached step is put back before the beat is worked out
  // again.
  curStep = reached;
  updateBeat();
  cycleRainbow();
  reapplyFrameRateCap();
  saveNotice_.update(*this, elapsed);
  widgets::GxUIState::update(elapsed);
}

void MusicBeatState::cycleRainbow() {
  // The counter also runs while the setting is off, so switching it on can change the colour at
  // once. From 0, six updates count up to 6 and the seventh changes the colour.
  if (!savedFlag("fpsRain") || skippedFrames < RAINBOW_SKIP) {
    skippedFrames = rt::wrapAdd(skippedFrames, 1);
    return;
  }
  // The index is shared and writable by name: anything outside the table
  // starts it again.
  if (currentColor < 0 || size_t(currentColor) >= array.size()) currentColor = 0;
  if (!array.empty()) IMain::get().changeFPSColor(array[size_t(currentColor)]);
  // After the last of the seven colours this leaves 7, which the range test above turns into 0 at
  // the next change.
  currentColor = rt::wrapAdd(currentColor, 1);
  skippedFrames = 0;
}

void MusicBeatState::reapplyFrameRateCap() {
  std::optional<double> cap = savedFrameRateCap();
  if (!cap || *cap > UPDATE_CAP_LIMIT) return;
  IMain& main = IMain::get();
  // The setter is called only on a difference, so an unchanged cap costs one read per update.
  if (*cap != main.getFPSCap()) main.setFPSCap(*cap);
}

void MusicBeatState::updateBeat() {
  lastBeat = curStep;
  // Rounds down, also below zero: step 7 gives beat 1, step -1 gives beat -1.
  curBeat = rt::floorToInt(curStep * 0.25);
}

void MusicBeatState::updateCurStep() { curStep = songStep(AtEntryTime::Taken); }

void MusicBeatState::stepHit() {
  if (rt::imod(curStep, 4) == 0) beatHit();
}

void MusicBeatState::fancyOpenURL(const std::string& url) {
  // rfind from position 0 can match only at the very start, which makes it a prefix test.
  const bool hasScheme = url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0;
  platform::Lib::getURL(rt::New<platform::URLRequest>(hasScheme ? url : "http://" + url), "_blank");
}

GX_DEFINE_CLASS(MusicBeatState, "game.data.MusicBeatState") {
  // A null value, the default of both transitions when the class is constructed by name.
  rt::Value no;
  c.staticField("currentColor", &MusicBeatState::currentColor)
      .field("lastBeat", &MusicBeatState::lastBeat)
      .field("lastStep", &MusicBeatState::lastStep)
      .field("curStep", &MusicBeatState::curStep)
      .field("curBeat", &MusicBeatState::curBeat)
      .property("controls", &MusicBeatState::get_controls)
      .field("array", &MusicBeatState::array)
      .field("skippedFrames", &MusicBeatState::skippedFrames)
      .method("get_controls", &MusicBeatState::get_controls)
      .method("create", &MusicBeatState::create)
      .method("update", &MusicBeatState::update)
      .method("updateBeat", &MusicBeatState::updateBeat)
      .method("updateCurStep", &MusicBeatState::updateCurStep)
      .method("stepHit", &MusicBeatState::stepHit)
      .method("beatHit", &MusicBeatState::beatHit)
      .method("fancyOpenURL", &MusicBeatState::fancyOpenURL)
      .constructor<rt::Ref<gx::TransitionData>, rt::Ref<gx::TransitionData>>({no, no});
}

}  // namespace game
