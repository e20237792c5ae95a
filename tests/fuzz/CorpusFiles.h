#pragma once
// The seed corpus of a fuzz target, replayed by the normal suite.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

namespace gxtest {

// Calls check with each file's name and content under tests/corpus/<name>
// (tests run from the source root); returns the number of files.
inline size_t forEachCorpusFile(const std::string& name,
                                const std::function<void(const std::string& file, const std::string& content)>& check) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::path("tests") / "corpus" / name;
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

}  // namespace gxtest
