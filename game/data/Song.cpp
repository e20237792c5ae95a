/*
 * Loads charts by two parallel routes, one giving a record and one the game's own form. Both
 * locate the file, try the cache, read and clean the text, parse it and keep the result. Song
 * joins the two forms: of() copies a chart's plain fields and holds on to the chart, the section
 * records are made from it on first read by name, and chart() goes back the other way.
 */
#include "game/data/Song.h"

#include "game/data/AssetStore.h"
#include "game/data/ChartBounds.h"
#include "game/data/ChartCache.h"
#include "game/data/ChartReader.h"
#include "game/data/ChartText.h"
#include "game/data/Paths.h"
#include "game/data/SongFolder.h"
#include "platform/assets/Assets.h"
#include "runtime/Diagnostics.h"
#include "runtime/TextCase.h"

namespace game {

namespace {

constexpr rt::FileKind CHART_FILE{"chart", ChartBounds::MAX_FILE_BYTES};

// Where a chart's file is, and its stamp (none: nothing read is kept).
struct ChartFile {
  std::string id;
  // Held so that the stamp and the text are asked of the same store, even if the current one
  // changes in between.
  std::shared_ptr<AssetStore> store;
  std::optional<AssetStamp> stamp;
};

ChartFile locate(const std::string& name, const std::string& folder) {
  GX_TRACE(name);
  const std::string folderName = songFolder(folder);
  const std::string fileName = rt::toLowerCase(name);
  GX_TRACE("loading " + folderName + "/" + fileName);
  ChartFile file;
  file.id = Paths::getPath("data/" + folderName + "/" + fileName + ".json", platform::AssetType::TEXT);
  file.store = AssetStore::current();
  // Taken before the text is read: if the file changes in between, the result is kept under the
  // older stamp rather than passed off as the newer file.
  file.stamp = file.store->stamp(file.id);
  return file;
}

// The file's text, or the true reason it cannot be read.
std::string textOf(const ChartFile& file) {
  // Asked before getText, so a file that cannot be read as a chart is refused without fetching its
  // text. The code below relies on refuse raising an error and not returning, since it goes on to
  // use the text.
  if (std::string why = file.store->unreadable(file.id, CHART_FILE); !why.empty()) ChartReader::refuse(file.id, why);
  std::optional<std::string> text = file.store->getText(file.id);
  if (!text) ChartReader::refuse(file.id, "not found");
  // The cap applies to the file as stored, before any clean-up.
  if (text->size() > ChartBounds::MAX_FILE_BYTES) ChartReader::refuse(file.id, "too large");
  return std::move(*text);
}

// Song holds plain strings, which cannot tell a missing name from an empty one, so an empty one
// goes back to the chart as missing.
std::optional<std::string> present(const std::string& text) {
  return text.empty() ? std::nullopt : std::optional<std::string>(text);
}

}  // namespace

// gfVersion, noteStyle and stage are not set here and stay empty, which chart() reports as
// missing.
void Song::construct(std::string song0, rt::Ref<rt::Array> notes0, double bpm0) {
  song = std::move(song0);
  notes = std::move(notes0);
  bpm = bpm0;
  needsVoices = true;
  speed = 1;
  player1 = "bf";
  player2 = "dad";
}

rt::Ref<Song> Song::of(std::shared_ptr<const Chart> chart) {
  // The null notes are deliberate: they mark the list as not yet made, so get_notes builds it on
  // first use. The other arguments are overwritten below.
  rt::Ref<Song> s = rt::New<Song>(std::string(), nullptr, 0.0);
  s->song = chart->songName();
  s->bpm = chart->bpm;
  s->needsVoices = chart->needsVoices;
  // A chart without a speed gives 0 here, not the 1 that construct sets.
  s->speed = chart->speed.value_or(0);
  s->player1 = Chart::text(chart->player1);
  s->player2 = Chart::text(chart->player2);
  s->gfVersion = Chart::text(chart->gfVersion);
  s->noteStyle = Chart::text(chart->noteStyle);
  s->stage = Chart::text(chart->stage);
  // Moved last, because every line above still reads from the chart.
  s->madeOf_ = std::move(chart);
  return s;
}

Chart Song::chart() const {
  Chart c;
  c.song = song;
  c.bpm = bpm;
  c.needsVoices = needsVoices;
  c.speed = speed;
  c.player1 = player1;
  c.player2 = player2;
  c.gfVersion = present(gfVersion);
  c.noteStyle = present(noteStyle);
  c.stage = present(stage);
  c.validScore = madeOf_ && madeOf_->validScore;
  // The notes as made, until they are read (and maybe changed) by name.
  c.sections = madeOf_ && !notes ? madeOf_->sections : ChartReader::readSections(rt::Value(notes));
  return c;
}

rt::Ref<rt::Array> Song::get_notes() {
  // Made once; later reads return the same list, so edits made through it last.
  if (!notes && madeOf_) notes = ChartReader::sectionRecords(*madeOf_);
  return notes;
}

rt::Ref<rt::Array> Song::set_notes(rt::Ref<rt::Array> value) {
  notes = std::move(value);
  if (!notes) madeOf_ = nullptr;  // nothing to make them from again
  return notes;
}

rt::Ref<rt::Record> Song::loadFromJson(const std::string& name, const std::string& folder) {
  const ChartFile file = locate(name, folder);
  if (file.stamp)
    if (rt::Ref<rt::Record> kept = ChartCache::find(file.id, *file.stamp)) return kept;
  const std::string text = textOf(file);
  ChartReader::Recorded read = ChartReader::record(cleanChartText(text), file.id);
  // A chart whose values had to be clamped is not kept, so each load parses it again. The record
  // is passed on here before the return below moves it out.
  if (file.stamp && !read.clamped) ChartCache::keep(file.id, *file.stamp, read.record);
  return std::move(read.record);
}

// Takes the same steps as loadFromJson but uses the cache's chart calls, and a hit likewise
// returns before the text is read.
std::shared_ptr<const Chart> Song::loadChart(const std::string& name, const std::string& folder) {
  const ChartFile file = locate(name, folder);
  if (file.stamp)
    if (std::shared_ptr<const Chart> kept = ChartCache::findChart(file.id, *file.stamp)) return kept;
  const std::string text = textOf(file);
  ChartReader::Checked read = ChartReader::parse(cleanChartText(text), file.id);
  if (file.stamp && !read.clamped) ChartCache::keepChart(file.id, *file.stamp, read.chart);
  return std::move(read.chart);
}

// There is no file, so the id is empty and the cache is neither searched nor filled.
rt::Ref<rt::Record> Song::parseJSONshit(const std::string& text) { return ChartReader::record(text, "").record; }

GX_DEFINE_CLASS(Song, "game.data.Song") {
  // "notes" is registered through its getter and setter rather than as a plain field, which is
  // what lets a read by name build the list.
  c.field("song", &Song::song)
      .viewField("notes", &Song::get_notes, &Song::set_notes)
      .field("bpm", &Song::bpm)
      .field("needsVoices", &Song::needsVoices)
      .field("speed", &Song::speed)
      .field("player1", &Song::player1)
      .field("player2", &Song::player2)
      .field("gfVersion", &Song::gfVersion)
      .field("noteStyle", &Song::noteStyle)
      .field("stage", &Song::stage)
      .staticMethod("loadFromJson", &Song::loadFromJson)
      .staticMethod("parseJSONshit", &Song::parseJSONshit)
      .constructor<std::string, rt::Ref<rt::Array>, double>();
}

}  // namespace game
