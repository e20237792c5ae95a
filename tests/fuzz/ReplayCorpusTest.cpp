/*
 * Replays the replay seeds through checkReplay, then reads two recorded runs and compares what
 * ReplayView reports with known counts.
 */
#include "fuzz/ReplayCheck.h"
#include "game/data/Replay.h"
#include "game/data/ReplayView.h"
#include "tests/fuzz/CorpusFiles.h"

TEST(ReplayCorpus, EverySeedGivesACheckedRecordOrAnError) {
  size_t files = gxtest::forEachCorpusFile("replay", [](const std::string& file, const std::string& content) {
    EXPECT_EQ(gxfuzz::checkReplay(content), "") << file;
  });
  EXPECT_GE(files, 20u);
}

TEST(ReplayCorpus, TheRecordedRunsRead) {
  struct Seed {
    const char* name;
    size_t notes, presses;
  };
  for (const Seed& seed : {Seed{"small", 3, 2}, Seed{"fixture-run", 2000, 500}}) {
    std::ifstream in(std::string("tests/corpus/replay/") + seed.name, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    game::Replay::Read read = game::Replay::readRecord(content.str());
    // Stops the test on a failed read, since the view below is built from this record.
    ASSERT_TRUE(read.record) << seed.name << ": " << read.error;
    game::ReplayView view(read.record);
    EXPECT_EQ(view.noteCount(), seed.notes) << seed.name;
    // Judgements are held to the note count: fixture-run must give 2000 notes, 2000 judgements and
    // 500 presses.
    EXPECT_EQ(view.judgementCount(), seed.notes) << seed.name;
    EXPECT_EQ(view.anaCount(), seed.presses) << seed.name;
    // The counts alone don't show that entries can be fetched, so each index is read; ASSERT ends
    // the test at the first one that gives nothing.
    for (size_t i = 0; i < view.noteCount(); ++i) ASSERT_TRUE(view.note(i)) << seed.name << " " << i;
    for (size_t i = 0; i < view.anaCount(); ++i) ASSERT_TRUE(view.ana(i)) << seed.name << " " << i;
  }
}
