/*
 * Replays the chart seeds through checkChart, then loads five named seeds directly to show that
 * they give a chart.
 */
#include "fuzz/ChartCheck.h"
#include "tests/fuzz/CorpusFiles.h"

TEST(ChartCorpus, EverySeedGivesAChartOrTheLoadersError) {
  size_t files = gxtest::forEachCorpusFile("chart", [](const std::string& file, const std::string& content) {
    EXPECT_EQ(gxfuzz::checkChart(content), "") << file;
  });
  EXPECT_GE(files, 20u);
}

#include <fstream>
#include <sstream>

#include "game/data/ChartText.h"
#include "game/data/Song.h"

TEST(ChartCorpus, TheValidSeedsLoad) {
  ASSERT_EQ(gxfuzz::checkChart(""), "");  // boots the modules
  size_t notes = 0;
  // Keep notes-10000 last: the count restarts for each seed, so the check after the loop sees only
  // the final one's notes.
  for (const char* name : {"small", "tempo-changes", "stray-text", "white-space", "notes-10000"}) {
    std::ifstream in(std::string("tests/corpus/chart/") + name, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    rt::Ref<rt::Record> chart = game::Song::parseJSONshit(std::string(game::cleanChartText(content.str())));
    ASSERT_TRUE(chart) << name;
    notes = 0;
    // Sums the notes over all sections; a chart whose "notes" is no array, or a section without a
    // "sectionNotes" array, adds nothing.
    if (auto* sections = chart->get("notes").as<rt::Array>())
      for (const rt::Value& s : sections->items)
        if (auto* list = s.as<rt::Record>()->get("sectionNotes").as<rt::Array>()) notes += list->items.size();
  }
  EXPECT_EQ(notes, 10000u);
}
