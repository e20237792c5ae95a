/*
 * Chooses for each request between the mod index and the game library underneath. The byte, image,
 * font and sound getters ask modHas, read through modBytes, and let modOrGame turn to the game
 * only for paths that modBytes noted in unread_. The load methods skip that route and hand the
 * file path to the registry's loader. The back end and index are raw pointers that the overlay
 * does not own, so destroy has to run before either goes away.
 */
#include "mods/backends/PlatkitModLibrary.h"

#include "mods/Modkit.h"
#include "mods/backends/ModkitAssetLibrary.h"
#include "mods/backends/ModkitAssetType.h"
#include "mods/backends/PlatkitBackend.h"
#include "mods/fs/ModkitFileSystem.h"
#include "platform/assets/Assets.h"
#include "runtime/Diagnostics.h"

namespace mods {

using platform::AssetType;

void PlatkitModLibrary::construct(PlatkitBackend* backend) {
  AssetLibrary::construct();
  b_ = backend;
  p_ = backend ? backend->modkitLibrary() : nullptr;
  fallback_ = backend ? backend->fallback() : nullptr;
  // Kept apart from fallback_, because destroy clears the pointer while this flag keeps its value.
  hasFallback_ = fallback_ != nullptr;
}

void PlatkitModLibrary::destroy() {
  b_ = nullptr;
  p_ = nullptr;
  fallback_ = nullptr;
}

bool PlatkitModLibrary::modHas(const std::string& id) const { return p_ && p_->check(id); }

std::optional<std::vector<uint8_t>> PlatkitModLibrary::modBytes(const std::string& id) const {
  const std::string path = p_ ? p_->file(id) : std::string();
  if (path.empty() || !ModkitFileSystem::exists(path)) return std::nullopt;
  try {
    return ModkitFileSystem::getFileBytes(path);
  } catch (const std::exception& e) {
    // insert tells whether the path is new, so repeated requests for one bad file give a single
    // report. The path stays in the set, where modOrGame looks it up.
    if (unread_.insert(path).second)
      Modkit::error("read_mod_file", "Could not read mod file \"" + path + "\": " + e.what() +
                                         (fallback_ ? "; the game's own file stands" : ""));
    return std::nullopt;
  }
}

rt::Ref<rt::Object> PlatkitModLibrary::decodeMod(const std::string& type, const std::string& id) const {
  // The bytes are read here and not by the registry, so that a failed read is in unread_ before
  // modOrGame looks there.
  auto bytes = modBytes(id);
  return bytes ? platform::Assets::fromBytes(type, id, *bytes, p_ ? p_->file(id) : std::string()) : nullptr;
}

// A mod file that cannot be read stands for nothing: the game's file answers.
template <class T, class Get>
T PlatkitModLibrary::modOrGame(const std::string& id, T mod, Get game) const {
  // The argument mod was evaluated before this test, so a failed read is already noted. A null for
  // a file that is not in unread_ is returned as it is. The test of fallback_ also guards the
  // callers' lambdas, which dereference it unchecked.
  if (mod || !fallback_ || !p_ || !unread_.count(p_->file(id))) return mod;
  return game();
}

PlatkitModLibrary::Future PlatkitModLibrary::loadMod(const std::string& type, const std::string& id) {
  return platform::Assets::loadFile(type, p_ ? p_->file(id) : std::string());
}

bool PlatkitModLibrary::exists(const std::string& id, const std::string& type) {
  std::optional<std::string> t;
  // An empty type leaves t unset, so the index is asked about the id alone. The fallback gets the
  // registry's own type name, untranslated.
  if (!type.empty()) t = PlatkitToMod(type);
  return (p_ && p_->check(id, t)) || (fallback_ && fallback_->exists(id, type));
}

rt::Value PlatkitModLibrary::getAsset(const std::string& id, const std::string& type) {
  // Text takes its own way through getText, so that merges and appends apply here too.
  if (type == AssetType::TEXT) {
    auto text = getText(id);
    return text ? rt::Value(*text) : rt::Value();
  }
  // This check includes the type, unlike modHas: a mod file that the index does not accept as this
  // type leaves the request to the game.
  const bool found = p_ && p_->check(id, PlatkitToMod(type));
  if (found || !fallback_) return AssetLibrary::getAsset(id, type);
  return fallback_->getAsset(id, type);
}

rt::Ref<rt::Object> PlatkitModLibrary::getAudioBuffer(const std::string& id) {
  if (modHas(id))
    return modOrGame(id, decodeMod(AssetType::SOUND, id), [&] { return fallback_->getAudioBuffer(id); });
  return fallback_ ? fallback_->getAudioBuffer(id) : nullptr;
}

rt::Ref<platform::ByteArray> PlatkitModLibrary::getBytes(const std::string& id) {
  if (modHas(id)) {
    auto bytes = modBytes(id);
    rt::Ref<platform::ByteArray> mod = bytes ? rt::New<platform::ByteArray>(std::move(*bytes)) : nullptr;
    return modOrGame(id, mod, [&] { return fallback_->getBytes(id); });
  }
  return fallback_ ? fallback_->getBytes(id) : nullptr;
}

rt::Ref<rt::Object> PlatkitModLibrary::getFont(const std::string& id) {
  if (modHas(id)) return modOrGame(id, decodeMod(AssetType::FONT, id), [&] { return fallback_->getFont(id); });
  return fallback_ ? fallback_->getFont(id) : nullptr;
}

rt::Ref<platform::BitmapData> PlatkitModLibrary::getImage(const std::string& id) {
  if (modHas(id))
    return modOrGame(id, rt::refCast<platform::BitmapData>(decodeMod(AssetType::IMAGE, id)),
                     [&] { return fallback_->getImage(id); });
  return fallback_ ? fallback_->getImage(id) : nullptr;
}

std::optional<std::string> PlatkitModLibrary::getPath(const std::string& id) {
  // p_ cannot be null here, since modHas has tested it.
  if (modHas(id)) return p_->file(id);
  return fallback_ ? fallback_->getPath(id) : std::nullopt;
}

std::optional<std::string> PlatkitModLibrary::getText(const std::string& id) {
  std::optional<std::string> text;
  if (modHas(id)) text = AssetLibrary::getText(id);  // through getBytes: an unread mod file gives the game's
  else if (fallback_) text = fallback_->getText(id);
  // A text that neither side has stays absent, so inserts alone do not create one.
  if (text && p_) text = p_->mergeAndAppendText(id, *text);
  return text;
}

bool PlatkitModLibrary::isLocal(const std::string& id, const std::string& type) {
  if (modHas(id)) return true;
  return fallback_ && fallback_->isLocal(id, type);
}

std::vector<std::string> PlatkitModLibrary::list(const std::string& type) {
  std::vector<std::string> answer;
  if (p_)
    for (const auto& [key, t] : p_->typeIndex()) {
      if (key.starts_with("_append") || key.starts_with("_merge")) continue;
      // exists also asks the fallback, so a mod key is listed too when only the game has that id
      // in the wanted type.
      if (type.empty() || exists(key, type)) answer.push_back(key);
    }
  if (!fallback_) return answer;
  // The mod keys fill the front of the answer, and game items are compared with that part only.
  // With 3 mod keys, each game item is checked against those 3 and not against game items added
  // before it.
  const size_t mods = answer.size();
  for (const std::string& item : fallback_->list(type)) {
    if (std::find(answer.begin(), answer.begin() + long(mods), item) != answer.begin() + long(mods)) continue;
    if (type.empty() || fallback_->exists(item, type)) answer.push_back(item);
  }
  return answer;
}

PlatkitModLibrary::Future PlatkitModLibrary::loadAudioBuffer(const std::string& id) {
  // Without a fallback even an id no mod holds goes to loadMod, so the caller still gets the
  // loader's Future and no null pointer is followed. The other load methods keep the same rule.
  if (modHas(id) || !fallback_) return loadMod(AssetType::SOUND, id);
  return fallback_->loadAudioBuffer(id);
}

PlatkitModLibrary::Future PlatkitModLibrary::loadBytes(const std::string& id) {
  if (modHas(id) || !fallback_) return loadMod(AssetType::BINARY, id);
  return fallback_->loadBytes(id);
}

PlatkitModLibrary::Future PlatkitModLibrary::loadFont(const std::string& id) {
  if (modHas(id) || !fallback_) return loadMod(AssetType::FONT, id);
  return fallback_->loadFont(id);
}

PlatkitModLibrary::Future PlatkitModLibrary::loadImage(const std::string& id) {
  if (modHas(id) || !fallback_) return loadMod(AssetType::IMAGE, id);
  return fallback_->loadImage(id);
}

PlatkitModLibrary::Future PlatkitModLibrary::loadText(const std::string& id) {
  if (modHas(id) || !fallback_) return loadMod(AssetType::TEXT, id);
  return fallback_->loadText(id);
}

// Names are matched exactly, case included.
std::string PlatkitModLibrary::PlatkitToMod(const std::optional<std::string>& type) {
  if (!type) return ModkitAssetType::UNKNOWN;
  if (*type == "BINARY") return ModkitAssetType::BYTES;
  if (*type == "MUSIC") return ModkitAssetType::AUDIO_MUSIC;
  if (*type == "SOUND") return ModkitAssetType::AUDIO_SOUND;
  for (const char* same : {"FONT", "IMAGE", "MANIFEST", "TEMPLATE", "TEXT"})
    if (*type == same) return same;
  return ModkitAssetType::UNKNOWN;
}

// Not an exact inverse of PlatkitToMod: AUDIO_GENERIC becomes SOUND, and SOUND goes back as
// AUDIO_SOUND.
std::string PlatkitModLibrary::ModToPlatkit(const std::optional<std::string>& type) {
  if (!type) return "BINARY";
  if (*type == ModkitAssetType::AUDIO_GENERIC || *type == ModkitAssetType::AUDIO_SOUND) return "SOUND";
  if (*type == ModkitAssetType::AUDIO_MUSIC) return "MUSIC";
  for (const char* same : {"FONT", "IMAGE", "MANIFEST", "TEMPLATE", "TEXT"})
    if (*type == same) return same;
  return "BINARY";
}

GX_DEFINE_CLASS(PlatkitModLibrary, "modkit.backends.PlatkitModLibrary") {}

}  // namespace mods
