/*
 * Writes the input as the slot's file in a private storage folder, binds the slot and looks at the
 * disk to learn whether the file was refused or accepted. A ".bad" file next to it means refused.
 * An accepted save is flushed, then loaded and flushed again after a simulated restart. The
 * folder, the shared object stores and the trace sink are process-wide state, so each input begins
 * with an emptied folder and forgotten stores.
 */
#include "fuzz/SaveSlotCheck.h"

#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>
#include <vector>

#include "engine/util/GxSave.h"
#include "engine/util/SaveBoot.h"
#include "engine/util/SharedObject.h"
#include "platform/storage/ApplicationStorage.h"
#include "runtime/Diagnostics.h"
#include "runtime/Error.h"

namespace gxfuzz {
namespace {

namespace fs = std::filesystem;

constexpr const char* kSlot = "slot";

// A storage folder of its own for the whole process, removed at exit.
class Storage {
 public:
  // The order matters: the environment variable must name the new folder before the storage is
  // reset and the save system boots, or they could work with another location.
  Storage() {
    char pattern[] = "/tmp/gx-fuzz-save-XXXXXX";
    if (mkdtemp(pattern)) root_ = pattern;
    setenv("GX_STORAGE_DIR", root_.c_str(), 1);
    platform::resetApplicationStorageForTests();
    gx::bootSave();
  }
  ~Storage() {
    std::error_code ec;
    // If no folder was created root_ is empty, and there is nothing to remove.
    if (!root_.empty()) fs::remove_all(root_, ec);
  }
  Storage(const Storage&) = delete;
  Storage& operator=(const Storage&) = delete;

  // Empties the folder and forgets every store: a fresh first run.
  void fresh() const {
    // The files go first and the stores after them, so nothing remembered from the previous input
    // outlives its file. The error_code overloads keep this from throwing.
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(root_, ec)) fs::remove_all(entry.path(), ec);
    restart();
  }
  // The next run: the stores are read from disk again.
  static void restart() { gx::SharedObject::resetForTests(); }
  static std::string slotFile() {
    return gx::SharedObject::formFilePath(platform::applicationStorageDirectory(), "", kSlot);
  }

 private:
  std::string root_;
};

// Set up on first use and kept for all inputs; only the contents are cleared in between.
const Storage& storage() {
  static Storage s;
  return s;
}

// A file that cannot be opened reads as an empty string, so callers that care about existence test
// it separately.
std::string slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// A failure is put into problem, and the save object is returned even then, so callers must look
// at problem before using it.
rt::Ref<gx::GxSave> bindSlot(std::string& problem) {
  auto save = rt::New<gx::GxSave>();
  try {
    if (!save->bind(rt::Value(kSlot), rt::Value())) problem = "the slot did not bind";
  } catch (const std::exception& e) {
    problem = std::string("binding raised: ") + e.what();
  }
  return save;
}

// A save without data counts as zero fields, the same as one with an empty record.
size_t fieldCount(const gx::GxSave& save) { return save.data ? save.data->size() : 0; }

std::string checkRefused(const gx::GxSave& save, const std::string& file, std::string_view content,
                         const std::vector<std::string>& lines) {
  if (slurp(file + ".bad") != content) return "the file moved aside differs from the save";
  if (fs::exists(file)) return "a refused save is still in place";
  if (fieldCount(save) != 0) return "a refused save gave data";
  if (lines.size() != 1) return "a refused save gave " + std::to_string(lines.size()) + " diagnostic lines";
  return {};
}

std::string flushed(gx::GxSave& save) {
  try {
    if (!save.flush()) return "the loaded slot does not flush";
  } catch (const std::exception& e) {
    return std::string("flushing the loaded slot raised: ") + e.what();
  }
  return {};
}

// The untouched file is compared before the first flush, because flushing may rewrite it in
// another form. From then on the text written by that flush is the reference for the second run.
std::string checkAccepted(gx::GxSave& save, const std::string& file, std::string_view content) {
  if (slurp(file) != content) return "an accepted save was changed by loading it";
  if (std::string problem = flushed(save); !problem.empty()) return problem;
  if (fieldCount(save) == 0) return {};  // nothing is written for an empty slot
  const std::string written = slurp(file);
  // Without the restart the second bind could be served from the store in memory and would not
  // test the written file.
  Storage::restart();
  std::string problem;
  rt::Ref<gx::GxSave> again = bindSlot(problem);
  if (!problem.empty()) return problem;
  if (fs::exists(file + ".bad")) return "the written save was refused in the next run";
  if (std::string p = flushed(*again); !p.empty()) return "in the next run, " + p;
  if (slurp(file) != written) return "the written save does not write back the same";
  return {};
}

}  // namespace

std::string checkSaveSlot(std::string_view content) {
  storage().fresh();
  // The inner block closes the stream, so the bytes are on disk before the slot is bound.
  const std::string file = Storage::slotFile();
  {
    std::ofstream out(file, std::ios::binary);
    out.write(content.data(), std::streamsize(content.size()));
  }
  std::vector<std::string> lines;
  // The sink collects into a local vector and is therefore taken out again before returning.
  rt::setTraceSink([&](std::string_view line) { lines.emplace_back(line); });
  std::string problem;
  rt::Ref<gx::GxSave> save = bindSlot(problem);
  if (problem.empty()) {
    problem = fs::exists(file + ".bad") ? checkRefused(*save, file, content, lines)
                                        : checkAccepted(*save, file, content);
  }
  rt::setTraceSink(nullptr);
  Storage::restart();
  return problem;
}

}  // namespace gxfuzz
