/*
 * Prepares the asset catalogue before anything is loaded: it registers the embedded fonts, gives
 * every library its manifest path and sorts the libraries into two queues. A library that is
 * already registered is queued as an object, the rest by name for the start-up to load. The static
 * queues are cleared and refilled by each init, so they describe the latest call only.
 */
#include "app/entry/ManifestResources.h"

#include "platform/assets/Assets.h"
#include "platform/assets/EmbeddedResources.h"
#include "platform/text/Font.h"
#include "runtime/Diagnostics.h"
#include "runtime/Record.h"

namespace app {

std::string ManifestResources::rootPath;
std::vector<rt::Ref<platform::AssetLibrary>> ManifestResources::preloadLibraries;
std::vector<std::string> ManifestResources::preloadLibraryNames;

namespace {

// A font's embedded resource, the id it is registered under and the name
// the game asks for when that differs from the face's own family name.
struct BuiltInFont {
  const char* resource;
  const char* alias;
};

// The files' own family names differ from the names the game uses, so each
// is also reachable by that name.
constexpr BuiltInFont kFonts[] = {
    {"Pixel Arial 11 Bold", "Pixel Arial 11 Bold"},
    {"assets/fonts/vcr.ttf", "VCR OSD Mono"},
    {"Nokia Cellphone FC Small", "Nokia Cellphone FC Small"},
    {"Monsterrat", "Monsterrat"},
};

}  // namespace

const std::vector<std::string>& ManifestResources::libraryNames() {
  // Allocated once and never freed, so the list stays valid while other statics are destroyed at
  // exit.
  static const std::vector<std::string>* names = new std::vector<std::string>{
      "songs", "shared", "tutorial", "week1", "week2", "week3", "week4", "week5", "week6", "week7", "default"};
  return *names;
}

bool ManifestResources::registerFonts() {
  bool ok = true;
  for (const BuiltInFont& f : kFonts) {
    const platform::EmbeddedResource* res = platform::findEmbeddedResource(f.resource);
    if (!res) {
      GX_TRACE(std::string("ManifestResources: the built-in font \"") + f.resource + "\" is missing");
      ok = false;
      continue;
    }
    // The call stands before "&& ok" so that an earlier failure cannot short-circuit it: every
    // font found is still registered, and ok stays false.
    ok = platform::Font::registerFont(f.resource, std::vector<uint8_t>(res->data, res->data + res->size)) && ok;
    ok = platform::Font::registerFontAlias(f.alias, f.resource) && ok;
  }
  return ok;
}

void ManifestResources::init(const rt::Value& config) {
  preloadLibraries.clear();
  preloadLibraryNames.clear();
  rootPath.clear();
  // Told apart by a flag, not by an empty path: a "rootPath" given as empty text stays empty and
  // does not become "./".
  bool rooted = false;
  if (const rt::Record* c = config.as<rt::Record>())
    if (const rt::Value* root = c->find("rootPath"); root && !root->isNull()) {
      rootPath = root->toString();
      rooted = true;
    }
  if (!rooted) rootPath = "./";
  // The result is not acted on, so a missing font leaves its trace line and start-up goes on.
  registerFonts();
  for (const std::string& name : libraryNames())
    platform::Assets::setLibraryPath(name, rootPath + "manifest/" + name + ".json");
  for (const std::string& name : libraryNames()) {
    if (rt::Ref<platform::AssetLibrary> library = platform::Assets::getLibrary(name))
      preloadLibraries.push_back(library);
    else
      preloadLibraryNames.push_back(name);
  }
}

GX_DEFINE_CLASS(ManifestResources, "ManifestResources") {
  c.staticField("rootPath", &ManifestResources::rootPath).staticMethod("init", &ManifestResources::init);
}

}  // namespace app
