// The binding names of the save: their repair, with its trace lines, and
// the names that stay as they are.
#include "ControlsFixture.h"
#include "game/data/KeyBinds.h"
#include "game/data/PlayerSettings.h"

namespace gametest {
namespace {

using game::KeyBinds;

// Up and kill are already set, so they get no line and keep their values. The other seven are
// written in a fixed order, lanes before pad buttons.
TEST_F(ControlsTest, KeyCheckWritesTheMissingDefaultsInOrder) {
  setSetting("upBind", rt::Value("I"));
  setSetting("killBind", rt::Value("T"));
  const auto lines = traced([] { KeyBinds::keyCheck(); });
  std::vector<std::string> texts;
  // The message follows the last colon and space, and what stands before it is cut.
  for (const auto& l : lines) texts.push_back(l.substr(l.rfind(": ") + 2));
  // The last line gives the lane keys as left, down, up, right: A, S, I, D.
  EXPECT_EQ(texts, (std::vector<std::string>{"No DOWN", "No LEFT", "No RIGHT", "No GUP", "No GDOWN", "No GLEFT",
                                             "No GRIGHT", "A-S-I-D"}));
  EXPECT_EQ(savedNames(), (std::vector<std::string>{"I", "S", "A", "D", "T", "DPAD_UP", "DPAD_DOWN", "DPAD_LEFT",
                                                    "DPAD_RIGHT"}));
}

// An upper-case number pad name on a lane is replaced by the lane's default. The same text on a
// pad name, another number pad key on kill and a lower-case name on a lane all stay.
TEST_F(ControlsTest, OnlyALaneKeyOnTheNumberPadIsReplaced) {
  setSetting("upBind", rt::Value("NUMPADEIGHT"));
  setSetting("gpupBind", rt::Value("NUMPADEIGHT"));
  setSetting("killBind", rt::Value("NUMPADONE"));
  setSetting("downBind", rt::Value("numpadtwo"));  // the test is on the text as stored
  const auto lines = traced([] { KeyBinds::keyCheck(); });
  EXPECT_EQ(bindSave().get("upBind").toString(), "W");
  EXPECT_EQ(bindSave().get("gpupBind").toString(), "NUMPADEIGHT");
  EXPECT_EQ(bindSave().get("killBind").toString(), "NUMPADONE");
  EXPECT_EQ(bindSave().get("downBind").toString(), "numpadtwo");
  // The replaced name was present, so the line for a missing one must not show.
  for (const auto& l : lines) EXPECT_EQ(l.find("No UP"), std::string::npos) << l;
}

// The repair does not look for duplicates: both lanes keep K, and a single key event sets both.
TEST_F(ControlsTest, OneKeyOnTwoLanesStaysAndDrivesBoth) {
  setSetting("upBind", rt::Value("K"));
  setSetting("downBind", rt::Value("K"));
  auto controls = rt::New<game::Controls>("player0");
  EXPECT_EQ(bindSave().get("upBind").toString(), "K");
  EXPECT_EQ(bindSave().get("downBind").toString(), "K");
  key(true, Key::K);
  frame();
  EXPECT_TRUE(controls->get_UP());
  EXPECT_TRUE(controls->get_DOWN());
  EXPECT_TRUE(controls->get_DOWN_P());
  EXPECT_FALSE(controls->get_LEFT());
}

TEST_F(ControlsTest, CheckAndResetNeverFlush) {
  // Player one has to exist for resetBinds() to reload its set.
  game::PlayerSettings::init();
  setSetting("upBind", rt::Value("I"));
  KeyBinds::keyCheck();
  KeyBinds::resetBinds();
  // The hook counts files opened for writing, so zero means both calls changed the save in memory
  // only.
  EXPECT_EQ(flushes, 0);
  EXPECT_EQ(savedNames()[0], "W");
  // resetBinds reloaded player one: I no longer drives the up lane.
  key(true, Key::I);
  frame();
  EXPECT_FALSE(game::PlayerSettings::player1->controls()->get_UP());
}

TEST_F(ControlsTest, SavedNamesReadAsCodes) {
  struct Case {
    rt::Value stored;
    int32_t code;
  };
  // A name that binds nothing (unknown, empty, "?") takes its default.
  for (const Case& c : {Case{rt::Value("j"), Key::J}, Case{rt::Value("NOPE"), Key::W}, Case{rt::Value(""), Key::W},
                        Case{rt::Value("?"), Key::W}, Case{rt::Value(7), Key::W}, Case{rt::Value("Up"), Key::UP}}) {
    setSetting("upBind", c.stored);
    // No other lane holds W during these rows, so it is free as the default. The number 7 names no
    // key either and goes the same way.
    EXPECT_EQ(KeyBinds::savedCode("upBind"), c.code) << c.stored.toString();
  }
  // The default is taken by another lane: nothing is bound.
  for (const char* unusable : {"?", "NOPE"}) {
    setSetting("upBind", rt::Value(unusable));
    setSetting("downBind", rt::Value("W"));
    EXPECT_EQ(KeyBinds::savedCode("upBind"), -1) << unusable;
  }
  // Pad names ignore case too; 13 is the button the left lane has by default.
  setSetting("gpupBind", rt::Value("dpad_left"));
  EXPECT_EQ(KeyBinds::savedCode("gpupBind"), 13);
  // A name without a default has nothing to fall back on.
  EXPECT_EQ(KeyBinds::savedCode("noSuchBind"), -1);
}

}  // namespace
}  // namespace gametest
