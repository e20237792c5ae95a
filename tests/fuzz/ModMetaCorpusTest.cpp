/*
 * Runs checkModMeta over each modmeta seed; the seed passes when the returned text is empty.
 */
#include "fuzz/ModMetaCheck.h"
#include "tests/fuzz/CorpusFiles.h"

TEST(ModMetaCorpus, EverySeedReadsOrIsReported) {
  size_t files = gxtest::forEachCorpusFile("modmeta", [](const std::string& file, const std::string& content) {
    EXPECT_EQ(gxfuzz::checkModMeta(content), "") << file;
  });
  EXPECT_GE(files, 10u);
}
