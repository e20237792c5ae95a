/*
 * Gives each mod test its own temporary working folder, reset loader and asset registry, and a
 * list of captured reports. A derived SetUp has to call the base one first: write and mkdir take
 * relative paths, which lead into the temporary folder only once the working directory has
 * changed. recorder() fills reports_, and codes, count and find read from it.
 */
#include "tests/mods/ModFixture.h"

#include <fstream>

#include "mods/Boot.h"
#include "platform/assets/Assets.h"
#include "platform/assets/Boot.h"
#include "tests/mods/access/ModkitErrorAccess.h"

using gxtest::ModkitErrorAccess;

namespace gxtest {

void MemoryLibrary::put(const std::string& name, const std::string& type, const std::string& bytes) {
  assets_[name] = {type, bytes};
}

bool MemoryLibrary::exists(const std::string& id, const std::string& type) {
  auto it = assets_.find(id);
  if (it == assets_.end()) return false;
  const std::string& have = it->second.first;
  // An empty type or "BINARY" accepts whatever is stored; other types must match exactly. list()
  // filters through this same rule.
  return type.empty() || type == "BINARY" || type == have;
}

rt::Ref<platform::ByteArray> MemoryLibrary::getBytes(const std::string& id) {
  auto it = assets_.find(id);
  if (it == assets_.end()) return nullptr;
  const std::string& b = it->second.second;
  return rt::New<platform::ByteArray>(std::vector<uint8_t>(b.begin(), b.end()));
}

std::optional<std::string> MemoryLibrary::getPath(const std::string& id) {
  if (!assets_.count(id)) return std::nullopt;
  // A made-up path: the bytes live in assets_ and not on disk.
  return "memory/" + id;
}

std::vector<std::string> MemoryLibrary::list(const std::string& type) {
  std::vector<std::string> names;
  for (const auto& [name, asset] : assets_)
    if (exists(name, type)) names.push_back(name);
  return names;
}

void ModFixture::SetUp() {
  home_ = std::filesystem::current_path();
  // mkdtemp replaces the X characters in place, so this must be a writable array.
  char pattern[] = "/tmp/gx-mods-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  dir_ = pattern;
  std::filesystem::current_path(dir_);
  mods::bootMods();
  mods::Modkit::reset();
  platform::resetAssets();
}

void ModFixture::TearDown() {
  mods::Modkit::reset();
  platform::resetAssets();
  // Step out before the folder is removed. The error code keeps a failed cleanup from throwing.
  std::filesystem::current_path(home_);
  std::error_code ec;
  std::filesystem::permissions(dir_, std::filesystem::perms::all, ec);
  std::filesystem::remove_all(dir_, ec);
}

void ModFixture::write(const std::string& path, const std::string& content) {
  std::filesystem::path p(path);
  if (p.has_parent_path()) std::filesystem::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << content;
}

void ModFixture::mkdir(const std::string& path) { std::filesystem::create_directories(path); }

mods::Modkit::ErrorCallback ModFixture::recorder() {
  // Captures the fixture, so the callback must not be called after the fixture is gone.
  return [this](const mods::ModkitError& e) {
    using A = ModkitErrorAccess;
    reports_.push_back({A::severity(e), A::code(e), A::message(e), A::origin(e)});
  };
}

std::vector<std::string> ModFixture::codes() const {
  std::vector<std::string> out;
  for (const Report& r : reports_) out.push_back(r.code);
  return out;
}

int ModFixture::count(const std::string& code) const {
  int n = 0;
  for (const Report& r : reports_) n += r.code == code;
  return n;
}

// Returns the first match. The pointer leads into reports_ and is invalid once another report is
// added or the list is cleared.
const Report* ModFixture::find(const std::string& code) const {
  for (const Report& r : reports_)
    if (r.code == code) return &r;
  return nullptr;
}

mods::ModkitOptions ModFixture::options(std::vector<std::optional<std::string>> names) {
  mods::ModkitOptions o;
  o.errorCallback = recorder();
  o.modRoot = "mods";
  o.dirs = std::make_shared<mods::Util::Folders>(std::move(names));
  return o;
}

rt::Ref<MemoryLibrary> ModFixture::installGameLibrary() {
  auto library = rt::New<MemoryLibrary>();
  platform::Assets::registerLibrary("default", library);
  return library;
}

}  // namespace gxtest
