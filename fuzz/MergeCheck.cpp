/*
 * Splits one input at its first NUL into a base text and an inserted text and runs them through
 * the merge and append step for one format. A temporary folder shared by the whole process makes
 * the special files exist, while a reader callback hands out the inserted text. Modkit's error
 * handler is global state, replaced before the step and cleared after it. For JSON the merge is
 * then run once more by itself, so that its result can be parsed.
 */
#include "fuzz/MergeCheck.h"

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "mods/Modkit.h"
#include "mods/format/ParseRules.h"
#include "mods/util/Util.h"
#include "platform/json/JsonTree.h"

namespace gxfuzz {

namespace {

namespace fs = std::filesystem;

// A mod folder whose merge and append files exist (the step tests that
// before it reads); their texts come from the input, not from the files.
// Removed again when the process ends.
class ModFolder {
 public:
  // The process id in the name keeps fuzzers running side by side out of each other's folders. The
  // files are created empty.
  ModFolder() : dir_(fs::temp_directory_path() / ("gx-merge-fuzz-" + std::to_string(::getpid()))) {
    for (const char* special : {"_merge", "_append"}) {
      fs::create_directories(dir_ / special / "data");
      for (const char* ext : {"json", "csv", "tsv", "xml", "txt", "lines"})
        std::ofstream(dir_ / special / "data" / (std::string("f.") + ext));
    }
  }
  ~ModFolder() {
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  std::string path() const { return dir_.string(); }

 private:
  fs::path dir_;
};

// The folder is built on the first call and reused for every later input.
std::string modFolder() {
  static const ModFolder folder;
  return folder.path();
}

std::shared_ptr<mods::ParseRules> rules() {
  auto table = mods::ParseRules::getDefault();
  table->addType("lines", mods::TextFileFormat::LINES);
  return table;
}

bool parses(const std::string& text) {
  try {
    platform::JsonTree::parse(text);
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

}  // namespace

std::string checkMerge(std::string_view input, const std::string& format) {
  // "a", NUL, "b" gives base "a" and inserted "b"; later NULs stay in the inserted text. Without a
  // NUL, substr up to npos takes the whole input as base.
  const size_t nul = input.find('\0');
  const std::string base(input.substr(0, nul));
  const std::string inserted = nul == std::string_view::npos ? std::string() : std::string(input.substr(nul + 1));
  const std::string id = "assets/data/f." + format;
  // Both arguments are ignored, so the merge and the append file have the same text.
  mods::Util::ModTextReader reader = [&](const std::string&, const std::string&) {
    return std::optional<std::string>(inserted);
  };
  std::string problem;
  mods::Modkit::onError() = [](const mods::ModkitError&) {};
  try {
    auto table = rules();
    mods::Util::mergeAndAppendText(base, id, {modFolder()}, reader, table);
    // Output is judged only when both inputs parse, since a broken input promises nothing about
    // the result.
    if (format == "json" && parses(base) && parses(inserted)) {
      const std::string merged = table->get("json")->merge(base, inserted, "data/f.json");
      if (!parses(merged)) problem = "the merged JSON does not parse: " + merged.substr(0, 200);
    }
  } catch (const std::exception& e) {
    problem = std::string("an error escaped the step: ") + e.what();
  }
  mods::Modkit::onError() = nullptr;
  return problem;
}

std::string checkJsonMerge(std::string_view input) { return checkMerge(input, "json"); }
std::string checkCsvMerge(std::string_view input) { return checkMerge(input, "csv"); }
std::string checkTsvMerge(std::string_view input) { return checkMerge(input, "tsv"); }
std::string checkXmlMerge(std::string_view input) { return checkMerge(input, "xml"); }
std::string checkTextMerge(std::string_view input) { return checkMerge(input, "txt"); }
std::string checkLinesMerge(std::string_view input) { return checkMerge(input, "lines"); }

}  // namespace gxfuzz
