#pragma once
// The song clock: process-wide values saying where the music is, how long a
// beat and a step last, where the chart's tempo changes fall, and how wide the
// hit window is. Screens that play music write songPosition every frame; the
// clock never advances it. Main thread only.
//
// Times are milliseconds; a beat is a quarter note, a step a quarter of a
// beat. Each entry of bpmChangeMap is a record {stepTime (int), songTime
// (ms), bpm}, in song order.
#include <cstdint>

#include "game/data/Chart.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Record.h"

namespace game {

class Conductor : public rt::Object {
  GX_CLASS(Conductor, rt::Object)
 public:

  // The default hit window: 10 frames at 60 frames per second, floored.
  static constexpr int32_t DEFAULT_SAFE_FRAMES = 10;
  static constexpr double DEFAULT_SAFE_ZONE = 166;

  static double bpm;
  static double crochet;      // ms per beat
  static double stepCrochet;  // ms per step
  static double songPosition;
  static double lastSongPos;  // the play state's smoothing of its song time
  static double offset;       // kept with the clock; nothing reads it
  static int32_t safeFrames;
  static double safeZoneOffset;  // half the hit window in ms, a whole number
  static double timeScale;       // safeZoneOffset / 166
  static rt::Ref<rt::Array> bpmChangeMap;

  // Makes the map (the module's start-up); idempotent.
  static void initStatics();
  // Every value back to its start-up value, with a new map (tests).
  static void resetStatics();

  // The tempo, and the beat and step lengths; a tempo outside the charts'
  // bounds (ChartBounds.h) is held at the nearer bound, NaN changes nothing.
  static void changeBPM(double tempo);
  // Replaces the map with a new one built from the chart's sections (the old
  // list object keeps its entries for whoever holds it); never fails:
  // missing or mistyped fields count as 0 or not set. By name the chart is
  // a record or a Song, read by the chart reader.
  static void mapBPMChanges(const Chart& song);
  static void mapBPMChanges(const rt::Value& song);
  // From the saved setting "frames".
  static void recalculateTimings();
  // The hit window of that many safe frames. A replay is played back in the
  // window it was recorded with (what can be hit depends on it), and the
  // saved setting's window comes back through recalculateTimings.
  static void applySafeFrames(int32_t frames);
};

}  // namespace game
