/*
 * Checks saved data from the names of its files to their bytes on disk. A save is bound to a name
 * and path, its data record is changed in memory, and a flush writes the record as text; a
 * registry keeps one store per name and path for the run, so a restart is played by resetting that
 * registry. The fixture gives each test its own storage folder and collects trace lines. Hooks
 * make single steps of reading, moving or writing fail, and the tests then compare files byte for
 * byte. A forked writer that gets killed and a small full disk do the same with real failures.
 */
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "engine/util/GxSave.h"
#include "engine/util/SaveBoot.h"
#include "engine/util/Unserializer.h"
#include "platform/storage/ApplicationStorage.h"
#include "platform/storage/AtomicWrite.h"
#include "runtime/Runtime.h"
#include "tests/engine/util/access/GxSaveAccess.h"
#include "tests/engine/util/access/SharedObjectAccess.h"

namespace fs = std::filesystem;
using gx::GxSave;
using gx::SharedObject;
using rt::Value;
using SaveAccess = gxtest::Access<GxSave>;
using StoreAccess = gxtest::Access<SharedObject>;

namespace {

// A missing file reads as an empty string, so tests that care about the difference also check that
// the file exists.
std::string slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

void spit(const std::string& path, const std::string& content) {
  fs::create_directories(fs::path(path).parent_path());
  std::ofstream(path, std::ios::binary) << content;
}

// Every test runs in a fresh storage folder, as a fresh run of the program.
class SaveTest : public ::testing::Test {
 protected:
  void SetUp() override {
    gx::bootSave();
    // mkdtemp writes the final name into this array, so it has to be writable and not a string
    // literal.
    char pattern[] = "/tmp/gx-save-XXXXXX";
    ASSERT_TRUE(mkdtemp(pattern));
    root = pattern;
    const char* old = std::getenv("GX_STORAGE_DIR");
    // Copied at once, because setenv below may invalidate the pointer that getenv returned.
    if (old) savedEnv = old;
    setenv("GX_STORAGE_DIR", root.c_str(), 1);
    // The storage folder is looked up once and then kept, so this reset must come after setenv and
    // before the first lookup at the end.
    platform::resetApplicationStorageForTests();
    SharedObject::resetForTests();
    rt::setTraceSink([this](std::string_view line) { lines.emplace_back(line); });
    S = platform::applicationStorageDirectory();
  }
  void TearDown() override {
    // The sink holds a pointer to this fixture and must be gone before the fixture is destroyed.
    rt::setTraceSink(nullptr);
    // A test's hook may refer to locals of its body, which no longer exist here.
    platform::setWriteFailureHook(nullptr);
    SharedObject::resetForTests();
    if (savedEnv) setenv("GX_STORAGE_DIR", savedEnv->c_str(), 1);
    else unsetenv("GX_STORAGE_DIR");
    platform::resetApplicationStorageForTests();
    std::error_code ec;
    // The error code form does not throw, so a failed cleanup cannot break the teardown.
    fs::remove_all(root, ec);
  }
  // A second run: the registry forgets its stores and reads from disk again.
  void restart() { SharedObject::resetForTests(); }
  rt::Ref<GxSave> boundSave(const char* name, Value path = Value()) {
    auto save = rt::New<GxSave>();
    EXPECT_TRUE(save->bind(Value(name), path));
    return save;
  }

  std::string root;
  std::string S;  // the storage folder, with its trailing separator
  std::optional<std::string> savedEnv;
  std::vector<std::string> lines;
};

}  // namespace

TEST(SavePaths, PureFunctionsFormTheFileAndFolderNames) {
  struct PathRow {
    const char* folder;
    const char* local;
    const char* name;
    const char* file;
  };
  // The path is folder, slash, local path, slash, name. An empty local path therefore leaves three
  // slashes in a row. Inside the name, empty parts are dropped and each folder part gets a leading
  // #, so "/a//b/" becomes "#a/b".
  const PathRow paths[] = {
      {"S/", "oakbiscuit77", "bopline", "S//oakbiscuit77/bopline.sol"},
      {"S/", "", "gx", "S///gx.sol"},
      {"S/", "", "/a//b/", "S///#a/b.sol"},
      {"S/", "", "a/b/c", "S///#a/#b/c.sol"},
      {"S/", "", "a////b", "S///#a/b.sol"},
      {"C:\\Users\\u\\AppData\\Roaming\\tolvadev\\VSMarlo\\", "p", "n",
       "C:\\Users\\u\\AppData\\Roaming\\tolvadev\\VSMarlo\\/p/n.sol"},
  };
  for (const auto& r : paths) EXPECT_EQ(StoreAccess::formFilePath(r.folder, r.local, r.name), r.file) << r.name;

  EXPECT_EQ(StoreAccess::folderOf("S///#a/b.sol"), "S///#a");
  // The cut is made at the last separator, whether slash or backslash.
  EXPECT_EQ(StoreAccess::folderOf("C:\\x\\y.sol"), "C:\\x");
  using Chain = std::vector<std::string>;
  // The chain lists each folder to create, parents first. Repeated separators and "." parts
  // vanish, backslashes become slashes, and a drive such as C: is not a step of its own.
  EXPECT_EQ(SharedObject::folderChain("/tmp//s///#a"), (Chain{"/tmp", "/tmp/s", "/tmp/s/#a"}));
  EXPECT_EQ(SharedObject::folderChain("C:\\Users\\me/./x\\"), (Chain{"C:/Users", "C:/Users/me", "C:/Users/me/x"}));
  EXPECT_EQ(SharedObject::folderChain("rel/a"), (Chain{"rel", "rel/a"}));

  // A null path turns into the text "null", so the key is still well formed.
  EXPECT_EQ(StoreAccess::registryKey(Value("gx"), Value()), "null/gx");
  EXPECT_EQ(StoreAccess::registryKey(Value("bopline"), Value("oakbiscuit77")), "oakbiscuit77/bopline");
  // A leading "flash." or "neash." is replaced by "stagekit."; only the front is touched, so
  // "neash.flash.X" keeps its inner "flash".
  EXPECT_EQ(SharedObject::legacyClassName("flash.display.Sprite"), "stagekit.display.Sprite");
  EXPECT_EQ(SharedObject::legacyClassName("neash.flash.X"), "stagekit.flash.X");
  EXPECT_EQ(SharedObject::legacyClassName("gx.GxBasic"), "gx.GxBasic");

  EXPECT_EQ(platform::linuxStorageDirectory("c", "f", "/xdg", "/home/u"), "/xdg/c/f/");
  // An XDG folder that is null, empty or relative is ignored in favour of the home folder.
  for (const char* xdg : {static_cast<const char*>(nullptr), "", "relative/dir"})
    EXPECT_EQ(platform::linuxStorageDirectory("c", "f", xdg, "/home/u"), "/home/u/.local/share/c/f/");
  EXPECT_EQ(platform::windowsStorageDirectory("tolvadev", "VSMarlo", "C:\\Users\\u\\AppData\\Roaming"),
            "C:\\Users\\u\\AppData\\Roaming\\tolvadev\\VSMarlo\\");
}

TEST(SaveFolder, LookupUsesTheNamesTheOverrideAndDefaults) {
  const char* old = std::getenv("GX_STORAGE_DIR");
  // Both variables are copied before they are changed, so the end of the test can put them back or
  // unset them.
  std::optional<std::string> saved = old ? std::optional<std::string>(old) : std::nullopt;
  const char* oldXdg = std::getenv("XDG_DATA_HOME");
  std::optional<std::string> savedXdg = oldXdg ? std::optional<std::string>(oldXdg) : std::nullopt;

  setenv("GX_STORAGE_DIR", "", 1);  // empty: not an override
  setenv("XDG_DATA_HOME", "/xdg", 1);
  platform::resetApplicationStorageForTests();
  EXPECT_EQ(platform::applicationStorageDirectory(), "/xdg/MyCompany/MyApplication/");
  platform::resetApplicationStorageForTests();
  platform::setApplicationNames("tolvadev", "VSMarlo");
  EXPECT_EQ(platform::applicationStorageDirectory(), "/xdg/tolvadev/VSMarlo/");
  setenv("XDG_DATA_HOME", "/elsewhere", 1);
  // The changed variable has no effect, since the first answer is kept until the reset below.
  EXPECT_EQ(platform::applicationStorageDirectory(), "/xdg/tolvadev/VSMarlo/");  // once per run
  setenv("GX_STORAGE_DIR", "/tmp/store", 1);
  platform::resetApplicationStorageForTests();
  // The separator is added when the override lacks one; other code joins names straight onto this
  // folder.
  EXPECT_EQ(platform::applicationStorageDirectory(), "/tmp/store/");

  if (saved) setenv("GX_STORAGE_DIR", saved->c_str(), 1);
  else unsetenv("GX_STORAGE_DIR");
  if (savedXdg) setenv("XDG_DATA_HOME", savedXdg->c_str(), 1);
  else unsetenv("XDG_DATA_HOME");
  platform::resetApplicationStorageForTests();
}

TEST_F(SaveTest, FilesLieWhereTheirNameAndPathSay) {
  EXPECT_EQ(S, root + "/");
  struct Row {
    const char* name;
    Value path;
    std::string file;
  };
  const Row rows[] = {
      {"bopline", Value("oakbiscuit77"), S + "/oakbiscuit77/bopline.sol"},
      {"gx", Value(), S + "//gx.sol"},
      {"/a//b/", Value(), S + "//#a/b.sol"},
  };
  for (const auto& r : rows) {
    auto save = boundSave(r.name, r.path);
    EXPECT_EQ(StoreAccess::filePath_(*SaveAccess::_sharedObject(*save)), r.file);
    save->data->set("x", Value(1));
    EXPECT_TRUE(save->flush());
    // The number before the colon is the length of the key, here 1 for "x".
    EXPECT_EQ(slurp(r.file), "oy1:xi1g") << r.file;
  }
  // The doubled slash in the expected paths means the same as one to the file system, so the
  // folder lies directly under root.
  EXPECT_TRUE(fs::is_directory(root + "/#a"));
}

TEST_F(SaveTest, RefusedNamesLeaveTheSlotUnbound) {
  std::vector<Value> names{Value(""), Value()};
  // Puts each refused character alone between two letters, so one that slipped through would show
  // up by itself.
  for (char c : std::string(" ~%&\\;:\"',<>?#")) names.emplace_back("a" + std::string(1, c) + "b");
  for (const auto& n : names) {
    auto save = rt::New<GxSave>();
    EXPECT_FALSE(save->bind(n, Value("p"))) << n.toString();
    EXPECT_TRUE(save->name.isNull());
    EXPECT_TRUE(save->path.isNull());
    EXPECT_FALSE(save->data);
    EXPECT_FALSE(save->checkBinding());
    EXPECT_FALSE(save->flush());
    EXPECT_FALSE(save->erase());
  }
  // A refused name is reported by the return value only, without a trace line.
  EXPECT_TRUE(lines.empty());
}

TEST_F(SaveTest, FlushReportsItsOutcomeToTheCallback) {
  auto save = boundSave("slot", Value("p"));
  std::vector<bool> calls;
  // Records each outcome, so the test sees both how often the callback ran and what it was told.
  auto cb = rt::fn([&](rt::Args a) {
    calls.push_back(rt::arg(a, 0).asBool());
    return Value();
  });
  const std::string file = S + "/p/slot.sol";
  EXPECT_TRUE(save->flush(0, cb));  // no fields: nothing is written
  EXPECT_FALSE(fs::exists(file));
  save->data->set("score", Value(100));
  // Fails the first step of a write, before any file could be created.
  platform::setWriteFailureHook([](platform::WriteStep s) { return s == platform::WriteStep::Open; });
  EXPECT_FALSE(save->flush(0, cb));
  EXPECT_FALSE(fs::exists(file));
  // The failed flush must not cost the player the change; the later flush writes this same value.
  EXPECT_EQ(save->data->get("score"), Value(100));  // still in memory
  platform::setWriteFailureHook(nullptr);
  EXPECT_TRUE(save->flush(0, cb));
  EXPECT_EQ(calls, (std::vector<bool>{true, false, true}));
  EXPECT_EQ(gx::toString(gx::GxSaveStatus::PENDING), "GxSaveStatus.PENDING");
  EXPECT_EQ(rt::toValue(gx::GxSaveStatus::ERROR).toString(), "GxSaveStatus.ERROR");  // by name too
  // By name a missing or null outcome is none: not a success.
  EXPECT_EQ(rt::callMethod(Value(save), "onDone", {}), Value(false));
  EXPECT_EQ(rt::callMethod(Value(save), "onDone", std::vector<Value>{Value()}), Value(false));
  EXPECT_EQ(rt::callMethod(Value(save), "onDone", std::vector<Value>{rt::toValue(gx::GxSaveStatus::SUCCESS)}),
            Value(true));
}

TEST_F(SaveTest, CloseRebindAndErase) {
  auto save = boundSave("bopline", Value("oakbiscuit77"));
  const std::string file = S + "/oakbiscuit77/bopline.sol";
  // A second reference keeps the record reachable after close has cleared save->data.
  auto data = save->data;
  data->set("week1", Value(true));
  bool called = false;
  // close flushes before it lets go, which is why the callback hears true and the file exists.
  EXPECT_TRUE(save->close(0, rt::fn([&](rt::Args a) {
    called = rt::arg(a, 0).asBool();
    return Value();
  })));
  EXPECT_TRUE(called);
  EXPECT_TRUE(fs::exists(file));
  EXPECT_FALSE(save->checkBinding());
  EXPECT_FALSE(save->data);
  EXPECT_TRUE(save->name.isNull());

  // Rebinding elsewhere and back gives the run's object, not the file's.
  data->set("unsaved", Value(7));
  EXPECT_TRUE(save->bind(Value("other")));
  EXPECT_TRUE(save->bind(Value("bopline"), Value("oakbiscuit77")));
  // Compares addresses: the registry returns the same record as before, with the unsaved change
  // that never reached the file.
  EXPECT_EQ(save->data.get(), data.get());
  EXPECT_EQ(save->data->get("unsaved"), Value(7));

  // Reachable by name only.
  EXPECT_EQ(rt::callMethod(Value(save), "erase", {}), Value(true));
  EXPECT_FALSE(fs::exists(file));
  EXPECT_EQ(save->data->size(), 0u);
  save->data->set("after", Value("yes"));
  EXPECT_TRUE(save->flush());
  restart();
  auto again = boundSave("bopline", Value("oakbiscuit77"));
  // Read from disk after the restart: the file holds what was set after the erase and nothing from
  // before.
  EXPECT_EQ(again->data->get("after"), Value("yes"));
  EXPECT_FALSE(again->data->has("week1"));
}

TEST_F(SaveTest, DamagedOrUnreadableSavesAreMovedAsideNotLost) {
  struct Row {
    const char* what;
    std::string content;
    bool failRead;
  };
  const Row rows[] = {
      {"truncated", "oy5:scorei100y4:name", false},
      {"not an object", "i5", false},
      {"unreadable", "oy5:scorei100g", true},
      {"class by name", "cy10:gx.GxBasicg", false},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.what);
    // Without this the registry would hand back the store of the row before and never read the new
    // file.
    restart();
    lines.clear();
    const std::string file = S + "/p/game.sol";
    spit(file, r.content);
    // Set anew for each row, so that the read failure of one row does not carry over to the next.
    SharedObject::TestHooks hooks;
    if (r.failRead) hooks.failRead = [](const std::string&) { return true; };
    SharedObject::setTestHooks(hooks);
    auto save = boundSave("game", Value("p"));
    EXPECT_EQ(save->data->size(), 0u);
    // One line per damaged file, and it names the file so that a user can find it.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find(file), std::string::npos) << lines[0];
    EXPECT_FALSE(fs::exists(file));
    // The bytes are moved as they were, so the old save can still be recovered by hand.
    EXPECT_EQ(slurp(file + ".bad"), r.content);
    save->data->set("fresh", Value(1));
    EXPECT_TRUE(save->flush());
    EXPECT_EQ(slurp(file), "oy5:freshi1g");
    EXPECT_EQ(slurp(file + ".bad"), r.content);  // the flush leaves it alone
    // Frees the .bad name for the next row, which would otherwise be moved to .bad.1.
    fs::remove(file + ".bad");
  }

  // A taken name moves on to .bad.1; an empty file is simply empty.
  restart();
  lines.clear();
  spit(S + "/p/two.sol", "x");
  spit(S + "/p/two.sol.bad", "older");
  EXPECT_EQ(boundSave("two", Value("p"))->data->size(), 0u);
  EXPECT_EQ(slurp(S + "/p/two.sol.bad.1"), "x");
  EXPECT_EQ(slurp(S + "/p/two.sol.bad"), "older");
  spit(S + "/p/empty.sol", "");
  EXPECT_EQ(boundSave("empty", Value("p"))->data->size(), 0u);
  // Only two.sol was reported; the empty file adds no line.
  EXPECT_EQ(lines.size(), 1u);
}

TEST_F(SaveTest, ADamagedSaveThatCannotBeMovedIsNeverWrittenOver) {
  const std::string file = S + "/p/stuck.sol";
  spit(file, "oy1:x");
  SharedObject::TestHooks hooks;
  // With the move refused, the damaged file stays at the path that a flush would write to.
  hooks.failMoveAside = [](const std::string&) { return true; };
  SharedObject::setTestHooks(hooks);
  auto save = boundSave("stuck", Value("p"));
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("will not be written over"), std::string::npos);
  save->data->set("x", Value(2));
  EXPECT_FALSE(save->flush());
  // erase succeeds for the data in memory but leaves the file, and it does not lift the ban on
  // writing, as the next flush shows.
  EXPECT_TRUE(save->erase());
  save->data->set("y", Value(3));
  EXPECT_FALSE(save->flush());
  EXPECT_EQ(slurp(file), "oy1:x");
}

TEST_F(SaveTest, AFailedWriteLeavesTheOldFileByteForByte) {
  const std::string file = S + "/p/atomic.sol";
  auto save = boundSave("atomic", Value("p"));
  save->data->set("v", Value("old"));
  ASSERT_TRUE(save->flush());
  const std::string before = slurp(file);
  // Much longer than the old text, so even a partly written file would differ clearly from it.
  save->data->set("v", Value(std::string(100000, 'n')));
  // Fails each step of the write in turn. The new text goes to a .tmp file that replaces the old
  // one only by the final rename, so the old bytes survive a failure at any of them, and the .tmp
  // file is removed.
  for (auto step : {platform::WriteStep::Open, platform::WriteStep::Write, platform::WriteStep::Sync,
                    platform::WriteStep::Rename}) {
    platform::setWriteFailureHook([step](platform::WriteStep s) { return s == step; });
    EXPECT_FALSE(save->flush()) << int(step);
    EXPECT_EQ(slurp(file), before) << int(step);
    EXPECT_FALSE(fs::exists(file + ".tmp")) << int(step);
  }
  platform::setWriteFailureHook(nullptr);
  EXPECT_TRUE(save->flush());
  EXPECT_NE(slurp(file), before);
}

TEST_F(SaveTest, AFlushOfTheTextOnDiskWritesNothing) {
  int writes = 0;
  bool failing = false;
  platform::setWriteFailureHook([&](platform::WriteStep s) {
    // Counts attempts, not successes: a write that is made to fail further on still passes through
    // Open.
    if (s == platform::WriteStep::Open) ++writes;
    return failing;
  });
  auto save = boundSave("often", Value("p"));
  save->data->set("offset", Value(0));
  for (int i = 0; i < 100; ++i) EXPECT_TRUE(save->flush());
  // The first flush writes; the other 99 find the same text on disk and return true without
  // opening a file.
  EXPECT_EQ(writes, 1);
  save->data->set("offset", Value(0.1));
  EXPECT_TRUE(save->flush());
  EXPECT_TRUE(save->flush());
  EXPECT_EQ(writes, 2);
  // A failed write leaves the old text on disk, so the next flush tries again.
  save->data->set("offset", Value(0.2));
  failing = true;
  EXPECT_FALSE(save->flush());
  failing = false;
  EXPECT_TRUE(save->flush());
  // Two from before, one failed attempt and one successful retry.
  EXPECT_EQ(writes, 4);
  // What the next run reads is on disk already; after an erase, or once the
  // file is gone, nothing is.
  restart();
  auto again = boundSave("often", Value("p"));
  EXPECT_TRUE(again->flush());
  EXPECT_EQ(writes, 4);
  again->erase();
  again->data->set("offset", Value(0.2));
  EXPECT_TRUE(again->flush());
  // The text is the same as before the erase, so skipping here would leave no file at all.
  EXPECT_EQ(writes, 5);
  fs::remove(S + "/p/often.sol");
  // The file was removed behind the store's back, so remembering the last text is not enough; the
  // flush must also see that the file is gone.
  EXPECT_TRUE(again->flush());
  EXPECT_EQ(writes, 6);
  EXPECT_EQ(slurp(S + "/p/often.sol"), "oy6:offsetd0.2g");
}

TEST_F(SaveTest, AKilledWriterLeavesOneOfItsValues) {
  const std::string file = S + "/p/crash.sol";
  // The child inherits the storage folder set up by the fixture, so both processes mean the same
  // file.
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    auto save = rt::New<GxSave>();
    save->bind(Value("crash"), Value("p"));
    const std::string pad(20000, 'z');
    for (int32_t i = 1; i < 1000000; ++i) {
      save->data->set("n", Value(i));
      // The padding ends in the same number as n, so a file mixed from two writes could not pass
      // the check at the end.
      save->data->set("pad", Value(pad + std::to_string(i)));
      save->flush();
    }
    // Leaves without running the teardown, which would delete the folder the parent is still
    // using.
    _exit(0);
  }
  // Waits up to 400 times 5 ms, two seconds, for the first complete save.
  for (int i = 0; i < 400 && !fs::exists(file); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  // Gives the child time for more writes, so that the kill falls somewhere among them.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  kill(child, SIGKILL);
  int status = 0;
  waitpid(child, &status, 0);
  // Proves that the child was stopped by the signal and had not finished its loop.
  ASSERT_TRUE(WIFSIGNALED(status));
  gx::Unserializer reader(slurp(file));
  Value v = reader.unserialize();
  auto* data = v.as<rt::Record>();
  ASSERT_TRUE(data);
  int32_t n = data->get("n").asInt();
  EXPECT_GE(n, 1);
  EXPECT_EQ(data->get("pad").asString(), std::string(20000, 'z') + std::to_string(n));
}

TEST_F(SaveTest, ExitFlushWritesEveryStoreItCan) {
  auto a = boundSave("a");
  auto b = boundSave("b");
  auto c = boundSave("c");
  a->data->set("v", Value(1));
  // A function cannot be turned into text, so this store must fail; it is placed between two good
  // ones to show that the others are still written.
  b->data->set("f", Value(rt::fn([](rt::Args) { return Value(); })));
  c->data->set("v", Value(3));
  auto unflushed = boundSave("never-flushed-empty");
  SharedObject::flushAll();
  EXPECT_EQ(slurp(S + "//a.sol"), "oy1:vi1g");
  EXPECT_FALSE(fs::exists(S + "//b.sol"));
  EXPECT_EQ(slurp(S + "//c.sol"), "oy1:vi3g");
  // A store without data makes no file, as with a plain flush.
  EXPECT_FALSE(fs::exists(S + "//never-flushed-empty.sol"));
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("b.sol"), std::string::npos);
  EXPECT_NE(lines[0].find("Cannot serialize function"), std::string::npos);
}

TEST_F(SaveTest, EngineSlotKeepsVolumeAndMuteAcrossRuns) {
  auto save = boundSave("gx");
  save->data->set("volume", Value(0.3));
  save->data->set("mute", Value(true));
  ASSERT_TRUE(save->flush());
  EXPECT_EQ(slurp(S + "//gx.sol"), "oy6:volumed0.3y4:mutetg");
  restart();
  auto next = boundSave("gx");
  // A new record after the restart shows that the values below come from the file and not from the
  // registry.
  EXPECT_NE(next->data.get(), save->data.get());
  EXPECT_EQ(next->data->get("volume"), Value(0.3));
  EXPECT_EQ(next->data->get("mute"), Value(true));
}

TEST_F(SaveTest, TheSaveResolverBuildsNoObjectByName) {
  gx::UnserializerResolver& r = SharedObject::saveResolver();
  // Saves are files that anyone can edit, so the resolver refuses to turn even a class that exists
  // into an object.
  EXPECT_TRUE(r.resolveClass("gx.util.GxSave").isNull());
  EXPECT_EQ(r.resolveEnum("gx.util.GxSaveStatus"), nullptr);
  struct Row {
    const char* text;
    const char* error;
  };
  // Four ways for a text to name a type, three by class and one by enum. Each must end in an error
  // that gives the name.
  const Row rows[] = {
      {"cy10:gx.GxBasicg", "Class not found gx.GxBasic"},
      {"Cy14:gx.util.GxSaveg", "Class not found gx.util.GxSave"},
      {"Ay20:flash.display.Sprite", "Class not found flash.display.Sprite"},
      {"wy20:gx.util.GxSaveStatusy7:SUCCESS:0", "Enum not found gx.util.GxSaveStatus"},
  };
  for (const auto& row : rows) {
    gx::Unserializer u(row.text);
    u.setResolver(&r);
    try {
      u.unserialize();
      // Reached only when nothing was thrown, which is itself the failure.
      ADD_FAILURE() << row.text;
    } catch (const rt::Error& e) {
      EXPECT_STREQ(e.what(), row.error);
    }
  }
}

namespace {

// A write that fails keeps the data in memory and the old file whole; each
// text's first failure is one line with the reason (a screen that flushes
// every update says it once), and the next flush that can write does.
TEST_F(SaveTest, AFailedWriteIsToldOnceAndWrittenWhenItCan) {
  const std::string file = S + "/p/told.sol";
  auto save = boundSave("told", Value("p"));
  save->data->set("volume", Value(0.5));
  ASSERT_TRUE(save->flush());
  const std::string before = slurp(file);
  // The counter runs on across tests, so later checks compare against this start.
  const int32_t failures = SharedObject::writeFailures();
  platform::setWriteFailureHook([](platform::WriteStep s) { return s == platform::WriteStep::Write; });
  save->data->set("volume", Value(0.7));
  lines.clear();
  // Five flushes of one unchanged text count as one failure and print one line, though each still
  // returns false.
  for (int i = 0; i < 5; ++i) EXPECT_FALSE(save->flush());
  EXPECT_EQ(SharedObject::writeFailures(), failures + 1);
  EXPECT_EQ(SharedObject::lastWriteFailure(), "No space left on device");
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("Save " + file + " could not be written (No space left on device)"), std::string::npos)
      << lines[0];
  save->data->set("volume", Value(0.9));  // the next change is told again
  EXPECT_FALSE(save->flush());
  EXPECT_EQ(SharedObject::writeFailures(), failures + 2);
  EXPECT_EQ(slurp(file), before);
  EXPECT_EQ(save->data->get("volume"), Value(0.9));
  platform::setWriteFailureHook(nullptr);
  // The hook is gone, so the value 0.9 that was refused above can now reach the disk.
  SharedObject::flushAll();  // the exit's flush writes what the run kept
  EXPECT_EQ(slurp(file), "oy6:volumed0.9g");
}

// The same on a storage folder that is really full: a 256-KB tmpfs (needs
// the right to mount; skipped where there is none).
TEST_F(SaveTest, AFullDiskKeepsTheChangesAndTheOldSave) {
  const std::string mountPoint = root + "/small";
  fs::create_directories(mountPoint);
  // A status other than zero means that the mount was refused, and the test is skipped.
  if (std::system(("mount -t tmpfs -o size=256k tmpfs " + mountPoint + " 2>/dev/null").c_str()) != 0)
    GTEST_SKIP() << "cannot mount a tmpfs here";
  struct Unmount {
    std::string at;
    // Runs on an early return from a failed ASSERT as well, so the folder is unmounted before the
    // teardown deletes it.
    ~Unmount() { (void)std::system(("umount " + at).c_str()); }
  } unmount{mountPoint};
  // Moves the storage onto the small disk; the fixture still holds the original value and restores
  // it. The resets below make the new folder take effect.
  setenv("GX_STORAGE_DIR", mountPoint.c_str(), 1);
  platform::resetApplicationStorageForTests();
  SharedObject::resetForTests();
  const std::string folder = platform::applicationStorageDirectory();
  auto save = boundSave("full", Value("p"));
  save->data->set("scores", Value(std::string(50000, 's')));
  ASSERT_TRUE(save->flush());
  const std::string file = folder + "/p/full.sol";
  const std::string before = slurp(file);
  {
    std::ofstream filler(mountPoint + "/filler", std::ios::binary);
    const std::string block(4096, 'f');
    // 256 blocks of 4096 bytes are 1 MB, four times the disk, so the loop ends when a write fails
    // for lack of space.
    for (int i = 0; i < 256 && filler.write(block.data(), std::streamsize(block.size())); ++i) {
    }
  }
  save->data->set("scores", Value(std::string(100000, 't')));
  EXPECT_FALSE(save->flush());
  EXPECT_EQ(SharedObject::lastWriteFailure(), "No space left on device");
  EXPECT_EQ(slurp(file), before);
  EXPECT_FALSE(fs::exists(file + ".tmp"));
  // Makes room for the new text beside the old file: 50,000 and 100,000 bytes fit together in 256
  // KB.
  fs::remove(mountPoint + "/filler");
  EXPECT_TRUE(save->flush());
  EXPECT_EQ(save->data->get("scores"), Value(std::string(100000, 't')));
  restart();
  // Read from disk after the restart, so the whole new text must have been written.
  EXPECT_EQ(boundSave("full", Value("p"))->data->get("scores"), Value(std::string(100000, 't')));
}

}  // namespace
