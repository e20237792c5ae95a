#include "tests/content/ContentFixture.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/graphics/Boot.h"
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

void registerManifests(Content& c) {
  for (const auto& [library, manifest] : c.manifests) {
    for (const Json& a : manifest.at("assets")) {
      const std::string id = qualifiedId(library, a.at("id").get<std::string>());
      const std::string path = manifest.at("rootPath").get<std::string>() == ".." ? a.at("path").get<std::string>()
                                                                                  : std::string();
      platform::Assets::registerFile(id, a.at("type").get<std::string>(), path);
      c.registered[id] = path;
    }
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
  static const Content c = load();
  return c;
}

std::string qualifiedId(const std::string& library, const std::string& path) {
  return library == "default" ? path : library + ":" + path;
}

std::optional<double> soundLength(const std::string& id) {
  rt::Ref<rt::Object> object = platform::Assets::getSound(id, false);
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
  s << in.rdbuf();
  return s.str();
}

void ContentTest::SetUpTestSuite() {}

void ContentTest::SetUp() {
  gxtest::bootEngineForTests();
  platform::bootAudio();
  platform::bootText();
  // The registry is cleared between tests; the content is registered afresh.
  Content& c = const_cast<Content&>(content());
  c.registered.clear();
  registerManifests(c);
}

}  // namespace gxtest::content
