#pragma once
// The store behind a save slot: one data object per name and path, read from
// its file once per run and written back by flush (and once more at exit).
//
// A save file is outside input. A missing file gives an empty data object. A
// file that cannot be read or decoded (or that holds something other than an
// object) also gives an empty data object, but is first moved aside to
// "<name>.sol.bad" (".bad.1", ".bad.2", ... when taken) with one diagnostic
// line, so the next flush cannot destroy it; when even that fails, the store
// never writes over the file in this run. Writes replace the file atomically.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/ClassBuilder.h"
#include "runtime/Enum.h"
#include "runtime/Record.h"

namespace gx {

class UnserializerResolver;

enum class SharedObjectFlushStatus { FLUSHED, PENDING };

class SharedObject : public rt::Object {
  GX_CLASS(SharedObject, rt::Object)
 public:
  rt::Ref<rt::Record> data;

  void construct() { data = rt::newRecord(); }

  // Opens the store of a name and local path, or returns the one this run
  // opened before. A refused name (null, empty, or holding one of
  // ` ~%&\;:"',<>?#`) raises rt::KitError "Error #2134: Cannot create
  // SharedObject.".
  static rt::Ref<SharedObject> getLocal(const rt::Value& name, const rt::Value& localPath = rt::Value());
  // Writes the data object (nothing when it has no fields). A text equal
  // to what the store last read from its file or wrote to it is not written
  // again while the file is there: screens may flush on every update.
  // Serializer errors pass to the caller; a failed write gives PENDING.
  // A write that failed (disk full, folder gone, no rights) keeps the data
  // in memory and leaves the old file as it was; every later flush (the
  // next change, the exit) tries again. A text's first failure counts in
  // writeFailures with one line; the same text failing again is quiet.
  SharedObjectFlushStatus flush(int32_t minDiskSpace = 0);
  // Empties the data object and deletes the file.
  void clear();

  // The exit handler: flushes every store opened in the run, each on its own;
  // a failure is one diagnostic line and the others are still written.
  static void flushAll();

  // Failed writes of any store in this run, and the reason of the last one
  // (for the screens' notice).
  static int32_t writeFailures();
  static std::string lastWriteFailure();

  // Enumerations that a save file may hold (none today); classes are never
  // created from a save file.
  static void registerSavedEnum(const rt::EnumInfo* e);
  static UnserializerResolver& saveResolver();

  // The folders to create for a folder text, outermost first.
  static std::vector<std::string> folderChain(std::string_view folder);
  // Rewrites the display kit's legacy package prefixes in a class name.
  static std::string legacyClassName(std::string name);
  // The file a store's name and local path are kept in, under a folder.
  static std::string formFilePath(std::string_view folder, std::string_view localPath, std::string_view name);

  // Tests: forget every store (a second "run" reads from disk again), and
  // make reading a file or moving it aside fail.
  static void resetForTests();
  struct TestHooks {
    std::function<bool(const std::string& path)> failRead;
    std::function<bool(const std::string& path)> failMoveAside;
  };
  static void setTestHooks(TestHooks hooks);

 private:
  // Path forming, as pure functions of the texts.
  static bool isRefusedName(const rt::Value& name);
  static std::string registryKey(const rt::Value& name, const rt::Value& localPath);
  static std::string normalizeName(std::string_view name);
  static std::string folderOf(std::string_view filePath);

  void load();
  void setAside(const std::string& reason);
  std::string localPath;  // empty when none was given
  std::string name;
  std::string filePath_;
  std::string onDisk_;  // the text last read from the file or written to it
  bool writeLocked_ = false;  // a damaged file that could not be moved aside
  std::string failedText_;  // the text whose write failed last (empty: none)
  bool failed_ = false;
};

}  // namespace gx
