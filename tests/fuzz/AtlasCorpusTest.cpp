#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "fuzz/AtlasCheck.h"

namespace fs = std::filesystem;

TEST(AtlasCorpus, EverySeedReadsSafely) {
  const fs::path dir = fs::path("tests") / "corpus" / "atlas";  // tests run from the source root
  ASSERT_TRUE(fs::is_directory(dir)) << fs::absolute(dir);
  size_t files = 0;
  for (const auto& entry : fs::directory_iterator(dir)) {
    if (!entry.is_regular_file()) continue;
    std::ifstream in(entry.path(), std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    EXPECT_EQ(gxfuzz::checkAtlas(content.str()), "") << entry.path().filename();
    ++files;
  }
  EXPECT_GE(files, 10u);
}
