// Song generation and the music: the chart's notes become waiting Note
// sprites (with their sustain pieces) sorted by time, the song's offset file
// is read or created, and the instrumental and vocals are started and kept
// together on the song clock. The strum arrows are in PlayStateArrows.cpp.
#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/GxG.h"
#include "engine/core/GxGameBase.h"
#include "engine/sound/SoundFrontEnd.h"
#include "game/data/Conductor.h"
#include "game/data/Paths.h"
#include "game/data/PlayStateChangeables.h"
#include "game/data/SavedSetting.h"
#include "game/data/SongFolder.h"
#include "game/play/ByName.h"
#include "game/play/DiscordClient.h"
#include "game/play/GlobalVideo.h"
#include "game/play/PlayState.h"
#include "game/play/SongOffsetFile.h"
#include "runtime/Diagnostics.h"
#include "runtime/Reflect.h"
#include "runtime/TypeConv.h"

namespace game {

namespace {

constexpr int32_t LANES = 4;
constexpr double HIGHEST_LANE_VALUE = 7;  // 0-3 the section's singer, 4-7 the other
constexpr double POSITION_BAR_TAIL = 1000;  // ms the position bar stops short of the end
constexpr int32_t POSITION_BAR_DIVISIONS = 1000;
constexpr double MIN_POSITION_RANGE = 1;

// The songs whose girlfriend headbangs.
constexpr const char* HEADBANG_SONGS[] = {"Blammed", "Bopeebo", "Cocoa", "Eggnog", "Philly Nice"};

std::string chartText(const char* key) {
  rt::Value v = PlayState::SONG ? PlayState::SONG->get(key) : rt::Value();
  return v.isNull() ? std::string() : v.toString();
}

bool chartFlag(const rt::Record& record, const char* key) { return rt::fromValue<bool>(record.get(key)); }

template <class T>
T* objectOf(const rt::Value& v) {
  return dynamic_cast<T*>(v.asObject());
}

// A note entry's number: a missing or null item counts as 0; anything else
// that is not a finite number has none.
std::optional<double> entryNumber(const rt::Array& entry, int32_t i) {
  const rt::Value v = entry.get(i);
  if (v.isNull()) return 0.0;
  if (!v.isNumber()) return std::nullopt;
  const double d = v.asNumber();
  return std::isfinite(d) ? std::optional<double>(d) : std::nullopt;
}

}  // namespace

void PlayState::generateSong(std::string) {
  Conductor::changeBPM(SONG ? rt::valueToFloat(SONG->get("bpm")) : 0);
  curSong = chartText("song");
  const std::string folder = songFolder(curSong);

  vocals = rt::New<gx::GxSound>();
  if (SONG && chartFlag(*SONG, "needsVoices")) vocals->loadEmbedded(rt::Value(Paths::voices(curSong)));
  GX_TRACE("loaded vocals");
  if (gx::GxG::sound) gx::GxG::sound->list->add(vocals);

  notes = rt::New<gx::GxTypedGroup<Note>>();
  add(notes);

  songOffset = readOrCreateOffsetFile(folder, songOffset);

  const rt::Value sections = SONG ? SONG->get("notes") : rt::Value();
  if (auto* list = objectOf<rt::Array>(sections)) {
    for (int32_t s = 0; s < list->length(); ++s) {
      auto* section = objectOf<rt::Record>(list->get(s));
      auto* entries = section ? objectOf<rt::Array>(section->get("sectionNotes")) : nullptr;
      if (!entries) continue;
      const bool mustHit = chartFlag(*section, "mustHitSection");
      for (int32_t n = 0; n < entries->length(); ++n) {
        if (auto* entry = objectOf<rt::Array>(entries->get(n)))
          addChartNote(*entry, mustHit, s, n);
        else
          GX_TRACE("Skipped note " + std::to_string(n) + " of section " + std::to_string(s) + ": not a list");
      }
    }
  }
  rt::stableSort(unspawnNotes, [this](const rt::Ref<Note>& a, const rt::Ref<Note>& b) { return sortByShit(a, b); });
  reserveForPlay();
  generatedMusic = true;
}

void PlayState::reserveForPlay() {
  // Each player note and piece is judged once, hit or missed: one replay
  // entry and judgement each; a head also stamps the notes-per-second count
  // and is pressed about once. Every held piece may be clipped.
  size_t judged = 0, heads = 0, pieces = 0;
  for (const rt::Ref<Note>& n : unspawnNotes) {
    if (!n) continue;
    pieces += n->isSustainNote ? 1 : 0;
    if (!n->mustPress) continue;
    ++judged;
    heads += n->isSustainNote ? 0 : 1;
  }
  notesHitArray.reserve(heads);
  spareClipRects_.reserve(pieces);
  while (spareClipRects_.size() < pieces) spareClipRects_.push_back(rt::New<gx::GxRect>());
  if (loadRep) return;  // a replay played back records nothing
  if (saveNotes && !saveNotes->live()) saveNotes->items.reserve(saveNotes->items.size() + judged);
  saveJudge.reserve(saveJudge.size() + judged);
  if (replayAna) replayAna->anaArray.reserve(replayAna->anaArray.size() + heads);
  spareEntries_.reserve(judged);
  while (spareEntries_.size() < judged) {
    rt::Ref<rt::Array> entry = rt::New<rt::Array>();
    entry->items.reserve(4);
    spareEntries_.push_back(std::move(entry));
  }
}

void PlayState::addChartNote(const rt::Array& entry, bool mustHitSection, int32_t section, int32_t index) {
  const std::optional<double> time = entryNumber(entry, 0);
  const std::optional<double> laneValue = entryNumber(entry, 1);
  // An unchecked lane would index the keys, the strum groups and the
  // animation table out of range.
  if (!time || !laneValue || *laneValue < 0 || *laneValue > HIGHEST_LANE_VALUE) {
    GX_TRACE("Skipped note " + std::to_string(index) + " of section " + std::to_string(section) +
             ": its time or lane is not a number of the chart's range");
    return;
  }
  const double sustain = entryNumber(entry, 2).value_or(0);

  double t = *time + rt::valueToFloat(savedSetting("offset")) + songOffset;
  if (t < 0) t = 0;
  const auto lane = int32_t(std::trunc(std::fmod(*laneValue, LANES)));
  const bool owned = *laneValue > 3 ? !mustHitSection : mustHitSection;
  const double half = gx::GxG::width * 0.5;

  rt::Ref<Note> prev = unspawnNotes.empty() ? nullptr : unspawnNotes.back();
  rt::Ref<Note> note = rt::New<Note>(t, lane, prev);
  if (!owned && PlayStateChangeables::Optimize) return;
  note->sustainLength = sustain;
  note->scrollFactor->set(0, 0);
  unspawnNotes.push_back(note);

  const double step = Conductor::stepCrochet;
  const double pieces = step > 0 ? std::floor(sustain / step) : 0;
  for (int32_t k = 0; k < pieces; ++k) {
    rt::Ref<Note> piece = rt::New<Note>(t + step * k + step, lane, unspawnNotes.back(), true);
    piece->scrollFactor->set(0, 0);
    unspawnNotes.push_back(piece);
    piece->mustPress = owned;
    if (owned) piece->x += half;
  }
  note->mustPress = owned;
  if (owned) note->x += half;
}

void PlayState::startSong() {
  startingSong = false;
  songStarted = true;
  previousFrameTime = gx::GxG::game ? gx::GxG::game->ticks : 0;
  lastReportedPlayheadPosition = 0;

  const std::string title = chartText("song");
  if (!paused) gx::GxG::sound->playMusic(rt::Value(Paths::inst(title)), 1, false);
  rt::Ref<gx::GxSound> music = gx::GxG::sound->music;
  if (music) music->onComplete = rt::Ref<rt::Function>(rt::field(rt::Value(this), "endSong").as<rt::Function>());
  vocals->play();
  songLength = music ? music->get_length() : 0;

  if (savedFlag("songPosition")) {
    remove(songPosBG);
    remove(songPosBar);
    remove(songName);
    // A song under a second long, or a paused start with no music, would
    // give the bar an empty range, which it refuses.
    songName = createSongPosition(std::max(songLength - POSITION_BAR_TAIL, MIN_POSITION_RANGE));
    songPosBar->set_numDivisions(POSITION_BAR_DIVISIONS);
  }

  allowedToHeadbang = false;
  for (const char* song : HEADBANG_SONGS) allowedToHeadbang = allowedToHeadbang || curSong == song;

  if (useVideo) callByName(GlobalVideo::get(), "resume");
  DiscordClient::changePresence(presenceDetails(), presenceState(), iconRPC);
}

void PlayState::resyncVocals() {
  rt::Ref<gx::GxSound> music = gx::GxG::sound ? gx::GxG::sound->music : nullptr;
  vocals->pause();
  if (music) {
    music->play();
    Conductor::songPosition = music->get_time();
  }
  vocals->set_time(Conductor::songPosition);
  vocals->play();
  DiscordClient::changePresence(presenceDetails(), presenceState(), iconRPC);
}

}  // namespace game
