/*
 * Runs checkCommand over each command seed; a non-empty result fails the test and names the seed.
 */
#include "fuzz/CommandCheck.h"
#include "tests/fuzz/CorpusFiles.h"

TEST(CommandCorpus, EverySeedParsesAndRunsSafely) {
  size_t files = gxtest::forEachCorpusFile("command", [](const std::string& file, const std::string& content) {
    EXPECT_EQ(gxfuzz::checkCommand(content), "") << file;
  });
  EXPECT_GE(files, 10u);
}
