#include "fuzz/MergeCheck.h"
#include "tests/fuzz/CorpusFiles.h"

TEST(MergeCorpus, EverySeedOfEveryFormatGoesThroughTheStep) {
  for (const char* format : {"json", "csv", "tsv", "xml", "txt", "lines"}) {
    size_t files = gxtest::forEachCorpusFile(std::string("merge/") + format,
                                             [&](const std::string& file, const std::string& content) {
                                               EXPECT_EQ(gxfuzz::checkMerge(content, format), "") << format << "/" << file;
                                             });
    EXPECT_GE(files, 4u) << format;
  }
}
