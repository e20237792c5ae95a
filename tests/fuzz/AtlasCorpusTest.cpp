/*
 * Runs checkAtlas over each atlas seed; an empty string is a pass, any other is printed with the
 * seed's name.
 */
#include "fuzz/AtlasCheck.h"
#include "tests/fuzz/CorpusFiles.h"

TEST(AtlasCorpus, EverySeedReadsSafely) {
  size_t files = gxtest::forEachCorpusFile("atlas", [](const std::string& file, const std::string& content) {
    EXPECT_EQ(gxfuzz::checkAtlas(content), "") << file;
  });
  EXPECT_GE(files, 10u);
}
