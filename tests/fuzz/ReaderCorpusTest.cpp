// The seed corpora of the reader fuzz targets, replayed by the normal suite
// (and so under the sanitizers in the asan build).
#include "fuzz/FontCheck.h"
#include "fuzz/NumbersCheck.h"
#include "fuzz/OggCheck.h"
#include "fuzz/PngCheck.h"
#include "fuzz/SaveSlotCheck.h"
#include "fuzz/FuzzMain.h"
#include "tests/fuzz/CorpusFiles.h"

namespace {

// One row of the table below: a folder under tests/corpus, the check its files go through, and the
// fewest files it must hold.
struct Corpus {
  const char* name;
  gxfuzz::Check check;
  size_t atLeast;
};

}  // namespace

TEST(ReaderCorpora, EverySeedKeepsItsTargetsProperties) {
  const Corpus corpora[] = {
      {"numbers", gxfuzz::checkNumbers, 10},
      {"save-slot", gxfuzz::checkSaveSlot, 10},
      {"png", gxfuzz::checkPng, 5},
      {"ogg", gxfuzz::checkOgg, 5},
      {"font", gxfuzz::checkFont, 3},
  };
  // The five corpora share one test, so each failure message carries the corpus name as well as
  // the file's. EXPECT lets the remaining seeds and corpora run after a failure.
  for (const auto& c : corpora) {
    size_t files = gxtest::forEachCorpusFile(c.name, [&](const std::string& file, const std::string& content) {
      EXPECT_EQ(c.check(content), "") << c.name << "/" << file;
    });
    EXPECT_GE(files, c.atLeast) << c.name;
  }
}

TEST(ReaderCorpora, TheBundledFontsRegisterAndDraw) {
  size_t files = gxtest::forEachFileIn("resources/fonts", [](const std::string& file, const std::string& content) {
    // Other files in the folder skip the check but still count towards the total below.
    if (file.ends_with(".ttf")) {
      EXPECT_EQ(gxfuzz::checkFont(content), "") << file;
    }
  });
  EXPECT_GE(files, 2u);
}
