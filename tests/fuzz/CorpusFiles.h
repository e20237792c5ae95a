#pragma once
// The seed corpus of a fuzz target, replayed by the normal suite.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

namespace gxtest {

using CorpusCheck = std::function<void(const std::string& file, const std::string& content)>;

// Calls check with each file's name and content in a folder (relative to the
// source root, where tests run); returns the number of files.
inline size_t forEachFileIn(const std::filesystem::path& dir, const CorpusCheck& check) {
  namespace fs = std::filesystem;
  EXPECT_TRUE(fs::is_directory(dir)) << fs::absolute(dir);
  if (!fs::is_directory(dir)) return 0;
  size_t files = 0;
  for (const auto& entry : fs::directory_iterator(dir)) {
    if (!entry.is_regular_file()) continue;
    std::ifstream in(entry.path(), std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    check(entry.path().filename().string(), content.str());
    ++files;
  }
  return files;
}

// The same over tests/corpus/<name>, the seed corpus of a fuzz target.
inline size_t forEachCorpusFile(const std::string& name, const CorpusCheck& check) {
  return forEachFileIn(std::filesystem::path("tests") / "corpus" / name, check);
}

}  // namespace gxtest
