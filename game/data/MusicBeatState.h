#pragma once
// The base of every game screen: on each update it turns the song clock into
// a step and a beat and calls stepHit when the step changes (beatHit on every
// fourth step; for each step passed when the clock moved on by a few steps
// at once, SongStep.h), applies the saved frame-rate cap, and cycles the frame
// counter's colour while the setting "fpsRain" is on. It also shows the
// notice of a save that could not be written (SaveNotice.h).
#include <string>
#include <vector>

#include "engine/math/GxColor.h"
#include "game/data/SaveNotice.h"
#include "widgets/GxUIState.h"

namespace game {

class MusicBeatState : public widgets::GxUIState {
  GX_CLASS(MusicBeatState, widgets::GxUIState)
 public:
  // The highest cap an update re-applies; a higher one only at creation.
  static constexpr double UPDATE_CAP_LIMIT = 290;
  // Updates between two colours of the rainbow.
  static constexpr int32_t RAINBOW_SKIP = 6;

  // The next colour of the rainbow, shared by every screen so the cycle goes
  // on across switches.
  static int32_t currentColor;

  // Absent transitions take the engine's defaults.
  void construct(rt::Ref<gx::TransitionData> transIn = nullptr, rt::Ref<gx::TransitionData> transOut = nullptr);

  // The first player's controls; null until the controls exist.
  rt::Value get_controls();
  void create() override;
  void update(double elapsed) override;
  void updateBeat();
  void updateCurStep();
  // Calls beatHit on a step divisible by 4; overrides call it to keep beats.
  virtual void stepHit();
  virtual void beatHit() {}
  // Opens a web page; "http://" goes in front unless the address starts with
  // "http://" or "https://" (lower case).
  void fancyOpenURL(const std::string& url);
  // The save notice's text (null until a failed write was shown).
  const rt::Ref<gx::GxText>& saveNoticeText() const { return saveNotice_.text(); }

 protected:
  int32_t curStep = 0;
  int32_t curBeat = 0;

 private:
  void cycleRainbow();
  void reapplyFrameRateCap();

  double lastBeat = 0;  // a copy of curStep after every update
  double lastStep = 0;  // by name only: nothing sets it after construction
  std::vector<gx::GxColor> array;  // the rainbow: violet to red
  int32_t skippedFrames = 0;
  SaveNotice saveNotice_;
};

}  // namespace game
