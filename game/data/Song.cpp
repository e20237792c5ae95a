#include "game/data/Song.h"

#include "game/data/AssetStore.h"
#include "game/data/ChartBounds.h"
#include "game/data/ChartCache.h"
#include "game/data/ChartText.h"
#include "game/data/Paths.h"
#include "game/data/SongFolder.h"
#include "platform/assets/Assets.h"
#include "platform/json/JsonReader.h"
#include "runtime/Diagnostics.h"
#include "runtime/Error.h"
#include "runtime/TextCase.h"

namespace game {

namespace {

[[noreturn]] void cannotLoad(const std::string& id, const std::string& reason) {
  throw rt::Error("Cannot load chart" + (id.empty() ? std::string() : " " + id) + ": " + reason);
}

}  // namespace

void Song::construct(std::string song0, rt::Ref<rt::Array> notes0, double bpm0) {
  song = std::move(song0);
  notes = std::move(notes0);
  bpm = bpm0;
  needsVoices = true;
  speed = 1;
  player1 = "bf";
  player2 = "dad";
}

rt::Ref<rt::Record> Song::loadFromJson(const std::string& name, const std::string& folder) {
  GX_TRACE(name);
  const std::string folderName = songFolder(folder);
  const std::string fileName = rt::toLowerCase(name);
  GX_TRACE("loading " + folderName + "/" + fileName);
  const std::string id = Paths::getPath("data/" + folderName + "/" + fileName + ".json", platform::AssetType::TEXT);
  const std::shared_ptr<AssetStore> store = AssetStore::current();
  const std::optional<AssetStamp> stamp = store->stamp(id);
  if (stamp)
    if (rt::Ref<rt::Record> kept = ChartCache::find(id, *stamp)) return kept;
  std::optional<std::string> text = store->getText(id);
  if (!text) cannotLoad(id, "not found");
  // The cap applies to the file as stored, before any clean-up.
  if (text->size() > ChartBounds::MAX_FILE_BYTES) cannotLoad(id, "too large");
  bool clamped = false;
  rt::Ref<rt::Record> chart = parseChart(cleanChartText(*text), id, &clamped);
  if (stamp && !clamped) ChartCache::keep(id, *stamp, chart);
  return chart;
}

rt::Ref<rt::Record> Song::parseJSONshit(const std::string& text) { return parseChart(text, ""); }

rt::Ref<rt::Record> Song::parseChart(std::string_view text, const std::string& id, bool* clamped) {
  platform::JsonReader::Result parsed = platform::JsonReader::read(text);
  if (!parsed.ok()) cannotLoad(id, parsed.error);
  auto* root = parsed.value.as<rt::Record>();
  rt::Ref<rt::Record> chart(root ? root->get("song").as<rt::Record>() : nullptr);
  if (!chart) cannotLoad(id, "no \"song\" object");
  // Sizes far past any real song are refused or clamped here, so nothing
  // after the reader meets them.
  if (std::string refused = ChartBounds::apply(*chart, id, clamped); !refused.empty()) cannotLoad(id, refused);
  // Whatever the file says, a loaded chart may count for best scores.
  chart->set("validScore", rt::Value(true));
  return chart;
}

GX_DEFINE_CLASS(Song, "game.data.Song") {
  c.field("song", &Song::song)
      .field("notes", &Song::notes)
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
