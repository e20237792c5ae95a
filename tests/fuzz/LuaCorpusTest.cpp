/*
 * Replays two seed folders, each through its own check. Both tests boot the modchart modules
 * themselves, so either can run alone.
 */
#include "fuzz/LuaBridgeCheck.h"
#include "game/modchart/Boot.h"
#include "tests/fuzz/CorpusFiles.h"

TEST(LuaCorpus, EveryTableProgramConvertsBounded) {
  game::bootModchart();
  size_t files = gxtest::forEachCorpusFile("lua-values", [](const std::string& file, const std::string& content) {
    EXPECT_EQ(gxfuzz::checkLuaValues(content), "") << file;
  });
  // An empty folder gives 0 without failing by itself, so this floor catches lost seeds.
  EXPECT_GE(files, 8u);
}

TEST(LuaCorpus, EveryTextConvertsByItsRule) {
  game::bootModchart();
  size_t files = gxtest::forEachCorpusFile("lua-convert", [](const std::string& file, const std::string& content) {
    EXPECT_EQ(gxfuzz::checkLuaConvert(content), "") << file;
  });
  EXPECT_GE(files, 8u);
}
