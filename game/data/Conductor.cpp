/*
 * Keeps the song clock's static values. A tempo change rewrites the beat and step lengths with it,
 * a chart is walked once into a list of tempo changes, and a frame count sets the hit window and
 * its scale. Building the list leaves the current tempo alone, so a caller that wants the chart's
 * tempo as well must call changeBPM. A chart given by name is read into a Chart first and then
 * takes the same walk.
 */
#include "game/data/Conductor.h"

#include <algorithm>
#include <cmath>

#include "game/data/ChartBounds.h"
#include "game/data/ChartReader.h"
#include "game/data/SavedSetting.h"
#include "game/data/WholeCount.h"
#include "runtime/Diagnostics.h"
#include "runtime/Numbers.h"
#include "runtime/Reflect.h"
#include "runtime/TypeConv.h"

namespace game {

double Conductor::bpm = 100;
double Conductor::crochet = 600;
double Conductor::stepCrochet = 150;
double Conductor::songPosition = 0;
double Conductor::lastSongPos = 0;
double Conductor::offset = 0;
int32_t Conductor::safeFrames = 10;
double Conductor::safeZoneOffset = DEFAULT_SAFE_ZONE;
double Conductor::timeScale = 1;
rt::Ref<rt::Array> Conductor::bpmChangeMap;

namespace {

// The diagnostic shows this many entries, then the count.
constexpr size_t kEntriesShown = 64;

rt::Ref<rt::Record> tempoChange(int32_t stepTime, double songTime, double tempo) {
  auto entry = rt::newRecord();
  entry->set("stepTime", rt::Value(stepTime));
  entry->set("songTime", rt::Value(songTime));
  entry->set("bpm", rt::Value(tempo));
  return entry;
}

std::string mapText(const rt::Array& map) {
  std::string text = "[";
  size_t shown = 0;
  for (const rt::Value& v : map.items) {
    // Tested before the 65th entry is written, so a map of exactly 64 is shown whole and one of 65
    // ends in its full count.
    if (shown == kEntriesShown) {
      text += ", \u2026 (" + std::to_string(map.items.size()) + " entries)";
      break;
    }
    if (shown++ > 0) text += ", ";
    text += "{" + rt::getProperty(v, "stepTime").toString() + ", " + rt::getProperty(v, "songTime").toString() +
            ", " + rt::getProperty(v, "bpm").toString() + "}";
  }
  return text + "]";
}

}  // namespace

void Conductor::initStatics() {
  if (!bpmChangeMap) bpmChangeMap = rt::newArray();
}

void Conductor::resetStatics() {
  bpm = 100;
  crochet = 600;
  stepCrochet = 150;
  songPosition = 0;
  lastSongPos = 0;
  offset = 0;
  safeFrames = 10;
  safeZoneOffset = DEFAULT_SAFE_ZONE;
  timeScale = 1;
  bpmChangeMap = rt::newArray();
}

void Conductor::changeBPM(double tempo) {
  // A tempo outside the charts' bounds (a script's, the editor's) is held at
  // the nearer one: a beat of no length, or one that never ends, stops the
  // song and its countdown. Not a number leaves the tempo as it was.
  if (std::isnan(tempo)) tempo = bpm;
  bpm = std::clamp(tempo, ChartBounds::MIN_BPM, ChartBounds::MAX_BPM);
  // Computed from the clamped bpm, not from the argument: 120 gives 500 ms a beat and 125 ms a
  // step.
  crochet = (60 / bpm) * 1000;
  stepCrochet = crochet * 0.25;
}

void Conductor::mapBPMChanges(const rt::Value& song) { mapBPMChanges(ChartReader::read(song)); }

void Conductor::mapBPMChanges(const Chart& song) {
  auto map = rt::newArray();
  double tempo = song.bpm;
  int32_t totalSteps = 0;
  double totalPos = 0;
  for (const ChartSection& section : song.sections) {
    // A section that repeats the running tempo adds no entry.
    if (section.changeBPM && (!section.bpm || *section.bpm != tempo)) {
      tempo = section.bpm.value_or(0);
      // Pushed before the section's own length is added, so the entry marks where the section
      // starts: after one 16-step section at 100, a change to 150 is recorded at step 16 and 2400
      // ms.
      map->push(rt::Value(tempoChange(totalSteps, totalPos, tempo)));
    }
    // The section is timed at the tempo it sets itself.
    const int32_t steps = section.lengthInSteps;
    // Signed overflow is undefined in C++, hence the helper instead of a plain sum.
    totalSteps = rt::wrapAdd(totalSteps, steps);
    totalPos += ((60 / tempo) * 1000 * 0.25) * steps;
  }
  bpmChangeMap = map;
  GX_TRACE("new BPM map BUDDY " + mapText(*map));
}

void Conductor::recalculateTimings() { applySafeFrames(wholeCount(savedSetting("frames"))); }

void Conductor::applySafeFrames(int32_t frames) {
  safeFrames = frames;
  // The 60.0 keeps the division in floating point: 20 frames give 333.3, floored to 333, and a
  // timeScale of about 2.006.
  safeZoneOffset = std::floor(safeFrames / 60.0 * 1000);
  timeScale = safeZoneOffset / DEFAULT_SAFE_ZONE;
}

// mapBPMChanges is overloaded, so the cast picks the form that takes a runtime value.
GX_DEFINE_CLASS(Conductor, "game.data.Conductor") {
  c.staticField("bpm", &Conductor::bpm)
      .staticField("crochet", &Conductor::crochet)
      .staticField("stepCrochet", &Conductor::stepCrochet)
      .staticField("songPosition", &Conductor::songPosition)
      .staticField("lastSongPos", &Conductor::lastSongPos)
      .staticField("offset", &Conductor::offset)
      .staticField("safeFrames", &Conductor::safeFrames)
      .staticField("safeZoneOffset", &Conductor::safeZoneOffset)
      .staticField("timeScale", &Conductor::timeScale)
      .staticField("bpmChangeMap", &Conductor::bpmChangeMap)
      .staticMethod("changeBPM", &Conductor::changeBPM)
      .staticMethod("mapBPMChanges", static_cast<void (*)(const rt::Value&)>(&Conductor::mapBPMChanges))
      .staticMethod("recalculateTimings", &Conductor::recalculateTimings)
      .staticMethod("applySafeFrames", &Conductor::applySafeFrames);
}

}  // namespace game
