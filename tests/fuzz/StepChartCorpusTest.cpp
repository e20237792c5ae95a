/*
 * Runs the step chart checker over each stored seed and expects an empty report from it.
 */
#include "fuzz/StepChartCheck.h"
#include "tests/fuzz/CorpusFiles.h"

TEST(StepChartCorpus, EverySeedReadsCleanly) {
  size_t files = gxtest::forEachCorpusFile("stepchart", [](const std::string& file, const std::string& content) {
    EXPECT_EQ(gxfuzz::checkStepChart(content), "") << file;
  });
  // The loop alone would pass on an empty corpus, so a minimum count is needed.
  EXPECT_GE(files, 10u);
}
