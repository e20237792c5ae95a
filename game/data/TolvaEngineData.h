#pragma once
// The one place that gives every setting its default. initSave runs each
// time the title screen is created, right after it binds the save slot: it
// writes the settings that are missing (absent or null) with their defaults,
// repairs a frame-rate cap outside 60..285, and pushes the settings into the
// song clock, the watermark switch and the stage's frame rate.
//
// A setting that holds a value of another kind than its default (text where
// a number belongs) is left as it is. Nothing is flushed here: the defaults
// reach the file at the slot's next flush, at the latest when the program
// exits.
#include "runtime/ClassBuilder.h"

namespace game {

class TolvaEngineData : public rt::Object {
  GX_CLASS(TolvaEngineData, rt::Object)
 public:

 public:
  // The cap written over a saved one outside MIN_FPS_CAP..MAX_FPS_CAP.
  static constexpr int32_t DEFAULT_FPS_CAP = 120;
  static constexpr double MIN_FPS_CAP = 60;
  static constexpr double MAX_FPS_CAP = 285;

  static void initSave();

 private:
  static void writeMissingDefaults();
  static void repairFrameRateCap();
};

}  // namespace game
