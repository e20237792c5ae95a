#include "game/screens/CachingWorker.h"

#include <exception>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "game/data/Paths.h"
#include "game/data/SongFolder.h"
#include "platform/assets/Assets.h"
#include "platform/audio/VorbisDecoder.h"
#include "runtime/Diagnostics.h"

namespace game {

namespace {

namespace fs = std::filesystem;
using platform::AssetType;

// The entry names of a folder in the order the file system gives them. A
// folder that is missing or unreadable gives one line and nothing, so the
// screen moves on to the title instead of waiting.
std::vector<std::string> listFolder(const char* folder) {
  std::vector<std::string> names;
  std::error_code error;
  fs::directory_iterator it(folder, error);
  for (; !error && it != fs::directory_iterator(); it.increment(error)) names.push_back(it->path().filename().string());
  if (error) {
    GX_TRACE(std::string("Caching: cannot list \"") + folder + "\": " + error.message());
    return {};
  }
  return names;
}

std::string withoutEvery(std::string name, const std::string& part) {
  for (size_t at = name.find(part); at != std::string::npos; at = name.find(part)) name.erase(at, part.size());
  return name;
}

std::vector<std::string> characterImages() {
  std::vector<std::string> images;
  for (const std::string& entry : listFolder(kCharacterFolder))
    if (entry.ends_with(".png")) images.push_back(withoutEvery(entry, ".png"));
  return images;
}

bool isTrack(const std::string& id) {
  return platform::Assets::exists(id, AssetType::SOUND) || platform::Assets::exists(id, AssetType::MUSIC);
}

// A track is kept as its voices stream it, nothing decoded (a song's PCM
// would be 50 times its bytes, and decoding every song would hold the title
// back by seconds): a track in a file by the file's name and identity with
// the header's layout and length, its bytes read again when a voice starts
// (every song's bytes held for the whole run would be most of the menu's
// own memory); any other by its bytes. A track whose header does not read
// counts as done, with one line naming it.
platform::PcmPtr readTrack(const std::string& id, std::string* why) {
  if (std::optional<std::string> path = platform::Assets::filePath(id))
    return platform::readVorbisTrackFile(*path, why);
  rt::Ref<platform::ByteArray> bytes = platform::Assets::getBytes(id);
  return bytes ? platform::readVorbisTrackKeeping(std::move(bytes->bytes), why, id) : nullptr;
}

void loadTrack(const std::string& id, CachedItem& song) {
  if (!isTrack(id)) return;
  std::string why = "it cannot be read";
  platform::PcmPtr pcm = readTrack(id, &why);
  if (!pcm) {
    GX_TRACE("Caching: the track \"" + id + "\" is not loaded: " + why);
    return;
  }
  song.tracks.push_back({id, std::move(pcm)});
}

void cacheFolders(CachingHandOver& handOver, const std::atomic<bool>& stop) {
  GX_TRACE("caching images...");
  const std::vector<std::string> images = characterImages();
  GX_TRACE("caching music...");
  const std::vector<std::string> songs = listFolder(kSongFolder);
  const int total = int(images.size() + songs.size());
  handOver.publishTotal(total);
  GX_TRACE("LOADING: " + std::to_string(total) + " OBJECTS.");
  for (const std::string& name : images) {
    if (stop) return;
    handOver.push(CachedItem{false, Paths::image("characters/" + name, "shared"), {}});
    GX_TRACE("cached " + name);
  }
  for (const std::string& name : songs) {
    if (stop) return;
    CachedItem song{true, songFolder(name), {}};
    loadTrack(Paths::inst(name), song);
    loadTrack(Paths::voices(name), song);
    handOver.push(std::move(song));
    GX_TRACE("cached " + name);
  }
  GX_TRACE("Finished caching...");
}

}  // namespace

void cacheAssets(CachingHandOver& handOver, const std::atomic<bool>& stop) {
  try {
    cacheFolders(handOver, stop);
  } catch (const std::exception& e) {
    GX_TRACE(std::string("Caching: the loader stopped: ") + e.what());
  } catch (...) {
    GX_TRACE("Caching: the loader stopped on an unknown error");
  }
  handOver.finish();
}

}  // namespace game
