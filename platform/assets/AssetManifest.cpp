/*
 * Turns the text of a JSON manifest into an AssetManifest, or null when the text is empty, is no
 * JSON object or holds a serialized asset list that cannot be read. Data flows from the JSON root
 * through assetList, which may pass a string through a plugged-in reader, to readEntry, called
 * once per record. That reader is shared by the whole process under unserializerLock, and it has
 * to be set before a manifest with a serialized list is parsed.
 */
#include "platform/assets/AssetManifest.h"

#include <mutex>

#include "platform/json/JsonReader.h"
#include "runtime/Diagnostics.h"
#include "runtime/Error.h"
#include "runtime/Record.h"

namespace platform {

namespace {

std::mutex unserializerLock;
AssetManifest::TextUnserializer& unserializer() {
  static AssetManifest::TextUnserializer* reader = new AssetManifest::TextUnserializer();
  return *reader;
}

std::optional<std::string> textField(const rt::Record& r, const char* key) {
  const rt::Value* v = r.find(key);
  if (!v || !v->isString()) return std::nullopt;
  return v->asString();
}

// A missing field keeps a default instead of failing the entry. The path is read before the id
// because it stands in for a missing one: {"path": "img/a.png"} gets the id "img/a.png".
AssetManifest::Entry readEntry(const rt::Record& r) {
  AssetManifest::Entry e;
  e.path = textField(r, "path");
  e.id = textField(r, "id").value_or(e.path.value_or(""));
  if (const rt::Value* group = r.find("pathGroup"))
    if (const rt::Array* list = group->as<rt::Array>())
      for (const rt::Value& p : list->items)
        if (p.isString()) e.pathGroup.push_back(p.asString());
  if (const rt::Value* size = r.find("size"); size && size->isNumber()) e.size = int32_t(size->asNumber());
  e.type = textField(r, "type").value_or("");
  if (const rt::Value* preload = r.find("preload")) e.preload = preload->asBool();
  e.className = textField(r, "className").value_or("");
  return e;
}

// The "assets" value as a list of entry records: a JSON array, or for
// "version" at most 2 the serialized text of one.
rt::Value assetList(const rt::Value& assets, const std::optional<double>& version) {
  // Without a version, or with one above 2, the value goes back unchanged even when it is a
  // string; parse then finds no array in it and leaves the assets empty.
  if (!(version && *version <= 2) || !assets.isString()) return assets;
  AssetManifest::TextUnserializer reader;
  {
    // The reader is copied under the lock and called after it, so a long read does not hold up
    // setTextUnserializer.
    std::lock_guard guard(unserializerLock);
    reader = unserializer();
  }
  if (!reader) throw rt::Error("no reader for serialized asset lists");
  return reader(assets.asString());
}

}  // namespace

rt::Ref<AssetManifest> AssetManifest::parse(const std::optional<std::string>& text, const std::string& rootPath) {
  if (!text || text->empty()) return nullptr;
  JsonReader::Result json = JsonReader::read(*text);
  const rt::Record* root = json.ok() ? json.value.as<rt::Record>() : nullptr;
  if (!root) {
    GX_TRACE("AssetManifest: " + (json.ok() ? std::string("not a JSON object") : json.error));
    return nullptr;
  }
  auto m = rt::New<AssetManifest>();
  m->name = textField(*root, "name");
  m->libraryType = textField(*root, "libraryType");
  if (const rt::Value* args = root->find("libraryArgs"))
    if (const rt::Array* list = args->as<rt::Array>())
      for (const rt::Value& a : list->items) m->libraryArgs.push_back(a.toString());
  // Has to come before the assets, because assetList chooses the format by the version.
  if (const rt::Value* v = root->find("version"); v && v->isNumber()) m->version = v->asNumber();
  if (const rt::Value* assets = root->find("assets")) {
    rt::Value list;
    try {
      list = assetList(*assets, m->version);
    } catch (const rt::Error& e) {
      GX_TRACE("AssetManifest: the serialized assets do not read: " + e.value().toString());
      return nullptr;
    }
    if (const rt::Array* items = list.as<rt::Array>())
      for (const rt::Value& item : items->items)
        if (const rt::Record* r = item.as<rt::Record>()) m->assets.push_back(readEntry(*r));
  }
  // With the argument "lib/ui" and an own "rootPath" of "img" the result is "lib/ui/img"; a
  // missing or empty one leaves "lib/ui".
  const std::optional<std::string> own = textField(*root, "rootPath");
  m->rootPath = own && !own->empty() ? rootPath + "/" + *own : rootPath;
  return m;
}

void AssetManifest::setTextUnserializer(TextUnserializer reader) {
  std::lock_guard guard(unserializerLock);
  unserializer() = std::move(reader);
}

GX_DEFINE_CLASS(AssetManifest, "platkit.utils.AssetManifest") {}

}  // namespace platform
