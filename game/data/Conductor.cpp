#include "game/data/Conductor.h"

#include <cmath>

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

// A flag read from a chart: true, or a number whose integer part is not 0.
bool isSet(const rt::Value& v) { return rt::fromValue<bool>(v); }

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
  bpm = tempo;
  crochet = (60 / bpm) * 1000;
  stepCrochet = crochet * 0.25;
}

void Conductor::mapBPMChanges(const rt::Value& song) {
  auto map = rt::newArray();
  double tempo = rt::valueToFloat(rt::getProperty(song, "bpm"));
  int32_t totalSteps = 0;
  double totalPos = 0;
  rt::Value notes = rt::getProperty(song, "notes");
  if (auto* sections = notes.as<rt::Array>()) {
    const int32_t count = sections->length();
    for (int32_t i = 0; i < count; ++i) {
      rt::Value section = sections->get(i);
      rt::Value sectionBpm = rt::getProperty(section, "bpm");
      if (isSet(rt::getProperty(section, "changeBPM")) &&
          (sectionBpm.isNull() || rt::valueToFloat(sectionBpm) != tempo)) {
        tempo = rt::valueToFloat(sectionBpm);
        map->push(rt::Value(tempoChange(totalSteps, totalPos, tempo)));
      }
      // The section is timed at the tempo it sets itself.
      int32_t steps = wholeCount(rt::getProperty(section, "lengthInSteps"));
      totalSteps = rt::wrapAdd(totalSteps, steps);
      totalPos += ((60 / tempo) * 1000 * 0.25) * steps;
    }
  }
  bpmChangeMap = map;
  GX_TRACE("new BPM map BUDDY " + mapText(*map));
}

void Conductor::recalculateTimings() { applySafeFrames(wholeCount(savedSetting("frames"))); }

void Conductor::applySafeFrames(int32_t frames) {
  safeFrames = frames;
  safeZoneOffset = std::floor(safeFrames / 60.0 * 1000);
  timeScale = safeZoneOffset / DEFAULT_SAFE_ZONE;
}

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
      .staticMethod("mapBPMChanges", &Conductor::mapBPMChanges)
      .staticMethod("recalculateTimings", &Conductor::recalculateTimings)
      .staticMethod("applySafeFrames", &Conductor::applySafeFrames);
}

}  // namespace game
