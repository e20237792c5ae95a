/*
 * Loads the inventory and the manifests of the libraries it lists into one shared Content, then
 * registers their assets so that ids lead to files. Parsing happens once, on the first call of
 * content(), while SetUp registers again from that copy before each test. entriesOf filters the
 * shared inventory and soundLength goes through the registry, but readFile opens its path
 * directly. The paths are relative, so the working folder must be the project root.
 */
#include "tests/content/ContentFixture.h"

#include <fstream>
#include <sstream>

#include "platform/assets/Assets.h"
#include "platform/audio/Boot.h"
#include "platform/audio/Sound.h"
#include "platform/text/Boot.h"
#include "tests/engine/core/EngineBoot.h"

namespace gxtest::content {

namespace {

Json parseFile(const std::string& path) {
  std::ifstream in(path);
  if (!in) throw std::runtime_error("cannot read " + path);
  return Json::parse(in);
}

// Paths in a manifest are relative to its root: the manifest's folder plus
// its "rootPath" (".." for ours: the project root, the tests' working folder).
void registerManifests(const Content& c) {
  for (const auto& [library, manifest] : c.manifests) {
    if (manifest.at("rootPath") != "..") throw std::runtime_error("manifest " + library + ": unexpected rootPath");
    for (const Json& a : manifest.at("assets"))
      platform::Assets::registerFile(qualifiedId(library, a.at("id").get<std::string>()),
                                     a.at("type").get<std::string>(), a.at("path").get<std::string>());
  }
}

Content load() {
  Content c;
  c.inventory = parseFile("content/inventory.json");
  for (const Json& lib : c.inventory.at("libraries")) {
    const std::string name = lib.get<std::string>();
    c.manifests[name] = parseFile("manifest/" + name + ".json");
  }
  return c;
}

}  // namespace

const Content& content() {
  // If load throws, the static stays uninitialised and the next call tries again.
  static const Content c = load();
  return c;
}

std::string qualifiedId(const std::string& library, const std::string& path) {
  return library == "default" ? path : library + ":" + path;
}

std::optional<double> soundLength(const std::string& id) {
  rt::Ref<rt::Object> object = platform::Assets::getSound(id, false);
  // The cast gives null both for a missing object and for one of another type, and either yields
  // nullopt.
  auto* sound = dynamic_cast<platform::Sound*>(object.get());
  if (!sound) return std::nullopt;
  return sound->get_length();
}

std::vector<Json> entriesOf(std::initializer_list<const char*> kinds) {
  std::vector<Json> out;
  for (const Json& e : content().inventory.at("entries"))
    for (const char* k : kinds)
      if (e.at("kind") == k) out.push_back(e);
  return out;
}

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  // A file that cannot be opened gives an empty string, not an error, so callers have to check the
  // content.
  s << in.rdbuf();
  return s.str();
}

void registerContent() { registerManifests(content()); }

void ContentTest::SetUp() {
  gxtest::bootEngineForTests();
  platform::bootAudio();
  platform::bootText();
  // Must follow the engine boot, which would clear entries registered earlier.
  registerManifests(content());
}

}  // namespace gxtest::content
