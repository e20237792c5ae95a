/*
 * Keeps named save data in memory for the run and mirrors it to files. getLocal turns a name and
 * path into a key and a file path; the first request creates a store, loads it and puts it in the
 * shared registry, and later requests get that same store. Loading fills data from the file, or
 * leaves it empty and sets a bad file aside. flush serializes data and writes it only when the
 * text differs from onDisk_ or the file is gone, while writeLocked_ blocks both writing and
 * deleting.
 */
#include "engine/util/SharedObject.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <system_error>
#include <utility>

#include "engine/util/Serializer.h"
#include "engine/util/Unserializer.h"
#include "platform/storage/ApplicationStorage.h"
#include "platform/storage/AtomicWrite.h"
#include "runtime/Diagnostics.h"
#include "runtime/Error.h"

namespace fs = std::filesystem;

namespace gx {
namespace {

constexpr const char* kCannotCreate = "Error #2134: Cannot create SharedObject.";
// '/' is allowed, as normalizeName turns it into folders. Because '#' is refused, a name cannot
// itself spell the '#' that normalizeName puts before folder parts.
constexpr std::string_view kRefusedChars = " ~%&\\;:\"',<>?#";

struct Registry {
  std::vector<std::pair<std::string, rt::Ref<SharedObject>>> stores;  // in opening order
  std::vector<const rt::EnumInfo*> savedEnums;
  SharedObject::TestHooks hooks;
};

Registry& registry() {
  static Registry r;
  return r;
}

// Finds no class, and only the enumerations registered for saving: a save
// file builds no object by class name.
class SaveResolver final : public UnserializerResolver {
 public:
  rt::Value resolveClass(std::string_view name) override {
    (void)SharedObject::legacyClassName(std::string(name));
    return rt::Value();
  }
  const rt::EnumInfo* resolveEnum(std::string_view name) override {
    for (const rt::EnumInfo* e : registry().savedEnums)
      if (e->name() == name) return e;
    return nullptr;
  }
};

// Makes one pass from the left and does not look again at what it has put in: replacing "//" by
// "/" in "///" gives "//". from must not be empty, or the search would never advance.
std::string replaceAll(std::string s, std::string_view from, std::string_view to) {
  std::string out;
  size_t at = 0;
  for (size_t hit; (hit = s.find(from, at)) != std::string::npos; at = hit + from.size()) {
    out.append(s, at, hit - at);
    out += to;
  }
  out.append(s, at, std::string::npos);
  return out;
}

enum class ReadResult { Missing, Failed, Content };

// Sets content only when it returns Content. A path whose existence cannot be determined counts as
// Failed, not Missing, so load does not take it for a new slot. An empty file gives Content with
// an empty text.
ReadResult readFile(const std::string& path, std::string& content) {
  const auto& hooks = registry().hooks;
  std::error_code ec;
  bool exists = fs::exists(path, ec);
  if (ec) return ReadResult::Failed;
  if (!exists) return ReadResult::Missing;
  if (hooks.failRead && hooks.failRead(path)) return ReadResult::Failed;
  std::ifstream in(path, std::ios::binary);
  if (!in) return ReadResult::Failed;
  std::ostringstream text;
  text << in.rdbuf();
  if (in.bad()) return ReadResult::Failed;
  content = std::move(text).str();
  return ReadResult::Content;
}

// The failed writes of the run, for the screens' notice.
struct SaveFailures {
  int32_t count = 0;
  std::string last;
};

SaveFailures& saveFailures() {
  // Never freed, so the count and reason stay usable while other statics are destroyed at exit.
  static auto* failures = new SaveFailures();
  return *failures;
}

bool makeFolders(const std::string& folder) {
  for (const std::string& f : SharedObject::folderChain(folder)) {
    std::error_code ec;
    if (fs::is_directory(f, ec)) continue;
    // create_directory also gives false when the folder has come into being since the test above,
    // so only a path that is still no folder fails.
    if (!fs::create_directory(f, ec) && !fs::is_directory(f, ec)) return false;
  }
  return true;
}

}  // namespace

GX_DEFINE_CLASS(SharedObject, "stagekit.net.SharedObject") {
  c.field("data", &SharedObject::data);
}

bool SharedObject::isRefusedName(const rt::Value& name) {
  if (!name.isString() || name.asString().empty()) return true;
  return name.asString().find_first_of(kRefusedChars) != std::string::npos;
}

std::string SharedObject::registryKey(const rt::Value& name, const rt::Value& localPath) {
  return (localPath.isNull() ? std::string("null") : localPath.toString()) + "/" + name.toString();
}

// Puts '#' before every part but the last: "/a//b/c/" becomes "a/b/c" and then "#a/#b/c". Two
// passes bring a run of up to four slashes down to one, where a single pass would leave two.
std::string SharedObject::normalizeName(std::string_view name) {
  std::string n = replaceAll(replaceAll(std::string(name), "//", "/"), "//", "/");
  if (!n.empty() && n.front() == '/') n.erase(0, 1);
  if (!n.empty() && n.back() == '/') n.pop_back();
  std::string out;
  size_t at = 0;
  for (size_t slash; (slash = n.find('/', at)) != std::string::npos; at = slash + 1) {
    out += '#';
    out.append(n, at, slash - at);
    out += '/';
  }
  out.append(n, at, std::string::npos);
  return out;
}

std::string SharedObject::formFilePath(std::string_view folder, std::string_view localPath, std::string_view name) {
  return std::string(folder) + "/" + std::string(localPath) + "/" + normalizeName(name) + ".sol";
}

std::string SharedObject::folderOf(std::string_view filePath) {
  size_t cut = filePath.find_last_of("/\\");
  return cut == std::string_view::npos ? std::string() : std::string(filePath.substr(0, cut));
}

// Each entry extends the one before, so makeFolders can create them in order. "C:\a\b" gives
// "C:/a" and "C:/a/b", without the drive itself. Empty parts are skipped, so "/d//x" gives "/d"
// and "/d/x".
std::vector<std::string> SharedObject::folderChain(std::string_view folder) {
  std::string f = replaceAll(std::string(folder), "\\", "/");
  std::vector<std::string> chain;
  std::string current = !f.empty() && f.front() == '/' ? "/" : "";
  size_t at = 0;
  bool first = true;
  while (at <= f.size()) {
    size_t slash = f.find('/', at);
    if (slash == std::string::npos) slash = f.size();
    std::string part = f.substr(at, slash - at);
    at = slash + 1;
    bool drive = first && part.find(':') != std::string::npos;
    first = false;
    if (part.empty() || part == ".") continue;
    if (drive) {
      current = part + "/";  // folders below it start at the drive's root
      continue;
    }
    current += part;
    chain.push_back(current);
    current += "/";
  }
  return chain;
}

// The prefixes are tried in order on the changed name, so one rewrite can lead to another:
// "flash._v2.X" becomes "stagekit._v2.X" and then "stagekit.X".
std::string SharedObject::legacyClassName(std::string name) {
  for (const char* prefix : {"neash.", "native.", "flash.", "stagekit._v2.", "stagekit._legacy."})
    if (name.rfind(prefix, 0) == 0) name = replaceAll(std::move(name), prefix, "stagekit.");
  return name;
}

// Only the pointer is kept, so e must live as long as saves are read. resetForTests leaves these
// entries in place.
void SharedObject::registerSavedEnum(const rt::EnumInfo* e) {
  if (e) registry().savedEnums.push_back(e);
}

UnserializerResolver& SharedObject::saveResolver() {
  static SaveResolver r;
  return r;
}

rt::Ref<SharedObject> SharedObject::getLocal(const rt::Value& name, const rt::Value& localPath) {
  if (isRefusedName(name)) throw rt::KitError(kCannotCreate);
  Registry& reg = registry();
  const std::string key = registryKey(name, localPath);
  for (const auto& [k, store] : reg.stores)
    if (k == key) return store;  // read once per run: later bindings see the run's data
  auto store = rt::New<SharedObject>();
  store->name = name.asString();
  store->localPath = localPath.isNull() ? std::string() : localPath.toString();
  store->filePath_ = formFilePath(platform::applicationStorageDirectory(), store->localPath, store->name);
  store->load();
  reg.stores.emplace_back(key, store);
  return store;
}

void SharedObject::load() {
  std::string content;
  switch (readFile(filePath_, content)) {
    case ReadResult::Missing: return;
    case ReadResult::Failed: setAside("it could not be read"); return;
    case ReadResult::Content: break;
  }
  if (content.empty()) return;
  try {
    Unserializer reader(content);
    reader.setResolver(&saveResolver());
    rt::Value v = reader.unserialize();  // text after the first value is ignored
    if (auto* record = v.as<rt::Record>()) {
      // data takes its reference before reader is destroyed. The destructor empties objects that
      // were read but not handed out; this record was handed out and stays whole.
      data = rt::Ref<rt::Record>(record);
      onDisk_ = std::move(content);
      return;
    }
    setAside("it holds no object");
  } catch (const std::exception& e) {
    setAside(std::string("it is damaged: ") + e.what());
  }
}

void SharedObject::setAside(const std::string& reason) {
  const auto& hooks = registry().hooks;
  std::string target = filePath_ + ".bad";
  std::error_code ec;
  // Tries ".bad", then ".bad.1" up to ".bad.1000". The test after the loop is needed because the
  // last name may be taken as well, and a rename can replace an existing file.
  for (int n = 1; fs::exists(target, ec) && n <= 1000; ++n) target = filePath_ + ".bad." + std::to_string(n);
  bool moved = !fs::exists(target, ec) && !(hooks.failMoveAside && hooks.failMoveAside(filePath_));
  if (moved) {
    fs::rename(filePath_, target, ec);
    moved = !ec;
  }
  if (moved) {
    GX_TRACE("Save file " + filePath_ + " was not loaded (" + reason + "); it was moved to " + target);
  } else {
    writeLocked_ = true;
    GX_TRACE("Save file " + filePath_ + " was not loaded (" + reason +
             ") and could not be moved aside; it will not be written over in this run");
  }
}

SharedObjectFlushStatus SharedObject::flush(int32_t) {
  // Emptied data leaves an earlier file as it is; clear is what deletes one.
  if (data->size() == 0) return SharedObjectFlushStatus::FLUSHED;
  // Serialized before the lock is tested, so Serializer errors reach the caller for a locked store
  // too.
  std::string text = Serializer::run(rt::Value(data));
  if (writeLocked_) return SharedObjectFlushStatus::PENDING;
  std::error_code ec;
  if (text == onDisk_ && fs::exists(filePath_, ec)) return SharedObjectFlushStatus::FLUSHED;
  // why doubles as the result: the code below takes an empty text for success, so a failing branch
  // has to leave a reason.
  std::string why;
  if (!makeFolders(folderOf(filePath_)))
    why = "its folder cannot be made";
  else if (!platform::writeFileAtomically(filePath_, text, &why) && why.empty())
    why = "the write failed";
  if (!why.empty()) {
    // Screens flush on every update: the same text failing again is told
    // once, a changed one (the player's next change) again.
    if (!failed_ || text != failedText_) {
      ++saveFailures().count;
      saveFailures().last = why;
      GX_TRACE("Save " + filePath_ + " could not be written (" + why + "); the changes are kept for the next try");
    }
    // Texts A, A and B failing in turn give a count of 2. After a success, a text that failed
    // before counts again if it fails once more.
    failed_ = true;
    failedText_ = std::move(text);
    return SharedObjectFlushStatus::PENDING;
  }
  failed_ = false;
  failedText_.clear();
  onDisk_ = std::move(text);
  return SharedObjectFlushStatus::FLUSHED;
}

int32_t SharedObject::writeFailures() { return saveFailures().count; }
std::string SharedObject::lastWriteFailure() { return saveFailures().last; }

void SharedObject::clear() {
  // A new record replaces the old one, so a reference taken to data before this call no longer
  // leads to what flush writes.
  data = rt::newRecord();
  if (writeLocked_) return;  // the damaged file is kept
  std::error_code ec;
  fs::remove(filePath_, ec);
  onDisk_.clear();
}

void SharedObject::flushAll() {
  // A copy: a flush may not open stores, but stay safe if one does.
  auto stores = registry().stores;
  for (const auto& [key, store] : stores) {
    try {
      if (store->flush() != SharedObjectFlushStatus::FLUSHED) GX_TRACE("Save " + store->filePath_ + " was not written");
    } catch (const std::exception& e) {
      GX_TRACE("Save " + store->filePath_ + " was not written: " + e.what());
    }
  }
}

void SharedObject::resetForTests() {
  registry().stores.clear();
  saveFailures() = SaveFailures();
  registry().hooks = TestHooks();
}

void SharedObject::setTestHooks(TestHooks hooks) { registry().hooks = std::move(hooks); }

}  // namespace gx
